// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the document file on POSIX systems.
#include "DocumentFile.h"

#include "WriteAll.h"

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

long RawWrite(int fd, const char* data, long size) {
  if (WriteFunction()) return WriteFunction()(fd, data, size);
  return long(::write(fd, data, size_t(size)));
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

// Writes everything or returns the errno of the failure.
int WriteAll(int fd, const QByteArray& bytes, off_t offset) {
  if (::lseek(fd, offset, SEEK_SET) < 0) return errno;
  switch (::WriteAll(
      bytes.constData(), size_t(bytes.size()),
      [fd](const char* p, size_t n) { return RawWrite(fd, p, long(n)); },
      [] { return errno == EINTR; })) {
  case TWriteAllResult::Written: return 0;
  case TWriteAllResult::Failed: return errno;
  case TWriteAllResult::NoProgress: return ENOSPC;
  }
  return EIO;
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
  int error = WriteAll(fd.get(), bytes, 0);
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
  QByteArray data;
  data.reserve(qsizetype(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t r = ::read(fd.get(), buffer, sizeof buffer);
    if (r < 0) {
      if (errno == EINTR) continue;
      ThrowOpen(path, errno);
    }
    if (r == 0) break;
    data.append(buffer, qsizetype(r));
  }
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

  const QFileInfo targetInfo(QFile::decodeName(target));
  const QByteArray dir = QFile::encodeName(targetInfo.absolutePath());
  QByteArray temp = QFile::encodeName(targetInfo.absoluteFilePath()) + ".tolmar-XXXXXX";
  TFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    // A writable file in a folder we may not create files in is rewritten in place.
    if (errno == EACCES && exists) {
      WriteInPlace(path, target, bytes, stamp);
      return;
    }
    ThrowCreate(path, errno);
  }
  auto fail = [&](int error) {
    ::unlink(temp.constData());
    ThrowCreate(path, error);
  };
  if (exists) {
    // Keep the old file's permissions and, where allowed, its owner.
    if (::fchmod(fd.get(), st.st_mode & 07777) != 0) fail(errno);
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      [[maybe_unused]] int ignored = ::fchown(fd.get(), st.st_uid, st.st_gid);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd.get(), 0666 & ~mask) != 0) fail(errno);
  }
  if (const int error = WriteAll(fd.get(), bytes, 0)) fail(error);
  if (::fsync(fd.get()) != 0) fail(errno);
  // Renaming keeps the inode, size and modification time: this is the stamp of the file.
  struct stat written {};
  if (stamp && ::fstat(fd.get(), &written) == 0) *stamp = FileStampOf(written);
  if (::close(fd.release()) != 0) fail(errno);
  if (::rename(temp.constData(), target.constData()) != 0) fail(errno);
  TFd dirFd(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());
}
