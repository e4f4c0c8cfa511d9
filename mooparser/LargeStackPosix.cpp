// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

#include <pthread.h>

namespace mooparser::detail {

namespace {

void* runJob(void* job) {
  RunLargeStackJob(*static_cast<LargeStackJob*>(job));
  return nullptr;
}

}  // namespace

bool RunOnThreadWithLargeStack(LargeStackJob& job) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  // When the stack size is refused, && skips pthread_create, and RunOnLargeStack runs the work
  // itself.
  const bool started = pthread_attr_setstacksize(&attributes, kLargeStackBytes) == 0 &&
                       pthread_create(&thread, &attributes, runJob, &job) == 0;
  pthread_attr_destroy(&attributes);
  // The job lives on the caller's stack, so returning before the thread ends would leave it a
  // dangling reference.
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace mooparser::detail
