// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

#include <exception>
#include <windows.h>

namespace mooparser {

namespace {

DWORD WINAPI runJob(LPVOID job)
{
    detail::RunLargeStackJob(*static_cast<detail::LargeStackJob*>(job));
    return 0;
}

} // namespace

void RunOnLargeStack(const std::function<void()>& work)
{
    if (detail::OnLargeStack()) {
        work();
        return;
    }
    detail::LargeStackJob job{&work, nullptr};
    // Reserved, not committed: the pages come as the recursion reaches them.
    HANDLE thread = CreateThread(nullptr, kLargeStackBytes, runJob, &job,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        work();
        return;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (job.error)
        std::rethrow_exception(job.error);
}

} // namespace mooparser
