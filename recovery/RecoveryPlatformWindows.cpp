// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryPlatform.h"

#include "HeldFileWindows.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

using HeldFile::Retried;

}  // namespace

namespace RecoveryPlatform {

QString DefaultFolder() {
  // %LOCALAPPDATA%: copies belong to this machine and are not carried to others with a
  // roaming profile. The variable when it names an absolute folder (as it does for every
  // user; set otherwise, it moves the copies elsewhere), else the known folder itself.
  QString base = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
  if (base.isEmpty() || !QDir::isAbsolutePath(base))
    base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir::cleanPath(base + QStringLiteral("/Tolmar Editor/recovery"));
}

qint64 CurrentProcessId() { return qint64(GetCurrentProcessId()); }

QByteArray ProcessStart(qint64 pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!process) return {};
  FILETIME created{}, exited{}, kernel{}, user{};
  QByteArray start;
  if (GetProcessTimes(process, &created, &exited, &kernel, &user))
    start = QByteArray::number(qulonglong(created.dwHighDateTime) << 32 | created.dwLowDateTime);
  CloseHandle(process);
  return start;
}

bool ProcessRuns(qint64 pid, const QByteArray& start) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  if (!process) return false;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running && ProcessStart(pid) == start;
}

bool OpenForReading(QFile& file) {
  HANDLE h = CreateFileW(Native(file.fileName()).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // QFile reads through a C runtime descriptor of the handle, and closes both.
  const int fd = _open_osfhandle(intptr_t(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return false;
  }
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  _close(fd);
  return false;
}

bool RemoveFile(const QString& file) {
  const std::wstring name = Native(file);
  return Retried([&] { return DeleteFileW(name.c_str()) != 0; });
}

bool RenameFile(const QString& from, const QString& to) {
  const std::wstring source = Native(from), target = Native(to);
  return Retried(
      [&] { return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0; });
}

}  // namespace RecoveryPlatform
