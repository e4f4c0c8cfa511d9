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

// What a verb that compiles will still do wrong when it runs, found on its syntax tree and
// added to DIAGNOSTICS as warnings (the compiler's verdict is never changed):
//   - a variable read where no assignment reaches it on any path, or on some path only
//     (the server raises E_VARNF there), following the paths as the server runs them;
//   - a built-in function called with more or fewer arguments than it takes (E_ARGS), or
//     with a literal of a type it refuses (E_TYPE);
//   - statements that can never run, once per block.
// FIRST_LINE is the document line of the tree's line 0. Runs iteratively over
// expressions of any length.
void analyzeProgram(const MooSyntaxTree& tree, int32_t firstLine, MooDiagnostics& diagnostics);

namespace analysis {
// The server's names that every verb starts with a value for.
std::span<const std::string_view> predefinedVariables();
}  // namespace analysis

}  // namespace mooparser
