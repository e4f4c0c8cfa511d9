// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramArguments.h"

#include <windows.h>
#include <shellapi.h>

// argv of main() is in the ANSI code page, which cannot hold every file name; the wide
// command line can, split by the same rules the C runtime uses.
QStringList ProgramArguments(int, char*[]) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  QStringList result;
  if (!args) return result;
  for (int i = 1; i < count; ++i) result.append(QString::fromWCharArray(args[i]));
  LocalFree(args);
  return result;
}
