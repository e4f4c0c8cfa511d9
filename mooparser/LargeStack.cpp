// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

#include <exception>

namespace mooparser::detail {

namespace {
thread_local bool onLargeStack = false;
} // namespace

bool OnLargeStack() { return onLargeStack; }

void RunLargeStackJob(LargeStackJob& job)
{
    onLargeStack = true;
    try {
        (*job.work)();
    } catch (...) {
        job.error = std::current_exception();
    }
}

} // namespace mooparser::detail
