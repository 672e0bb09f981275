// A few worker threads for file and request work that must not hold up a frame. Work is handed in from the
// main thread, and the main thread polls the handle (or a routine waits on it); nothing calls back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

enum class WorkStatus { Queued, Running, Done, Failed, Cancelled };

// The main thread's view of one piece of work. A default handle reads finished (like a null WaitHandle).
class WorkItem {
public:
    WorkItem() = default;

    WorkStatus status() const;
    // Done, failed or cancelled: the work will not run (any more).
    bool finished() const;
    bool succeeded() const { return status() == WorkStatus::Done; }
    // Why it failed (the exception's message) or was cancelled; empty otherwise.
    std::string error() const;
    // A routine can yield this to wait for the work.
    WaitHandle wait() const;
    // Work that has not started will not; running work runs to its end.
    void Cancel() const;

    // Shared by the handle and the worker that runs the work.
    struct State;

protected:
    friend class ThreadPool;
    explicit WorkItem(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Work with a result, read on the main thread once it succeeded.
template <class T>
class WorkResult : public WorkItem {
public:
    WorkResult() = default;
    // The value once the work succeeded; null before and after a failure.
    const T* result() const { return succeeded() ? &**result_ : nullptr; }
    T* result() { return succeeded() ? &**result_ : nullptr; }

private:
    friend class ThreadPool;
    WorkResult(std::shared_ptr<State> state, std::shared_ptr<std::optional<T>> result)
        : WorkItem(std::move(state)), result_(std::move(result)) {}
    std::shared_ptr<std::optional<T>> result_ = std::make_shared<std::optional<T>>();
};

struct WorkItem::State {
    std::atomic<WorkStatus> status{WorkStatus::Queued};
    mutable std::mutex mutex;  // guards error
    std::string error;
};

class ThreadPool {
public:
    explicit ThreadPool(unsigned workers);
    // Lets running work finish; queued work is cancelled (its handles read Cancelled).
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The program's pool: one worker per spare processor, from 1 to 4.
    static ThreadPool& shared();

    // Queues the work. An exception it throws marks it Failed with the message, and is logged; it never
    // ends the program.
    WorkItem Run(std::function<void()> work);

    // Queues work that computes a value; the value is read from the handle on the main thread.
    template <class F, class T = std::invoke_result_t<F&>>
    WorkResult<T> Compute(F work) {
        auto result = std::make_shared<std::optional<T>>();
        WorkItem item = Run([result, work = std::move(work)]() mutable { result->emplace(work()); });
        return WorkResult<T>(item.state_, result);
    }

    unsigned workerCount() const { return static_cast<unsigned>(threads_.size()); }
    std::size_t queuedCount() const;

private:
    struct Task {
        std::shared_ptr<WorkItem::State> state;
        std::function<void()> work;
    };
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
