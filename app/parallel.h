#pragma once

// Independent pieces of one step (a picture each, say) run side by side on threads of the call's own, every one
// of which has ended when the call returns: nothing outlives the step, and the hand-over of each piece's data is
// the thread's start and join.

#include <QThread>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel
{

// Runs work(i) once for every i in [0, count), on the calling thread and at most idealThreadCount - 1 others.
// The pieces must not touch each other's data. Without threads to spare the calling thread does all.
template <typename Work> void forEach(size_t count, const Work &work)
{
    if (count == 0)
        return;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    const size_t helpers = std::min(count, size_t(std::max(1, QThread::idealThreadCount()))) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error &) {
            break;
        }
    }
    worker();
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace parallel
