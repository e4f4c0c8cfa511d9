// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the platform layer makes of this program's start: its folder on the first
// line, then each argument on a line of its own, in UTF-8 (ProgramArgumentsTest).
#include "ProgramArguments.h"
#include "ProgramFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // As in the editor and the helper, which read their folder with an application object.
  const QCoreApplication application(argc, argv);
  QStringList lines = ProgramArguments(argc, argv);
  lines.prepend(ProgramFolder());
  for (const QString& line : lines) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  }
  return 0;
}
