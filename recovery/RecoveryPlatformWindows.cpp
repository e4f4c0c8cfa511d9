// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryPlatform.h"

#include "WriteAll.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The current user's SID as text ("S-1-5-21-..."); empty when it cannot be told.
std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> buffer(size ? size : 1);
  std::wstring text;
  if (GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* sid = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      text = sid;
      LocalFree(sid);
    }
  }
  CloseHandle(token);
  return text;
}

// A protected access list that grants the user alone full access: nothing is inherited
// from the folders above. `inherit` passes the entry on to what is made in a folder.
// Freed with LocalFree; null when it cannot be made.
PSECURITY_DESCRIPTOR UserAloneDescriptor(bool inherit) {
  const std::wstring sid = UserSid();
  if (sid.empty()) return nullptr;
  const std::wstring sddl =
      std::wstring(inherit ? L"D:P(A;OICI;FA;;;" : L"D:P(A;;FA;;;") + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr))
    return nullptr;
  return descriptor;
}

// Virus scanners, indexers and programs that open files without delete sharing hold a file
// for a moment; renaming or removing it fails meanwhile. Such a hold ends soon: the
// attempt is made again for about a second before it counts as failed.
template <typename TAttempt>
bool Retried(TAttempt attempt) {
  for (int tries = 1;; ++tries) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!held || tries == 40) return false;
    Sleep(25);
  }
}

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

bool MakePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  // Set again on every write: a folder made by hand or opened up since is closed again.
  PSECURITY_DESCRIPTOR descriptor = UserAloneDescriptor(true);
  if (!descriptor) return false;
  const BOOL ok = SetFileSecurityW(Native(folder).c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return ok != 0;
}

bool WritePrivateFile(const QString& file, const QString& tempBase, const QByteArray& head,
                      const QByteArray& body) {
  static LONG counter = 0;
  const std::wstring temp =
      Native(tempBase + QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(
                            InterlockedIncrement(&counter)));
  // The file is made with an access list of its own rather than left to inherit the
  // folder's: Wine passes nothing on to new files (it makes their access from the Unix
  // mode), and a folder's list may have been changed since it was set.
  PSECURITY_DESCRIPTOR descriptor = UserAloneDescriptor(false);
  if (!descriptor) return false;
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  LocalFree(descriptor);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  const auto writeSome = [h](const char* p, size_t n) -> long long {
    DWORD written = 0;
    return WriteFile(h, p, DWORD(std::min<size_t>(n, 1u << 30)), &written, nullptr)
               ? (long long)written
               : -1;
  };
  for (const QByteArray* part : {&head, &body}) {
    ok = ok && WriteAll(part->constData(), size_t(part->size()), writeSome,
                        [] { return false; }) == TWriteAllResult::Written;
  }
  // The copy is safe from power loss once it is renamed into place: flushed first.
  ok = ok && FlushFileBuffers(h);
  ok = CloseHandle(h) && ok;
  ok = ok && Retried([&] {
         return MoveFileExW(temp.c_str(), Native(file).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
       });
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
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
