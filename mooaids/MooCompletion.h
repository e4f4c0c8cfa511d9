// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Completion on request: the words that can finish the one being typed, from the built-in
// functions, the language's own words (reserved words, type names, error codes, built-in
// variables) and the words already in the document.

#include <string>
#include <string_view>
#include <vector>

#include "LineSource.h"

namespace mooaids {

// The word being typed: the identifier characters directly before byte `caret` of `line`.
// Answers its start; the prefix is line[start, caret).
int wordStartBefore(std::string_view line, int caret);

// The words of the document outside strings and comments (names after ":", "$" and "."
// included), each once, except the one occurrence that spans [skipStart, skipEnd) on line
// `skipLine` (the word being typed, which is no candidate for itself).
std::vector<std::string> documentWords(const LineSource& source, int skipLine, int skipStart,
                                       int skipEnd);

// Every candidate that starts with `prefix` (case ignored), each once (case ignored; the
// built-in tables' spelling wins), sorted case-insensitively.
std::vector<std::string> completionCandidates(std::string_view prefix,
                                              const std::vector<std::string>& documentWords);

}  // namespace mooaids
