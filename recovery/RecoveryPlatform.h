// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the recovery store needs of the system: where copies go, which process wrote one,
// and reading, renaming and removing copies while other editors do too (writing one is
// AtomicFile's). A POSIX and a Windows source.

#include <QByteArray>
#include <QString>

class QFile;

namespace RecoveryPlatform {

// The folder for copies: $XDG_STATE_HOME/tolmar-editor (or ~/.local/state/tolmar-editor)
// on POSIX systems, %LOCALAPPDATA%\Tolmar Editor\recovery on Windows (the known folder
// when that variable is unset or not an absolute path).
QString DefaultFolder();

qint64 CurrentProcessId();

// A text that, with the pid, names one process whatever pids the system reuses (its start
// time); empty when there is no such process.
QByteArray ProcessStart(qint64 pid);

// Whether process pid, started at `start` (ProcessStart), still runs.
bool ProcessRuns(qint64 pid, const QByteArray& start);

// Opens `file` (by its name) for reading without standing in the way of a writer that
// renames or removes it meanwhile: Windows refuses both while a file is open without
// delete sharing, as QFile opens it.
bool OpenForReading(QFile& file);

bool RemoveFile(const QString& file);

// Renames, replacing whatever has the new name.
bool RenameFile(const QString& from, const QString& to);

}  // namespace RecoveryPlatform
