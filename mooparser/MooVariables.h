// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

// One place where a verb names a variable.
struct VariableOccurrence {
  uint32_t line = 0;    // index into the lines that were read
  uint32_t column = 0;  // byte column, from 0
  uint32_t length = 0;
  int32_t variable = -1;  // index into MooVariables::names
  // The variable gets a value here: an assignment's target (also of an index, l[1] = x),
  // a scattering target, the name of a for loop, a named while loop, a fork's task or an
  // except arm. Otherwise it is read (or, after break and continue, named).
  bool write = false;
};

// Every variable of a verb and every place that names it.
struct MooVariables {
  // False when the code has a fault the server refuses: then nothing else is filled.
  bool compiled = false;
  // Each variable once, in lower case, as the server compares names; the server's own
  // variables (player, this, ...) come first, whether the verb names them or not.
  std::vector<std::string> names;
  std::size_t predefinedCount = 0;
  // In the order of the text.
  std::vector<VariableOccurrence> occurrences;

  bool predefined(int32_t variable) const {
    return variable >= 0 && std::size_t(variable) < predefinedCount;
  }
  // The variable NAME (any case), or -1 when the verb has none of that name.
  int32_t find(std::string_view name) const;
  // The occurrence that covers the byte COLUMN of LINE or ends just before it, or null.
  const VariableOccurrence* at(uint32_t line, uint32_t column) const;
};

// Reads LINES (a verb, with or without a client's "@program" line and "." line) as the
// server compiles it and lists its variables.
MooVariables findVariables(const std::vector<std::string_view>& lines);

// Why NAME cannot replace the name of local variable VARIABLE wherever the verb names it,
// in Dutch, or empty when it can: it is not a name in MOO (a reserved word, an error code,
// not a name at all), it is already another variable's of the verb or one of the server's,
// or VARIABLE itself is one of the server's.
std::string renameRefusal(const MooVariables& variables, int32_t variable, std::string_view name);

}  // namespace mooparser
