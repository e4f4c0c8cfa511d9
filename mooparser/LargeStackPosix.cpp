// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeStack.h"

#include <exception>
#include <pthread.h>

namespace mooparser {

namespace {

void* runJob(void* job)
{
    detail::RunLargeStackJob(*static_cast<detail::LargeStackJob*>(job));
    return nullptr;
}

} // namespace

void RunOnLargeStack(const std::function<void()>& work)
{
    if (detail::OnLargeStack()) {
        work();
        return;
    }
    detail::LargeStackJob job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, kLargeStackBytes) == 0 &&
                  pthread_create(&thread, &attributes, runJob, &job) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        work();
        return;
    }
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}

} // namespace mooparser
