// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the Windows sources only: waiting out another program's short hold on a file.

#include <windows.h>

namespace HeldFile {

// The errors of a file that another program holds open without delete sharing.
inline bool Held(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Virus scanners, indexers and programs that open files without delete sharing hold a file
// for a moment; renaming or removing it fails meanwhile. Such a hold often ends soon: the
// attempt (true when it succeeds, else false with GetLastError set) is made again for a
// while (`tries` times 25 ms) before it counts as failed.
template <typename TAttempt>
bool Retried(TAttempt attempt, int tries = 40) {
  for (int n = 1;; ++n) {
    if (attempt()) return true;
    if (!Held(GetLastError()) || n == tries) return false;
    Sleep(25);
  }
}

}  // namespace HeldFile
