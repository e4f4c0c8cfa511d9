// The exported entry of parser.so: the C boundary between the editor and the
// validator. Nothing thrown inside gets past it.
#include "moo_validator.h"

#include "MooValidator.h"

#include <cstdlib>
#include <cstring>

extern "C" TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL
ValidateMOOCode(const char* const* lines, int32_t line_count, char** messages)
{
    if (messages == nullptr)
        return 0;
    try {
        std::vector<std::string_view> text;
        if (lines != nullptr && line_count > 0) {
            text.reserve(static_cast<std::size_t>(line_count));
            for (int32_t i = 0; i < line_count; ++i)
                text.emplace_back(lines[i] != nullptr ? std::string_view(lines[i])
                                                      : std::string_view());
        }
        const std::vector<std::string> found = mooparser::ValidateMoo(text);
        int32_t count = 0;
        for (const std::string& message : found) {
            if (count == TOLMAR_VALIDATE_SLOTS)
                break;
            char* copy = static_cast<char*>(std::malloc(message.size() + 1));
            if (copy == nullptr)
                break;
            std::memcpy(copy, message.c_str(), message.size() + 1);
            messages[count++] = copy;
        }
        return count;
    } catch (...) {
        return 0;
    }
}
