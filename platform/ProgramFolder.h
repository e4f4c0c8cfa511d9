// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder of the running executable, with its trailing separator, so that a file name
// appended to it names a file beside the executable. The executable's own folder, not the
// current one: whatever lies in the current folder or on the search path is never used.
// On Windows it is the module's full path up to and including its last backslash.
QString ProgramFolder();

// The name of a program beside the executable, with the system's executable suffix
// ("tolmar-validator-host" becomes "tolmar-validator-host.exe" on Windows).
QString ProgramFileName(const QString& baseName);
