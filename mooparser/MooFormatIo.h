// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What moo-format needs from the system, which differs between Windows and POSIX: its
// arguments and file names in full, and standard input and output as bytes. A POSIX and
// a Windows source.

#include <string>
#include <vector>

namespace mooformat {

// The arguments, the program's own name left out. POSIX: as handed over (the file
// system's bytes). Windows: from the wide command line, in UTF-8, so that a name outside
// the ANSI code page survives.
std::vector<std::string> Arguments(int argc, char** argv);

// Standard input and output carry bytes: no line-break translation, no end at a 0x1A byte.
void BinaryStandardStreams();

// The whole file named by `path` (as Arguments gives it); false when it cannot be read.
bool ReadFile(const std::string& path, std::string& bytes);

// A line of text in UTF-8 on standard error, shown in full on a Windows console too.
void WriteError(const std::string& text);

}  // namespace mooformat
