// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include <QCoreApplication>

// Qt takes the path from /proc/self/exe, so a symbolic link to the executable (as the
// installed bin/tolmar-editor is) leads to the folder where the executable really lies.
QString ProgramFolder() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QString ProgramFileName(const QString& baseName) { return baseName; }
