// The worker threads and the states their handles read.
#include "engine/platform/thread_pool.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Runs queued callables on worker threads and reports each one's progress through a State shared
// by task and handle. Run queues a task and wakes a worker, which claims it by switching its
// status from Queued to Running; Cancel and the pool's destructor try to switch the same Queued to
// Cancelled, and the atomic exchange lets just one of them win. The status is read without a lock,
// while the error text has its own mutex.
void SetError(WorkItem::State& state, std::string error) {
    std::lock_guard lock(state.mutex);
    state.error = std::move(error);
}

struct WorkWaitState final : WaitHandle::State {
    // Shared ownership lets a routine go on waiting after the WorkItem it came from is gone.
    std::shared_ptr<const WorkItem::State> work;
    explicit WorkWaitState(std::shared_ptr<const WorkItem::State> w) : work(std::move(w)) {}
    bool finished() const override {
        auto s = work->status.load(std::memory_order_acquire);
        return s == WorkStatus::Done || s == WorkStatus::Failed || s == WorkStatus::Cancelled;
    }
};

}  // namespace

WorkStatus WorkItem::status() const {
    // The acquire pairs with the release store at the end of WorkerLoop: whoever reads Done can
    // also read the result the worker wrote.
    return state_ ? state_->status.load(std::memory_order_acquire) : WorkStatus::Done;
}

bool WorkItem::finished() const {
    auto s = status();
    return s == WorkStatus::Done || s == WorkStatus::Failed || s == WorkStatus::Cancelled;
}

std::string WorkItem::error() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

WaitHandle WorkItem::wait() const {
    if (!state_) return {};
    return WaitHandle(std::make_shared<WorkWaitState>(state_));
}

void WorkItem::Cancel() const {
    if (!state_) return;
    // The exchange fails for work that is running or has ended, and then neither status nor error
    // is touched.
    auto expected = WorkStatus::Queued;
    if (state_->status.compare_exchange_strong(expected, WorkStatus::Cancelled, std::memory_order_acq_rel))
        SetError(*state_, "cancelled");
}

ThreadPool::ThreadPool(unsigned workers) {
    // With no workers, queued tasks would never run, so 0 becomes 1.
    workers = std::max(1u, workers);
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    // Declared outside the lock's scope so that the tasks, and whatever they captured, are
    // destroyed after mutex_ is released.
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    // Every sleeping worker has to wake and see stopping_, or the join below would wait forever.
    wake_.notify_all();
    // Marked before the join, so the handles say so while running work still ends.
    for (auto& task : dropped) {
        auto expected = WorkStatus::Queued;
        if (task.state->status.compare_exchange_strong(expected, WorkStatus::Cancelled))
            SetError(*task.state, "the thread pool stopped");
    }
    for (auto& t : threads_) t.join();
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool([] {
        unsigned cores = std::thread::hardware_concurrency();
        // The processor count may be reported as 0, which gives 1 worker; 2 processors give 1, 4
        // give 3 and 16 give 4.
        return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
    }());
    return pool;
}

WorkItem ThreadPool::Run(std::function<void()> work) {
    auto state = std::make_shared<WorkItem::State>();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            // No other thread has this state yet, so the error is written without its mutex.
            state->status = WorkStatus::Cancelled;
            state->error = "the thread pool stopped";
            return WorkItem(state);
        }
        queue_.push_back({state, std::move(work)});
    }
    wake_.notify_one();
    return WorkItem(state);
}

std::size_t ThreadPool::queuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and work queued before this thread began to
            // wait.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        auto expected = WorkStatus::Queued;
        if (!task.state->status.compare_exchange_strong(expected, WorkStatus::Running, std::memory_order_acq_rel))
            continue;  // cancelled while queued
        WorkStatus end = WorkStatus::Done;
        // An exception that left the thread function would end the program, so both handlers turn
        // it into a status.
        try {
            task.work();
        } catch (const std::exception& e) {
            // Set before the final status is stored, so a handle that reads Failed finds the
            // message.
            SetError(*task.state, e.what());
            Log::Error(std::string("background work failed: ") + e.what());
            end = WorkStatus::Failed;
        } catch (...) {
            SetError(*task.state, "unknown error");
            Log::Error("background work failed with an unknown error");
            end = WorkStatus::Failed;
        }
        // Drop the work (and what it captured) before the main thread can see it finished.
        task.work = nullptr;
        task.state->status.store(end, std::memory_order_release);
    }
}

}  // namespace engine
