// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the document file on POSIX systems.
#include "DocumentFile.h"

#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TWriteFunction& WriteFunction() {
  static TWriteFunction fn;
  return fn;
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The reason given for a FIFO, device or socket, which is neither read nor written.
const QString NotRegular = QStringLiteral("Not a regular file");

[[noreturn]] void ThrowOpen(const QString& path, const QString& reason) {
  throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

[[noreturn]] void ThrowOpen(const QString& path, int error) { ThrowOpen(path, Reason(error)); }

[[noreturn]] void ThrowCreate(const QString& path, const QString& reason) {
  throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

[[noreturn]] void ThrowCreate(const QString& path, int error) { ThrowCreate(path, Reason(error)); }

// Writes everything from the start or returns the errno of the failure.
int WriteAll(int fd, const QByteArray& bytes) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  return AtomicFile::WriteAll(fd, bytes, WriteFunction()).Errno;
}

class TFd {
public:
  explicit TFd(int fd) : FFd(fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return FFd; }
  int release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }

private:
  int FFd;
};

// A file with other hard links stays the same file: its content is rewritten in place.
void WriteInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes,
                  TFileStamp* stamp) {
  // Non-blocking: should a FIFO have taken the file's place, open() must not wait.
  TFd fd(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) ThrowCreate(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowCreate(path, errno);
  if (!S_ISREG(st.st_mode)) ThrowCreate(path, NotRegular);
  QByteArray old(qsizetype(st.st_size), Qt::Uninitialized);
  if (::pread(fd.get(), old.data(), size_t(old.size()), 0) != old.size()) ThrowCreate(path, errno);
  // Reserve the space first, so that a full disk fails before anything changes.
  if (bytes.size() > old.size()) {
    const int r = ::posix_fallocate(fd.get(), 0, off_t(bytes.size()));
    if (r != 0 && r != EOPNOTSUPP && r != EINVAL) ThrowCreate(path, r);
  }
  int error = WriteAll(fd.get(), bytes);
  if (error == 0 && ::ftruncate(fd.get(), off_t(bytes.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error != 0) {
    // The old content fits in the space the file already had.
    for (qsizetype done = 0; done < old.size();) {
      const ssize_t n = ::pwrite(fd.get(), old.constData() + done, size_t(old.size() - done), done);
      if (n <= 0) break;
      done += n;
    }
    if (::ftruncate(fd.get(), off_t(old.size())) == 0) ::fsync(fd.get());
    ThrowCreate(path, error);
  }
  if (stamp && ::fstat(fd.get(), &st) == 0) *stamp = FileStampOf(st);
}

}  // namespace

void SetDocumentWriteFunction(TWriteFunction fn) { WriteFunction() = std::move(fn); }

QByteArray ReadDocumentFile(const QString& path, TFileStamp* stamp) {
  const QByteArray name = QFile::encodeName(path);
  // Non-blocking, so that opening a FIFO returns at once (and is then refused).
  TFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) ThrowOpen(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpen(path, errno);
  if (S_ISDIR(st.st_mode)) ThrowOpen(path, EISDIR);
  if (!S_ISREG(st.st_mode)) ThrowOpen(path, NotRegular);
  if (stamp) *stamp = FileStampOf(st);
  // Read straight into the buffer that the text will live in. A file that grows meanwhile
  // is read to its end all the same.
  QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
  qsizetype got = 0;
  for (;;) {
    if (got == data.size()) data.resize(got + (1 << 16));
    const ssize_t r = ::read(fd.get(), data.data() + got, size_t(data.size() - got));
    if (r < 0) {
      if (errno == EINTR) continue;
      ThrowOpen(path, errno);
    }
    if (r == 0) break;
    got += r;
  }
  data.truncate(got);
  return data;
}

void WriteDocumentFile(const QString& path, const QByteArray& bytes, TFileStamp* stamp) {
  QByteArray target = QFile::encodeName(path);
  // Write through a symlink (also one whose target does not exist yet) to its target.
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    target = QFile::encodeName(resolved);
  }

  struct stat st {};
  const bool exists = ::stat(target.constData(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) ThrowCreate(path, EISDIR);
  // A FIFO would block open() until a reader came, a device takes no file; neither is
  // a verb file, so they are refused before anything is opened.
  if (exists && !S_ISREG(st.st_mode)) ThrowCreate(path, NotRegular);
  if (exists && st.st_nlink > 1) {
    WriteInPlace(path, target, bytes, stamp);
    return;
  }
  if (exists && ::access(target.constData(), W_OK) != 0) ThrowCreate(path, errno);

  AtomicFile::TRequest request;
  request.File = QFileInfo(QFile::decodeName(target)).absoluteFilePath();
  request.TempPrefix = request.File + QStringLiteral(".tolmar-");
  request.Parts = {bytes};
  request.Write = WriteFunction();
  // Renaming keeps the inode, size and modification time: this is the stamp of the file.
  request.OnDisk = [stamp](qintptr fd) {
    struct stat written {};
    if (stamp && ::fstat(int(fd), &written) == 0) *stamp = FileStampOf(written);
  };
  const AtomicFile::TResult result = AtomicFile::Write(request);
  if (result.ok()) return;
  // A writable file in a folder we may not create files in is rewritten in place.
  if (!result.Made && result.Error.Errno == EACCES && exists) {
    WriteInPlace(path, target, bytes, stamp);
    return;
  }
  ThrowCreate(path, result.Error.Errno);
}
