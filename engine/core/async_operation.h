// The progress of an asynchronous operation (a scene read over several frames), polled by its caller.
#pragma once

#include <memory>

namespace engine {

// Progress of an asynchronous operation, polled by its caller.
class AsyncOperation {
public:
    struct State {
        float progress = 0;
        bool done = false;
    };
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    float progress() const { return state_ ? state_->progress : 1.0f; }
    bool isDone() const { return !state_ || state_->done; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
