// Held, pressed-this-frame and released-this-frame state of a fixed set of buttons (keys, pad buttons),
// built once a frame from the presses and releases reported since the frame before.
//
// A button changes at most once a frame: a press and its release that arrive within one frame read as down in
// that frame and as up in the next, so a quick tap is never lost.
#pragma once

#include <bitset>
#include <cstddef>
#include <deque>
#include <utility>

namespace engine {

template <std::size_t N>
class ButtonEdges {
public:
    void Press(std::size_t button) { Queue(button, true); }
    void Release(std::size_t button) { Queue(button, false); }
    // Releases everything that is held or about to be (the window lost the focus, the pad went away).
    void ReleaseAll() {
        std::bitset<N> release = held_;
        for (auto& [button, down] : queue_)
            if (down) release.set(button);
        for (std::size_t i = 0; i < N; ++i)
            if (release.test(i)) queue_.emplace_back(i, false);
    }

    // Applies what was reported since the last call.
    void Sync() {
        down_.reset();
        up_.reset();
        std::bitset<N> changed;
        std::deque<std::pair<std::size_t, bool>> later;
        for (auto& [button, press] : queue_) {
            if (changed.test(button)) {
                later.emplace_back(button, press);
                continue;
            }
            if (press && !held_.test(button)) {
                held_.set(button);
                down_.set(button);
                changed.set(button);
            } else if (!press && held_.test(button)) {
                held_.reset(button);
                up_.set(button);
                changed.set(button);
            }
        }
        queue_ = std::move(later);
    }

    bool held(std::size_t button) const { return button < N && held_.test(button); }
    bool down(std::size_t button) const { return button < N && down_.test(button); }
    bool up(std::size_t button) const { return button < N && up_.test(button); }
    bool anyDown() const { return down_.any(); }
    bool anyHeld() const { return held_.any(); }

private:
    void Queue(std::size_t button, bool press) {
        if (button < N) queue_.emplace_back(button, press);
    }

    std::bitset<N> held_, down_, up_;
    std::deque<std::pair<std::size_t, bool>> queue_;
};

}  // namespace engine
