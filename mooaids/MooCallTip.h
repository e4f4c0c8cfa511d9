// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Call tips for built-in functions: which built-in call the caret stands in and which of
// its arguments is being typed, and the tip text with that argument's place in it.

#include <string>
#include <string_view>

#include "MooBuiltins.h"
#include "MooLineScan.h"

namespace mooaids {

struct CallContext {
  const mooparser::BuiltinFunction* function = nullptr;  // null: not in a built-in call
  int nameStart = 0;  // byte index of the function's name in the line
  int paren = 0;      // byte index of the call's "("
  int argument = 0;   // 0-based index of the argument the caret is in
};

// The innermost built-in call around byte `caret` of `line` (text before the caret only;
// a call reaches no further than its line). Strings, comments and nested brackets are
// skipped, so a "(" or "," inside a string, a comment or a list does not count; the name
// must be a plain word (not `:verb(`, `$prop(` or `obj.name(`), blanks or comments between
// name and "(" allowed. `entry`: how the line starts; a caret inside a comment, or after
// the end of the text, is in no call.
CallContext callContextAt(std::string_view line, int caret, TextState entry = TextState::Code);

struct CallTip {
  std::string text;        // "name(arguments)" and, on a second line, the description
  int highlightStart = 0;  // the current argument within `text` (bytes)
  int highlightEnd = 0;    // equal to highlightStart: nothing to highlight
};

// The tip for `function` with argument `argument` (0-based) marked. An argument past the
// last named one marks the one that repeats ("..."), or nothing when none does.
CallTip callTip(const mooparser::BuiltinFunction& function, int argument);

}  // namespace mooaids
