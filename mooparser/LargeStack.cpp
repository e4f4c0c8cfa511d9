// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

namespace mooparser {

namespace {
// Never cleared: the thread that sets it ends with its one job.
thread_local bool onLargeStack = false;
}  // namespace

void detail::RunLargeStackJob(LargeStackJob& job) {
  onLargeStack = true;
  try {
    (*job.work)();
  } catch (...) {
    // An exception leaving the thread's entry function would end the program; RunOnLargeStack
    // rethrows it on the caller's thread.
    job.error = std::current_exception();
  }
}

void RunOnLargeStack(const std::function<void()>& work) {
  detail::LargeStackJob job{&work, nullptr};
  if (onLargeStack || !detail::RunOnThreadWithLargeStack(job)) {
    work();
    return;
  }
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace mooparser
