#pragma once

#include <string_view>

namespace mooparser {

// True when NAME(...) is a built-in function call the server compiles: the
// LambdaMOO 1.8.3 function table plus this MOO's own extensions. Case-insensitive.
bool isBuiltinFunction(std::string_view name);

} // namespace mooparser
