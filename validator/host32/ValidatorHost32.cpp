// SPDX-License-Identifier: GPL-3.0-or-later
// tolmar-validator-host32: the validator helper for 32-bit Windows libraries. A 64-bit
// editor cannot load a 32-bit DLL, so this 32-bit process loads it and answers the editor
// exactly as tolmar-validator-host does (ValidatorHostLoop.h, shared with it). It needs
// no Qt, so that no 32-bit Qt is shipped.
//
//   tolmar-validator-host32 LIBRARY-PATH

#include "ValidatorHostLoop.h"

#include <windows.h>
#include <shellapi.h>

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 2) return 2;
  const std::filesystem::path library(args[1]);
  LocalFree(args);
  return RunValidatorHost(library);
}
