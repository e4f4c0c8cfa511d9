// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing all of a buffer through a call that may write only part of it (write(2),
// WriteFile): one loop for the document, the recovery copies and the validator helpers'
// pipe. Plain C++, so that the helper without Qt uses it too.

#include <cstddef>

enum class TWriteAllResult {
  Written,    // every byte
  Failed,     // the call failed; its reason is where the system left it (errno, ...)
  NoProgress  // the call wrote nothing and reported no failure (a full disk, a pipe that
              // takes nothing): trying again could go on for ever
};

// writeSome(data, size) writes some of the size bytes at data and returns how many, or a
// negative number for a failure. A failure for which interrupted() is true (EINTR) is
// tried again.
template <class WriteSome, class Interrupted>
TWriteAllResult WriteAll(const char* data, std::size_t size, WriteSome&& writeSome,
                         Interrupted&& interrupted) {
  while (size > 0) {
    const long long n = static_cast<long long>(writeSome(data, size));
    if (n < 0) {
      if (interrupted()) continue;
      return TWriteAllResult::Failed;
    }
    if (n == 0) return TWriteAllResult::NoProgress;
    // A call that claims more than it was given is taken at its word for the bytes it had.
    const std::size_t written =
        static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size;
    data += written;
    size -= written;
  }
  return TWriteAllResult::Written;
}
