// StateEnd: the end of a decision state's run, run once: when the run asks for it, or when the run's
// routine goes before that (the battle ended it), so the state is left tidy however its run ends.
#pragma once

#include <functional>
#include <utility>

namespace Kestrava {

class StateEnd {
public:
    explicit StateEnd(std::function<void()> end) : end_(std::move(end)) {}
    ~StateEnd() { Run(); }
    StateEnd(const StateEnd&) = delete;
    StateEnd& operator=(const StateEnd&) = delete;
    void Run() {
        if (auto end = std::move(end_)) {
            end_ = nullptr;
            end();
        }
    }

private:
    std::function<void()> end_;
};

}  // namespace Kestrava
