// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "WriteAll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

// Replaces a file's content by filling a temporary file and renaming it over the target, so the
// name leads to either the old content or the complete new one. Write passes each part to
// WriteAll, which turns the shared loop's outcome into a TError. The order matters: mode, content,
// fsync, close, rename, then a sync of the folder.
TError WriteAll(qintptr file, const QByteArray& bytes, const TWriteFunction& write) {
  const int fd = int(file);
  const auto writeSome = [fd, &write](const char* p, size_t n) -> long {
    return write ? write(fd, p, long(n)) : long(::write(fd, p, n));
  };
  switch (::WriteAll(bytes.constData(), size_t(bytes.size()), writeSome,
                     [] { return errno == EINTR; })) {
    case TWriteAllResult::Written: return {};
    case TWriteAllResult::Failed: return {0, errno};
    case TWriteAllResult::NoProgress: return {0, ENOSPC};
  }
  return {0, EIO};
}

TResult Write(const TRequest& request) {
  const QByteArray target = QFile::encodeName(request.File);
  // rename cannot cross file systems, so the prefix has to lie on the target's.
  QByteArray temp = QFile::encodeName(request.TempPrefix) + "XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {{0, errno}, false, {}};
  // Takes the error by value, since close and unlink may overwrite errno.
  auto fail = [&](int error) -> TResult {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.constData());
    return {{0, error}, true, {}};
  };
  if (request.Access == TAccess::UserAlone) {
    if (::fchmod(fd, 0600) != 0) return fail(errno);
  } else if (struct stat st{}; ::stat(target.constData(), &st) == 0) {
    if (::fchmod(fd, st.st_mode & 07777) != 0) return fail(errno);
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      [[maybe_unused]] int ignored = ::fchown(fd, st.st_uid, st.st_gid);
    }
  } else {
    // umask can be read only by setting it, hence the second call. A mask of 022 gives 0666 & ~022
    // = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) return fail(errno);
  }
  for (const QByteArray& part : request.Parts) {
    if (const TError error = WriteAll(fd, part, request.Write)) return fail(error.Errno);
  }
  // Safe from a power cut once it has the name: on disk first.
  if (::fsync(fd) != 0) return fail(errno);
  if (request.OnDisk) request.OnDisk(fd);
  const int closed = ::close(fd);
  // Keeps fail from closing the descriptor a second time.
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temp.constData(), target.constData()) != 0) return fail(errno);
  const QByteArray dir = QFile::encodeName(QFileInfo(request.File).absolutePath());
  const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so a folder that cannot be opened does not fail the write.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {{}, true, {}};
}

bool MakePrivateFolder(const QString& folder) {
  // Parents get the usual mode; the folder itself is private to the user.
  const QFileInfo info(folder);
  if (!QDir().mkpath(info.absolutePath())) return false;
  const QByteArray name = QFile::encodeName(folder);
  // An existing folder is accepted; the chmod below then resets its mode.
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
  return ::chmod(name.constData(), 0700) == 0;
}

}  // namespace AtomicFile
