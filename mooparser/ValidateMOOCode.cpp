// SPDX-License-Identifier: GPL-3.0-or-later
// The exported entries of parser.so: the C boundary between the editor and the
// validator. Nothing thrown inside gets past them.
#include "moo_validator.h"

#include "MessageMemory.h"
#include "MooValidator.h"

#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::string_view> linesOf(const char* const* lines, int32_t line_count) {
  std::vector<std::string_view> text;
  if (lines != nullptr && line_count > 0) {
    text.reserve(static_cast<std::size_t>(line_count));
    for (int32_t i = 0; i < line_count; ++i)
      text.emplace_back(lines[i] != nullptr ? std::string_view(lines[i]) : std::string_view());
  }
  return text;
}

// Hands the messages over in slots from the contract's allocator (and their places, when
// asked for);
// returns how many were handed over.
int32_t deliver(const std::vector<mooparser::MooMessage>& found, char** messages,
                TolmarMessagePlace* places) {
  int32_t count = 0;
  for (const mooparser::MooMessage& message : found) {
    if (count == TOLMAR_VALIDATE_SLOTS) break;
    char* copy = AllocateMessage(message.text.size() + 1);
    if (copy == nullptr) break;
    std::memcpy(copy, message.text.c_str(), message.text.size() + 1);
    messages[count] = copy;
    if (places != nullptr) {
      places[count].line = message.line;
      places[count].column = static_cast<int32_t>(message.column);
      places[count].length = static_cast<int32_t>(message.length);
      places[count].warning = message.warning ? 1 : 0;
    }
    ++count;
  }
  return count;
}

}  // namespace

extern "C" TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL
ValidateMOOCode(const char* const* lines, int32_t line_count, char** messages) {
  if (messages == nullptr) return 0;
  try {
    return deliver(mooparser::ValidateMooPlaced(linesOf(lines, line_count)), messages, nullptr);
  } catch (...) {
    return 0;
  }
}

extern "C" TOLMAR_VALIDATE_EXPORT int32_t TOLMAR_VALIDATE_CALL ValidateMOOCodePlaces(
    const char* const* lines, int32_t line_count, char** messages, TolmarMessagePlace* places) {
  if (messages == nullptr || places == nullptr) return 0;
  try {
    return deliver(mooparser::ValidateMooPlaced(linesOf(lines, line_count)), messages, places);
  } catch (...) {
    return 0;
  }
}
