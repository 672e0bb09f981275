// Work handed to the main thread: platform answers (game-service callbacks, bridge messages) are posted here
// from any thread and run at the start of the next frame (the platform's input hook), never in between.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs, in order, what was posted before the call; work posted meanwhile waits for the next call. An
    // exception from one piece is logged and the others still run. Main thread only. The count run.
    static std::size_t RunPending();
    static std::size_t pendingCount();
    // Drops what is waiting (tests, shutdown).
    static void Clear();
};

}  // namespace engine
