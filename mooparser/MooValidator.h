#pragma once

#include "MooDiagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace mooparser {

// Checks LambdaMOO 1.8.3 verb code the way the server's compiler does and
// returns at most 10 Dutch messages, "Regel N: ...", ordered by line; none
// for code the server accepts. A first line "@program ..." and a last line
// holding only "." (the wrapper of an upload) are not part of the code.
std::vector<std::string> ValidateMoo(const std::vector<std::string_view>& lines);

// The same check, each message with its line, the column and length of the
// token it is about (where there is one) and whether it is a warning.
std::vector<MooMessage> ValidateMooPlaced(const std::vector<std::string_view>& lines);

} // namespace mooparser
