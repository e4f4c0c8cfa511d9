#pragma once

#include <string_view>

namespace mooparser {

// True when NAME(...) is a built-in function call the server compiles: the
// LambdaMOO 1.8.3 function table plus this MOO's own extensions. Case-insensitive.
bool isBuiltinFunction(std::string_view name);

// Case-insensitive edit distance (insertions, deletions, substitutions and
// swaps of neighbours), giving up past LIMIT: any result above LIMIT means "far".
int editDistance(std::string_view a, std::string_view b, int limit);

// The built-in function whose name is nearest to NAME, when one is close
// enough to be a likely misspelling; empty otherwise.
std::string_view nearestBuiltin(std::string_view name);

} // namespace mooparser
