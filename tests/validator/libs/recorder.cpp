// SPDX-License-Identifier: GPL-3.0-or-later
// Records what the entry received so a test can read it back through the Recorded*
// functions while the library is loaded. Reports no messages.
#include "fake_validator.h"

#include <optional>
#include <string>
#include <vector>

namespace {
int32_t recordedCount = -1;
bool areaWasNull = false;
bool slotsWereNull = false;
std::vector<std::optional<std::string>> recordedLines;
}  // namespace

extern "C" {

int32_t TOLMAR_VALIDATE_CALL ValidateMOOCode(const char* const* lines, int32_t line_count,
                                             char** messages) {
  recordedCount = line_count;
  areaWasNull = lines == nullptr;
  slotsWereNull = true;
  for (int i = 0; i < TOLMAR_VALIDATE_SLOTS; ++i)
    slotsWereNull = slotsWereNull && messages[i] == nullptr;
  recordedLines.clear();
  for (int32_t i = 0; lines && i < line_count; ++i) {
    if (lines[i])
      recordedLines.emplace_back(lines[i]);
    else
      recordedLines.emplace_back();
  }
  return 0;
}

// -1 until the entry has been called.
TOLMAR_VALIDATE_EXPORT int32_t RecordedLineCount(void) { return recordedCount; }

TOLMAR_VALIDATE_EXPORT int RecordedAreaWasNull(void) { return areaWasNull; }

TOLMAR_VALIDATE_EXPORT int RecordedSlotsWereNull(void) { return slotsWereNull; }

// The copy of line i as it arrived; null for a null entry.
TOLMAR_VALIDATE_EXPORT const char* RecordedLine(int32_t i) {
  const auto& line = recordedLines.at(static_cast<size_t>(i));
  return line ? line->c_str() : nullptr;
}
}
