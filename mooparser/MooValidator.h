// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooDiagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

struct MooSyntaxTree;
class MooStatementSink;

// How much a check looks for: the compiler's faults and the warnings of the lexer only,
// or also what will go wrong at run time (MooAnalysis.h) in code that compiles.
enum class MooCheck { Compile, RunTime };

// Checks LambdaMOO 1.8.3 verb code the way the server's compiler does and
// returns at most 10 Dutch messages, "Regel N: ...", ordered by line; none
// for code the server accepts (with RunTime, none for code without warnings either).
// A first line "@program ..." and a last line holding only "." (the wrapper of an
// upload) are not part of the code.
std::vector<std::string> ValidateMoo(const std::vector<std::string_view>& lines,
                                     MooCheck check = MooCheck::RunTime);

// The same check, each message with its line, the column and length of the
// token it is about (where there is one) and whether it is a warning.
std::vector<MooMessage> ValidateMooPlaced(const std::vector<std::string_view>& lines,
                                          MooCheck check = MooCheck::RunTime);

// The lines [first, end) of LINES that hold the code: without the upload's
// "@program" line and its "." line (and the blank lines after that).
struct MooCodeRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
MooCodeRange codeRangeOf(const std::vector<std::string_view>& lines);

// The same check, which also fills TREE with the program as read, its lines
// counted from the range's first line.
std::vector<MooMessage> ValidateMooPlaced(const std::vector<std::string_view>& lines,
                                          MooSyntaxTree* tree, MooCheck check = MooCheck::Compile);

// The compiler's check alone, which hands the program to SINK one top-level statement at
// a time (MooSyntaxTree.h) instead of keeping the tree of the whole: for a long verb.
std::vector<MooMessage> ValidateMooStreamed(const std::vector<std::string_view>& lines,
                                            MooStatementSink& sink);

}  // namespace mooparser
