// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostChannel.h"

#include "WriteAll.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

int gIn = -1;
int gOut = -1;

}  // namespace

bool OpenHostChannel() {
#ifdef __linux__
  // Never outlive the editor, not even when it is killed while a library hangs here.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // A closed pipe is reported by write(); the editor has gone and so do we.
  std::signal(SIGPIPE, SIG_IGN);

  gIn = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  gOut = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (gIn < 0 || gOut < 0) return false;
#ifdef F_SETPIPE_SZ
  // A long verb then crosses in one or two writes instead of many 64 KiB turns, each
  // of which waits for the other process to be scheduled. Best effort: the system may
  // allow less.
  ::fcntl(gIn, F_SETPIPE_SZ, 1 << 20);
#endif
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
    return false;
  ::close(null);

#ifdef M_TRIM_THRESHOLD
  // Every check allocates a few megabytes for a long verb and frees them again. Kept
  // for the next check, their pages need not be faulted in anew each time (which, on a
  // virtual machine, cost more than the check itself).
  ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  return true;
}

long ReadHostChannel(char* buffer, long size) {
  for (;;) {
    const ssize_t n = ::read(gIn, buffer, size_t(size));
    if (n < 0 && errno == EINTR) continue;
    return long(n);
  }
}

bool WriteHostChannel(const char* data, long size) {
  return WriteAll(
             data, size_t(size), [](const char* p, size_t n) { return ::write(gOut, p, n); },
             [] { return errno == EINTR; }) == TWriteAllResult::Written;
}
