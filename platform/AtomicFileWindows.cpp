// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "HeldFileWindows.h"
#include "WriteAll.h"

#include <QDir>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The attributes of a file that its new content keeps.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

using HeldFile::Held;
using HeldFile::Retried;

// Moves the file position to the start; false (GetLastError) when it cannot.
bool Rewind(HANDLE h) {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) != 0;
}

// One write through a test's function, which works on a C runtime descriptor.
long SeamWrite(HANDLE h, const char* data, long size, const AtomicFile::TWriteFunction& write,
               AtomicFile::TError& error) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    error = {int(GetLastError()), 0};
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY);
  errno = 0;
  const long n = write(fd, data, size);
  const int failure = errno;
  _close(fd);
  if (n < 0) error = {0, failure ? failure : EIO};
  return n;
}

}  // namespace

namespace AtomicFile {

namespace {

// Writes the content into the file itself, for a file that a program holds open without
// delete sharing (a MOO client that polls it): no other file can take its name then, but
// the holder shares writing, as it does with Notepad or `echo >>`. Shared as widely as
// the holder's own access needs. If the write fails, the old content is put back (past a
// test's write function); the caller keeps the complete new content beside the file.
TError WriteInto(const std::wstring& target, const TRequest& request) {
  const HANDLE h = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {int(GetLastError()), 0};
  QByteArray old;
  TError error;
  for (char buffer[1 << 16];;) {
    DWORD n = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      error = {int(GetLastError()), 0};
      break;
    }
    if (n == 0) break;
    old.append(buffer, qsizetype(n));
  }
  if (!error && !Rewind(h)) error = {int(GetLastError()), 0};
  const bool started = !error;
  for (const QByteArray& part : request.Parts) {
    if (!error) error = WriteAll(qintptr(h), part, request.Write);
  }
  if (!error && !SetEndOfFile(h)) error = {int(GetLastError()), 0};
  if (!error && !FlushFileBuffers(h)) error = {int(GetLastError()), 0};
  if (error && started && Rewind(h) && !WriteAll(qintptr(h), old)) {
    SetEndOfFile(h);
    FlushFileBuffers(h);
  }
  if (!CloseHandle(h) && !error) error = {int(GetLastError()), 0};
  return error;
}

}  // namespace

TError WriteAll(qintptr file, const QByteArray& bytes, const TWriteFunction& write) {
  const HANDLE h = reinterpret_cast<HANDLE>(file);
  TError error;
  const auto writeSome = [h, &write, &error](const char* p, size_t size) -> long {
    const long chunk = long(std::min<size_t>(size, 1u << 30));
    if (write) return SeamWrite(h, p, chunk, write, error);
    DWORD written = 0;
    if (!WriteFile(h, p, DWORD(chunk), &written, nullptr)) {
      error = {int(GetLastError()), 0};
      return -1;
    }
    return long(written);
  };
  switch (::WriteAll(bytes.constData(), size_t(bytes.size()), writeSome, [] { return false; })) {
    case TWriteAllResult::Written: return {};
    case TWriteAllResult::Failed: return error;
    case TWriteAllResult::NoProgress: return {int(ERROR_DISK_FULL), 0};
  }
  return error;
}

TResult Write(const TRequest& request) {
  static LONG counter = 0;
  const std::wstring target = Native(request.File);
  const std::wstring temp = Native(
      request.TempPrefix +
      QStringLiteral("%1-%2").arg(GetCurrentProcessId()).arg(InterlockedIncrement(&counter)));
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const bool alone = request.Access == TAccess::UserAlone;

  // A private file is made with an access list of its own rather than left to inherit the
  // folder's: Wine passes nothing on to new files (it makes their access from the Unix
  // mode), and a folder's list may have been changed since it was set.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (alone && !(descriptor = UserAloneDescriptor(false)))
    return {{int(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED), 0}, false, {}};
  SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, alone ? &security : nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD createError = GetLastError();
  if (descriptor) LocalFree(descriptor);
  if (h == INVALID_HANDLE_VALUE) return {{int(createError), 0}, false, {}};

  auto fail = [&](TError error) -> TResult {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    DeleteFileW(temp.c_str());
    return {error, true, {}};
  };
  for (const QByteArray& part : request.Parts) {
    if (const TError error = WriteAll(qintptr(h), part, request.Write)) return fail(error);
  }
  // Safe from a power cut once it has the name: flushed first.
  if (!FlushFileBuffers(h)) return fail({int(GetLastError()), 0});
  // The new file gets the old one's attributes (hidden, system, ...) itself: ReplaceFileW
  // is to carry them over, but Wine's only moves the new file into the old one's place.
  // Like ReplaceFileW's own merge errors, a failure here does not stop the write.
  if (!alone && exists) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes & KeptAttributes;
    if (basic.FileAttributes) SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
  }
  if (request.OnDisk) request.OnDisk(qintptr(h));
  const BOOL closed = CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
  if (!closed) return fail({int(GetLastError()), 0});

  auto move = [&] {
    return Retried([&] {
      return MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
  };
  // ReplaceFileW gives the new file the old one's access list and creation time; a new
  // file, and a private one (which is to have its own list), simply takes the name.
  if (alone || !exists) {
    if (!move()) return fail({int(GetLastError()), 0});
    return {{}, true, {}};
  }
  const QString tempName = QDir::fromNativeSeparators(QString::fromStdWString(temp));
  if (Retried(
          [&] {
            return ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
          },
          20))
    return {{}, true, {}};
  const DWORD error = GetLastError();
  if (Held(error)) {
    // Both files have kept their names. The new content, complete and flushed beside the
    // file, stays there (and is named) unless it has been written into the file itself.
    if (const TError inPlace = WriteInto(target, request)) return {inPlace, true, tempName};
    DeleteFileW(temp.c_str());
    return {{}, true, {}};
  }
  // With these two errors the old file has already left its name (it is gone, or under
  // a name of the system's choosing) and the new content is all that is left of the
  // file: it takes the name as a new file would, and is never deleted.
  if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
    return fail({int(error), 0});
  if (!move()) return {{int(GetLastError()), 0}, true, tempName};
  return {{}, true, {}};
}

bool MakePrivateFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  // Set again on every call: a folder made by hand or opened up since is closed again.
  PSECURITY_DESCRIPTOR descriptor = UserAloneDescriptor(true);
  if (!descriptor) return false;
  const BOOL ok = SetFileSecurityW(Native(folder).c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return ok != 0;
}

}  // namespace AtomicFile
