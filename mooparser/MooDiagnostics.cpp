#include "MooDiagnostics.h"

#include <algorithm>

namespace mooparser {

void MooDiagnostics::add(int32_t line, std::string text)
{
    entries_.push_back(Entry{line, std::move(text)});
}

std::vector<std::string> MooDiagnostics::finish() const
{
    std::vector<Entry> sorted = entries_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.line < b.line; });
    std::vector<std::string> out;
    for (const Entry& e : sorted) {
        if (out.size() == kMaxMessages)
            break;
        out.push_back("Regel " + std::to_string(e.line) + ": " + e.text);
    }
    return out;
}

} // namespace mooparser
