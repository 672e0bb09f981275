// The thread pool: results read on the main thread, failures reported instead of ending the program,
// cancellation of work that has not started.
#include "engine/platform/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/engine/platform/platform_fixture.h"

namespace {

using engine::ThreadPool;
using engine::WorkStatus;

// Polls as the main loop would, a frame at a time, for at most ten seconds.
template <class Handle>
bool WaitFor(const Handle& handle) {
    for (int frame = 0; frame < 10000 && !handle.finished(); ++frame)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return handle.finished();
}

// Holds a worker until the test lets it go.
struct Gate {
    std::atomic<bool> open{false};
    void Wait() const {
        for (int i = 0; i < 10000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(ThreadPoolTest, ComputedValuesAreReadOnceTheWorkSucceeded) {
    ThreadPool pool(2);
    EXPECT_EQ(pool.workerCount(), 2u);
    auto sum = pool.Compute([] {
        long total = 0;
        for (int i = 1; i <= 1000; ++i) total += i;
        return total;
    });
    ASSERT_TRUE(WaitFor(sum));
    EXPECT_TRUE(sum.succeeded());
    ASSERT_NE(sum.result(), nullptr);
    EXPECT_EQ(*sum.result(), 500500);
    EXPECT_TRUE(sum.error().empty());
}

TEST(ThreadPoolTest, AThrowingItemFailsWithItsMessageAndTheOthersGoOn) {
    platformtest::LogCapture log;
    ThreadPool pool(1);
    auto bad = pool.Compute([]() -> int { throw std::runtime_error("disk full"); });
    auto good = pool.Compute([] { return 42; });
    ASSERT_TRUE(WaitFor(bad));
    ASSERT_TRUE(WaitFor(good));
    EXPECT_EQ(bad.status(), WorkStatus::Failed);
    EXPECT_EQ(bad.error(), "disk full");
    EXPECT_EQ(bad.result(), nullptr);
    EXPECT_EQ(*good.result(), 42);
    EXPECT_TRUE(log.Has("background work failed: disk full"));
}

TEST(ThreadPoolTest, QueuedWorkCanBeCancelledAndRunningWorkEnds) {
    ThreadPool pool(1);
    Gate gate;
    std::atomic<int> ran{0};
    auto blocker = pool.Run([&] {
        gate.Wait();
        ++ran;
    });
    auto queued = pool.Run([&] { ++ran; });
    while (blocker.status() == WorkStatus::Queued) std::this_thread::yield();
    queued.Cancel();
    blocker.Cancel();  // already running: it runs to its end
    gate.open = true;
    ASSERT_TRUE(WaitFor(blocker));
    ASSERT_TRUE(WaitFor(queued));
    EXPECT_EQ(blocker.status(), WorkStatus::Done);
    EXPECT_EQ(queued.status(), WorkStatus::Cancelled);
    EXPECT_EQ(ran.load(), 1);
}

TEST(ThreadPoolTest, StoppingThePoolCancelsWhatHasNotStarted) {
    Gate gate;
    auto pool = std::make_unique<ThreadPool>(1);
    engine::WorkItem running = pool->Run([&] { gate.Wait(); });
    engine::WorkItem waiting = pool->Run([] {});
    while (running.status() == WorkStatus::Queued) std::this_thread::yield();
    // Lets the running item end only once the stopping pool has dropped the waiting one.
    std::thread opener([&gate, watched = waiting] {
        for (int i = 0; i < 10000 && watched.status() != WorkStatus::Cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gate.open = true;
    });
    pool.reset();
    opener.join();
    EXPECT_EQ(running.status(), WorkStatus::Done);
    EXPECT_EQ(waiting.status(), WorkStatus::Cancelled);
    EXPECT_EQ(waiting.error(), "the thread pool stopped");
}

TEST(ThreadPoolTest, TheWaitHandleFinishesWithTheWork) {
    ThreadPool pool(1);
    Gate gate;
    auto item = pool.Run([&] { gate.Wait(); });
    engine::WaitHandle wait = item.wait();
    EXPECT_FALSE(wait.finished());
    gate.open = true;
    ASSERT_TRUE(WaitFor(item));
    EXPECT_TRUE(wait.finished());
    EXPECT_TRUE(engine::WorkItem().finished());  // like a null wait handle
    EXPECT_GE(ThreadPool::shared().workerCount(), 1u);
    EXPECT_LE(ThreadPool::shared().workerCount(), 4u);
}

}  // namespace
