// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooFormatter.h"
#include "MooValidator.h"

#include <string>
#include <string_view>
#include <vector>

namespace mooparser::test {

// Cuts a text at '\n' into document lines (a trailing '\n' does not add a line).
inline std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty text gives no lines at all, while "a\n\nb" gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its '\n'; the end of the text then closes it, and start passes
    // size(), which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline std::vector<std::string> validate(std::string_view text) {
  const std::vector<std::string> lines = splitLines(text);
  // The views point into the strings of lines, which must stay alive and unchanged until the call
  // returns.
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return ValidateMoo(views, MooCheck::Compile);
}

inline MooFormatted format(std::string_view text) {
  const std::vector<std::string> lines = splitLines(text);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return MooFormatter::format(views);
}

}  // namespace mooparser::test
