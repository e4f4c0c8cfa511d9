// SPDX-License-Identifier: GPL-3.0-or-later
// tolmar-validator-host: loads one validator library and calls it for the editor, which
// talks to it over stdin and stdout (ValidatorProtocol.h). A library that crashes or
// hangs takes only this process with it.
//
//   tolmar-validator-host LIBRARY-PATH

#include "ValidatorHostLoop.h"

#include "ProgramArguments.h"

#include <QFileInfo>

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  // The path as the system gave it: on Windows from the wide command line, so that any
  // folder name reaches the loader intact.
  return RunValidatorHost(QFileInfo(ProgramArguments(argc, argv).value(0)).filesystemFilePath());
}
