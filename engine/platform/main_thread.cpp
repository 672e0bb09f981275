// The queue of work for the main thread.
#include "engine/platform/main_thread.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Keeps one process-wide list of callbacks behind a mutex; threads append to it and a run takes
// the whole list in one swap. Callbacks run with the lock released, so one may post again without
// deadlock, and its work lands in the emptied list for the next run.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

Queue& queueState() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    // Calling an empty std::function throws, so it is never queued.
    if (!work) return;
    std::lock_guard lock(queueState().mutex);
    queueState().work.push_back(std::move(work));
}

std::size_t MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueState().mutex);
        batch.swap(queueState().work);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) { Log::Exception(e); }
    }
    return batch.size();
}

std::size_t MainThread::pendingCount() {
    std::lock_guard lock(queueState().mutex);
    return queueState().work.size();
}

void MainThread::Clear() {
    // Declared before the lock so that it is destroyed after the unlock: destructors of captured
    // objects may then use the queue.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(queueState().mutex);
    dropped.swap(queueState().work);
}

}  // namespace engine
