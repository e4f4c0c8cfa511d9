// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildTie.h"

#include <windows.h>

namespace {

// One job for the whole run; its handle is never closed, so it lives exactly as long as
// this process.
HANDLE EditorJob() {
  static const HANDLE job = [] {
    HANDLE h = CreateJobObjectW(nullptr, nullptr);
    if (!h) return HANDLE(nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(h, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      CloseHandle(h);
      return HANDLE(nullptr);
    }
    return h;
  }();
  return job;
}

}  // namespace

void TieChildToThisProcess(qint64 pid) {
  const HANDLE job = EditorJob();
  if (!job || pid <= 0) return;
  HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid));
  if (!child) return;
  AssignProcessToJobObject(job, child);
  CloseHandle(child);
}
