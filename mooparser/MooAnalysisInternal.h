// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooSyntaxTree.h"

#include <cstdint>
#include <string>

namespace mooparser {

class MooDiagnostics;

namespace analysis {

// A finding about the call CALL (a Call node), or none: an empty text.
struct CallFinding {
  std::string text;
  int32_t node = -1;  // where it is marked
};

// The call's arguments against the server's count and types (MooAnalysisCalls.cpp).
CallFinding checkCall(const MooSyntaxTree& tree, int32_t call);

// The length of what a node's place marks: its name or literal as typed, else its first
// word or character.
uint32_t markLength(const SyntaxNode& node);

}  // namespace analysis
}  // namespace mooparser
