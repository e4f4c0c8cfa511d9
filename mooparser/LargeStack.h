// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace mooparser {

// The stack the parser and the formatter run on. The deepest program the server
// takes nests some 10,000 levels, and each level costs the recursive parser a few
// hundred bytes of stack (more in a sanitizer build): far more than a main
// thread's 1 MiB on Windows. The space is only reserved; pages are used as the
// recursion reaches them.
inline constexpr std::size_t kLargeStackBytes = sizeof(void*) == 8 ? 256u << 20 : 64u << 20;

// Runs WORK to its end on a thread with a stack of kLargeStackBytes and returns
// when it has, passing on what it throws. On such a thread already, WORK runs
// at once; when no thread can be started, WORK runs on the caller's stack.
void RunOnLargeStack(const std::function<void()>& work);

namespace detail {
// What the thread does, and how each system starts one with a large stack and waits
// for it: false when none could be started.
struct LargeStackJob {
  const std::function<void()>* work;
  std::exception_ptr error;
};
void RunLargeStackJob(LargeStackJob& job);
bool RunOnThreadWithLargeStack(LargeStackJob& job);
}  // namespace detail

}  // namespace mooparser
