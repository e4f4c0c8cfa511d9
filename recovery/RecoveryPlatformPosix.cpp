// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryPlatform.h"

#include "WriteAll.h"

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

bool writeAll(int fd, const QByteArray& bytes) {
  return WriteAll(
             bytes.constData(), size_t(bytes.size()),
             [fd](const char* p, size_t n) { return ::write(fd, p, n); },
             [] { return errno == EINTR; }) == TWriteAllResult::Written;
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

bool MakePrivateFolder(const QString& folder) {
  // Parents get the usual mode; the folder itself is private to the user.
  const QFileInfo info(folder);
  if (!QDir().mkpath(info.absolutePath())) return false;
  const QByteArray name = QFile::encodeName(folder);
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
  return ::chmod(name.constData(), 0700) == 0;
}

bool WritePrivateFile(const QString& file, const QString& tempBase, const QByteArray& head,
                      const QByteArray& body) {
  QByteArray temp = QFile::encodeName(tempBase) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // The copy is safe from power loss once it is renamed into place: synced first.
  bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, head) && writeAll(fd, body) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.constData(), QFile::encodeName(file).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

bool OpenForReading(QFile& file) { return file.open(QIODevice::ReadOnly); }

bool RemoveFile(const QString& file) { return ::unlink(QFile::encodeName(file).constData()) == 0; }

bool RenameFile(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace RecoveryPlatform
