// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What moo-format and moo-check share on the command line, in plain C++: reading a file
// or standard input whole, its line-break style, and writing a file's new content in
// place without leaving it half written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mooparser::cli {

// The file's bytes, or none when it cannot be read. "-" is standard input.
std::optional<std::string> readWhole(const std::string& path);

// The line break the text uses first ("\r\n", "\r" or "\n"; "\n" when it has none).
std::string_view lineBreakOf(std::string_view text);

// TEXT with each "\n" written as BREAK.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak);

// Puts CONTENT in place of PATH: written beside it under a new name first, with the old
// file's permissions, and renamed over it. False when any step fails (PATH is then as it
// was).
bool replaceFile(const std::string& path, std::string_view content);

// The version printed by --version.
std::string_view version();

// Reads a tool's command line in the manner of gofmt and clang-format: file names and "-"
// (standard input, also when none is named), "--" before names that start with '-',
// --help and --version answered on standard output, and the tool's own options, each
// handed to OPTION (false: not one it takes). Returns the exit status when the call is
// answered (0) or wrong (2, with the usage on standard error), else none and FILES.
std::optional<int> readCommandLine(int argc, char** argv, std::string_view tool,
                                   std::string_view usage,
                                   const std::function<bool(std::string_view)>& option,
                                   std::vector<std::string>& files);

// The program's arguments (its name left out) in UTF-8, read the system's way; standard
// input and output carry bytes from then on.
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace mooparser::cli
