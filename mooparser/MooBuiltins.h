// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built-in functions of the MOO: one table with each function's name, its argument
// list, how many arguments it takes and a one-line description in Dutch. The validator
// checks calls against it and the editor's call tips and completion show it, so the two
// always agree. Plain C++, no Qt.

#include <span>
#include <string_view>

namespace mooparser {

// A built-in function as the MOO's programmers see it.
//
// `arguments` is the list between the parentheses, written as the LambdaMOO programmer's
// manual writes it: names separated by ", ", optional arguments inside "[" and "]"
// (nested when each needs the one before it), and "..." for an argument that may repeat
// any number of times. minArgs and maxArgs are the counts the server accepts (maxArgs -1:
// no limit); a compile-time check keeps them in step with `arguments`.
struct BuiltinFunction {
  std::string_view name;       // lower case
  std::string_view arguments;  // e.g. "subject, pattern [, case-matters]"
  int minArgs;
  int maxArgs;  // -1: any number
  // The type the server demands of each argument it checks, one letter each (a: any,
  // n: integer or float, i: integer, f: float, o: object, s: string, l: list, e: error,
  // c: list or string); a wrong one raises E_TYPE. The server checks as many as maxArgs,
  // or minArgs when the count is open; empty where the function checks nothing.
  std::string_view types;
  std::string_view description;  // one line, Dutch, UTF-8
};

// Every built-in function, sorted by name: the 128 functions of the LambdaMOO 1.8.3
// server (pass() among them) and the 13 functions this MOO adds (ansi and group
// functions, isa, us_time), which the highlighter colours as built-ins too. Nothing else:
// a call of any other name is refused on upload, as the server refuses it.
std::span<const BuiltinFunction> builtinFunctions();

// The function called NAME (case-insensitive), or null.
const BuiltinFunction* findBuiltin(std::string_view name);

// True when NAME(...) is a built-in function call the server compiles. Case-insensitive.
bool isBuiltinFunction(std::string_view name);

// Case-insensitive edit distance (insertions, deletions, substitutions and
// swaps of neighbours), giving up past LIMIT: any result above LIMIT means "far".
int editDistance(std::string_view a, std::string_view b, int limit);

// The built-in function whose name is nearest to NAME, when one is close
// enough to be a likely misspelling; empty otherwise.
std::string_view nearestBuiltin(std::string_view name);

}  // namespace mooparser
