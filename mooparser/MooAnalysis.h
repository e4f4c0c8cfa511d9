// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

class MooDiagnostics;
struct MooSyntaxTree;
struct SyntaxNode;

// What a verb that compiles will still do wrong when it runs, found on its syntax tree and
// added to DIAGNOSTICS as warnings (the compiler's verdict is never changed):
//   - a variable read where no assignment reaches it on any path, or on some path only
//     (the server raises E_VARNF there), following the paths as the server runs them;
//   - a built-in function called with more or fewer arguments than it takes (E_ARGS), or
//     with a literal of a type it refuses (E_TYPE);
//   - statements that can never run, once per block.
// LINES are the lines the tree was read from (its line 0 first), FIRST_LINE the document
// line of LINES[0]. Runs iteratively over expressions of any length.
void analyzeProgram(const MooSyntaxTree& tree, std::span<const std::string_view> lines,
                    int32_t firstLine, MooDiagnostics& diagnostics);

// One place where a variable's name stands in a verb: index of its line in the parsed
// lines, byte column from 0, and whether the variable gets a value there.
struct MooVariableUse {
    uint32_t line = 0;
    uint32_t column = 0;
    uint32_t length = 0;
    bool write = false;
};

// Every place where the variable named at (LINE, COLUMN) of LINES stands in TREE (names
// compared without regard to case), in the order of the text; empty when no variable's
// name covers that place.
std::vector<MooVariableUse> variableUsesAt(const MooSyntaxTree& tree,
                                           std::span<const std::string_view> lines,
                                           uint32_t line, uint32_t column);

namespace analysis {
// Where the name of NODE (a variable, or the variable a for, while, fork or except arm
// names) stands in LINES; false when it cannot be placed.
bool placeOfName(const SyntaxNode& node, std::span<const std::string_view> lines,
                 uint32_t& line, uint32_t& column);
// The server's names that every verb starts with a value for.
std::span<const std::string_view> predefinedVariables();
} // namespace analysis

} // namespace mooparser
