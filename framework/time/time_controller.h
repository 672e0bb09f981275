// Game time that can be paused and scaled: one TimeController per time group, its effects, and the waits and
// value animations that run in its time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace VoTech {

// The controller indices everyone uses.
struct TimeGroup {
    static constexpr int Master = 0;  // the default controller
    static constexpr int Gui = 1;     // user interface
    static constexpr int Game = 2;    // battle and world
};

// One multiplier on a controller's scale, held by whoever added it: 0 pauses, 1 does nothing.
class TimeControllerEffect {
public:
    float TimeScale = 1;
};

// Shared: a controller lives while its manager or any animation, routine or component holds it. Once its
// manager has ended it is no longer computed, and dt and total keep their last values.
class TimeController : public std::enable_shared_from_this<TimeController> {
public:
    // This frame's effective values, written only by Compute.
    bool IsPaused() const { return isPaused_; }
    float TimeScale() const { return timeScale_; }
    // This frame's scaled delta time in seconds (0 while paused) and the sum of every dt so far.
    float dt() const { return dt_; }
    float total() const { return total_; }

    // The controller's own settings.
    bool localIsPaused() const { return localIsPaused_; }
    void SetLocalIsPaused(bool paused) { localIsPaused_ = paused; }
    float localTimeScale() const { return localTimeScale_; }
    void SetLocalTimeScale(float scale) { localTimeScale_ = scale; }

    // A controller whose pause and scale this one inherits; may be absent.
    const std::shared_ptr<TimeController>& parent() const { return parent_; }
    void SetParent(std::shared_ptr<TimeController> parent) { parent_ = std::move(parent); }

    // A new effect of scale 1 (a spare one when there is one), applied after the ones added before.
    std::shared_ptr<TimeControllerEffect> AddEffect();
    // Takes the effect off and keeps it as a spare; nothing when it is not one of this controller's.
    void RemoveEffect(const std::shared_ptr<TimeControllerEffect>& effect);
    std::size_t effectCount() const { return effects_.size(); }

    // A routine that waits `time` seconds of this controller's time, standing still while it is paused. Its
    // first step only waits a frame; it ends at the first later step at which the time has run out.
    engine::Routine WaitFor(float time);
    // Calls animation(from) now, then returns a routine that moves the value to `to` over `time` seconds of
    // this controller's time, calling animation with each step's value and with `to` at the end. A time of 0
    // or less ends at its second step.
    engine::Routine Animate(float from, float to, float time, std::function<void(float)> animation);

    // Computes this frame's pause, scale, dt and total, once per frame: the parent is computed first when it
    // has not been in this frame, also when it belongs to no manager, so it never keeps a stale scale.
    void Compute(std::int64_t frame, float deltaTime);
    // Computed in that frame already.
    bool processed(std::int64_t frame) const { return processedFrame_ == frame; }

private:
    bool localIsPaused_ = false;
    float localTimeScale_ = 1;
    bool isPaused_ = false;
    float timeScale_ = 1;
    float dt_ = 0;
    float total_ = 0;
    std::shared_ptr<TimeController> parent_;
    std::vector<std::shared_ptr<TimeControllerEffect>> effects_;
    std::int64_t processedFrame_ = -1;
};

}  // namespace VoTech
