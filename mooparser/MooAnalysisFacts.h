// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MooSyntaxTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mooparser::analysis {

// A set of variables, by number.
using Bits = std::vector<uint64_t>;
inline bool has(const Bits& b, int32_t i) { return (b[std::size_t(i) >> 6] >> (i & 63)) & 1u; }
inline void set(Bits& b, int32_t i) { b[std::size_t(i) >> 6] |= uint64_t(1) << (i & 63); }
inline void unite(Bits& into, const Bits& from) {
  for (std::size_t i = 0; i < into.size(); ++i) into[i] |= from[i];
}

// What the walk over a verb's paths needs to know beforehand, collected in one pass over
// the tree: a number for each variable (the server's own first, names without regard to
// case), the variable each node reads or assigns, the lines where each is first
// assigned, and for each loop, try body and catch expression the variables assigned
// anywhere inside it.
class VariableFacts {
public:
  explicit VariableFacts(const MooSyntaxTree& tree);

  // The variable NODE names (a variable, a '?' target, or the name of a for, while,
  // fork, except arm, break or continue), or -1.
  int32_t variableOf(int32_t node) const { return FVariable[std::size_t(node)]; }
  // What the loop, try or catch NODE may assign inside.
  const Bits& regionOf(int32_t node) const {
    return FRegions[std::size_t(FRegion[std::size_t(node)])];
  }
  std::size_t words() const { return FWords; }
  const std::vector<std::string>& names() const { return FNames; }
  // The lines (of the tree) of the first few assignments of variable ID.
  const std::vector<uint32_t>& assignedLines(int32_t id) const {
    return FAssigned[std::size_t(id)];
  }

  // The variables NODE assigns when it runs (for a scattering assignment, each of its
  // targets), handed to SINK.
  template <typename Sink>
  void assignments(int32_t node, Sink&& sink) const;

private:
  int32_t intern(std::string_view name);
  void nameVariables();
  void collectRegions();

  const MooSyntaxTree& FTree;
  std::unordered_map<std::string, int32_t> FIds;
  std::vector<std::string> FNames;
  std::vector<std::vector<uint32_t>> FAssigned;
  std::string FKey;
  std::size_t FWords = 0;
  std::vector<int32_t> FVariable;
  std::vector<int32_t> FRegion;
  std::vector<Bits> FRegions;
};

}  // namespace mooparser::analysis
