// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

#include <windows.h>

namespace mooparser::detail {

namespace {

DWORD WINAPI runJob(LPVOID job) {
  RunLargeStackJob(*static_cast<LargeStackJob*>(job));
  return 0;
}

}  // namespace

bool RunOnThreadWithLargeStack(LargeStackJob& job) {
  // Reserved, not committed: the pages come as the recursion reaches them.
  HANDLE thread = CreateThread(nullptr, kLargeStackBytes, runJob, &job,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}

}  // namespace mooparser::detail
