// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the document file on Windows.
#include "DocumentFile.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <utility>

namespace {

TWriteFunction& WriteFunction() {
  static TWriteFunction fn;
  return fn;
}

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The system's own text for an error, in the system's language.
QString SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString reason = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
  if (text) LocalFree(text);
  return reason.isEmpty() ? QStringLiteral("Error %1").arg(error) : reason;
}

// A few errors the user can act on get a plain reason of their own.
QString Reason(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return QStringLiteral("The file is in use by another program");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return QStringLiteral("No such file or directory");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return QStringLiteral("No space left on device");
    default: return SystemReason(error);
  }
}

// The reason given for a device, pipe or console, which is neither read nor written.
const QString NotRegular = QStringLiteral("Not a regular file");
const QString IsDirectory = QStringLiteral("Is a directory");
const QString ReadOnly = QStringLiteral("The file is read-only");

[[noreturn]] void ThrowOpen(const QString& path, const QString& reason) {
  throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

[[noreturn]] void ThrowCreate(const QString& path, const QString& reason) {
  throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

// Device names (CON, NUL, COM1, ...) name a device in every folder, whatever extension
// follows; paths under \\.\ or \\?\pipe name devices and pipes directly. Opening one could
// block or talk to hardware, so they are refused by name before anything is opened.
bool NamesDevice(const QString& path) {
  const QString native = QDir::toNativeSeparators(path);
  if (native.startsWith(QLatin1String("\\\\.\\")) ||
      native.startsWith(QLatin1String("\\\\?\\pipe\\"), Qt::CaseInsensitive))
    return true;
  static const QRegularExpression device(
      QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\u00B9\u00B2\u00B3]|"
                     "LPT[0-9\u00B9\u00B2\u00B3])\\s*(\\..*)?$"),
      QRegularExpression::CaseInsensitiveOption);
  const QString name = native.mid(native.lastIndexOf(QLatin1Char('\\')) + 1);
  return device.match(name).hasMatch();
}

class THandle {
public:
  explicit THandle(HANDLE h) : FHandle(h) {}
  ~THandle() {
    if (valid()) CloseHandle(FHandle);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  bool valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
  HANDLE get() const { return FHandle; }
  void close() {
    if (valid()) CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
  }

private:
  HANDLE FHandle;
};

// The user's words for a failure of the platform's write.
QString Reason(const AtomicFile::TError& error) {
  if (error.Errno == ENOSPC) return Reason(ERROR_DISK_FULL);
  if (error.Errno) return QString::fromLocal8Bit(std::strerror(error.Errno));
  return Reason(DWORD(error.System));
}

// Writes everything at the handle's position; the reason of a failure, or empty.
QString WriteAll(HANDLE h, const QByteArray& bytes, const TWriteFunction& write) {
  const AtomicFile::TError error = AtomicFile::WriteAll(qintptr(h), bytes, write);
  return error ? Reason(error) : QString();
}

QByteArray ReadAll(HANDLE h, const QString& path, bool opening) {
  QByteArray data;
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      const QString reason = Reason(GetLastError());
      if (opening) ThrowOpen(path, reason);
      ThrowCreate(path, reason);
    }
    if (n == 0) break;
    data.append(buffer, qsizetype(n));
  }
  return data;
}

// A file with other hard links stays the same file: its content is rewritten in place,
// the old content put back if that fails. Also the way for a writable file in a folder
// where no new file may be created.
void WriteInPlace(const QString& path, const std::wstring& target, const QByteArray& bytes,
                  TFileStamp* stamp) {
  THandle h(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) ThrowCreate(path, Reason(GetLastError()));
  const QByteArray old = ReadAll(h.get(), path, false);
  auto rewind = [&] {
    LARGE_INTEGER zero{};
    return SetFilePointerEx(h.get(), zero, nullptr, FILE_BEGIN) != 0;
  };
  QString reason = rewind() ? WriteAll(h.get(), bytes, WriteFunction()) : Reason(GetLastError());
  if (reason.isEmpty() && !SetEndOfFile(h.get())) reason = Reason(GetLastError());
  if (reason.isEmpty() && !FlushFileBuffers(h.get())) reason = Reason(GetLastError());
  if (!reason.isEmpty()) {
    // The old content goes back past the test's write function.
    if (rewind() && WriteAll(h.get(), old, {}).isEmpty()) {
      SetEndOfFile(h.get());
      FlushFileBuffers(h.get());
    }
    ThrowCreate(path, reason);
  }
  if (stamp) *stamp = FileStampOfHandle(h.get());
}

}  // namespace

void SetDocumentWriteFunction(TWriteFunction fn) { WriteFunction() = std::move(fn); }

QByteArray ReadDocumentFile(const QString& path, TFileStamp* stamp) {
  if (NamesDevice(path)) ThrowOpen(path, NotRegular);
  // Shared for writing and deleting: another program's open file is still read, and the
  // editor never stands in the way of the program that wrote it. Backup semantics let a
  // folder be opened, so that it is named as such.
  THandle h(CreateFileW(Native(path).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) ThrowOpen(path, Reason(GetLastError()));
  if (GetFileType(h.get()) != FILE_TYPE_DISK) ThrowOpen(path, NotRegular);
  const TFileStamp found = FileStampOfHandle(h.get());
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(h.get(), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    ThrowOpen(path, IsDirectory);
  if (stamp) *stamp = found;
  return ReadAll(h.get(), path, true);
}

void WriteDocumentFile(const QString& path, const QByteArray& bytes, TFileStamp* stamp) {
  if (NamesDevice(path)) ThrowCreate(path, NotRegular);
  // Write through a symbolic link to its target (a shortcut file is a file of its own).
  QString targetPath = path;
  const QFileInfo info(path);
  if (info.isSymbolicLink())
    targetPath = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
  const std::wstring target = Native(QFileInfo(targetPath).absoluteFilePath());

  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) ThrowCreate(path, IsDirectory);
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) ThrowCreate(path, ReadOnly);
  if (exists) {
    // Open the file for writing, to learn at once (before any new file is made) whether
    // another program holds it locked, or it is not a file on a disk. A program that
    // shares writing but not deleting is no obstacle: the write then goes into the file.
    THandle probe(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) ThrowCreate(path, Reason(GetLastError()));
    if (GetFileType(probe.get()) != FILE_TYPE_DISK) ThrowCreate(path, NotRegular);
    BY_HANDLE_FILE_INFORMATION old{};
    if (GetFileInformationByHandle(probe.get(), &old) && old.nNumberOfLinks > 1) {
      probe.close();
      WriteInPlace(path, target, bytes, stamp);
      return;
    }
  }

  AtomicFile::TRequest request;
  request.File = QString::fromStdWString(target);
  request.TempPrefix = request.File + QStringLiteral(".tolmar-");
  request.Parts = {bytes};
  request.Write = WriteFunction();
  const AtomicFile::TResult result = AtomicFile::Write(request);
  if (!result.ok()) {
    if (!result.Made && result.Error.System == int(ERROR_ACCESS_DENIED) && exists) {
      WriteInPlace(path, target, bytes, stamp);
      return;
    }
    if (!result.LeftAt.isEmpty()) {
      ThrowCreate(path, QStringLiteral("%1. The new content is in \"%2\"")
                            .arg(Reason(result.Error), result.LeftAt));
    }
    ThrowCreate(path, Reason(result.Error));
  }
  if (stamp) *stamp = FileStampOf(QString::fromStdWString(target));
}
