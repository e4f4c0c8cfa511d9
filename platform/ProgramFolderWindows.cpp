// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include <windows.h>

#include <vector>

QString ProgramFolder() {
  // The path may be longer than MAX_PATH; the buffer grows until the whole path fits.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      const QString path = QString::fromWCharArray(buffer.data(), int(n));
      return path.left(path.lastIndexOf(QLatin1Char('\\')) + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

QString ProgramFileName(const QString& baseName) { return baseName + QStringLiteral(".exe"); }
