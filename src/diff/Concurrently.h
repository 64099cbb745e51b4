#pragma once

#include <thread>

// Runs `first` on a thread of its own and `second` on the calling thread, and returns when both
// are done; with `parallel` false, runs them one after the other. For two independent halves of
// a large job, such as the two sides of a comparison: a thread costs tens of microseconds, so
// callers ask for it only when each half takes far longer.
template <typename First, typename Second>
void runConcurrently(bool parallel, First&& first, Second&& second)
{
    if (!parallel) {
        first();
        second();
        return;
    }
    std::thread thread(std::forward<First>(first));
    second();
    thread.join();
}
