// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The arguments the program was started with, its own name left out, as the system
// splits its command line: on Windows by CommandLineToArgvW's rules (blanks separate,
// double quotes group and are removed) from the full Unicode command line; elsewhere the
// argv the shell or the client handed over, in the locale's encoding.
QStringList ProgramArguments(int argc, char* argv[]);
