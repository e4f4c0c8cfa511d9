// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramArguments.h"

// Starts at index 1 to skip the program's own name, and decodes each argument from the locale's
// encoding.
QStringList ProgramArguments(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  return args;
}
