// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The start time of process pid in clock ticks since boot (field 22 of /proc/pid/stat),
// with its state.
struct TProcessStart {
  bool Found = false;
  bool Zombie = false;
  QByteArray Start;
};

TProcessStart processStart(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray stat = file.readAll();
  // The command name in parentheses may hold blanks and parentheses of its own.
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return {};
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  if (fields.size() < 20) return {};
  return {true, fields[0] == "Z" || fields[0] == "X", fields[19]};
}

const QByteArray& ownStart() {
  static const QByteArray start = processStart(::getpid()).Start;
  return start;
}

}  // namespace

namespace RecoveryPlatform {

QString DefaultFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/tolmar-editor");
}

qint64 CurrentProcessId() { return ::getpid(); }

QByteArray ProcessStart(qint64 pid) {
  return pid == ::getpid() ? ownStart() : processStart(pid).Start;
}

bool ProcessRuns(qint64 pid, const QByteArray& start) {
  if (pid == ::getpid()) return start == ownStart();
  const TProcessStart process = processStart(pid);
  if (process.Found) return !process.Zombie && process.Start == start;
  // Without /proc: the pid alone tells it.
  return !QFileInfo::exists(QStringLiteral("/proc/self")) && ::kill(pid_t(pid), 0) == 0;
}

bool OpenForReading(QFile& file) { return file.open(QIODevice::ReadOnly); }

bool RemoveFile(const QString& file) { return ::unlink(QFile::encodeName(file).constData()) == 0; }

bool RenameFile(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace RecoveryPlatform
