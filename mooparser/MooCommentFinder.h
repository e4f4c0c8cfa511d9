// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mooparser {

// A /* */ comment: from its '/' up to and including its closing '/', by line
// index and byte column in the text it was found in.
struct MooComment {
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t endLine = 0;
  uint32_t endColumn = 0;  // one past the closing '/'
};

// Finds the comments of code that compiles: what lies between the lexer's
// tokens other than blanks. The lexer decides where code stops and a comment
// starts, so that the formatter keeps exactly what the compiler skips.
class MooCommentFinder {
public:
  static std::vector<MooComment> find(std::span<const std::string_view> lines);
};

}  // namespace mooparser
