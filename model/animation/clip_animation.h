// HostBuiltinAnimation: plays the default clip of a key-frame animation component, placed at the target
// tile when asked to. The clip's events call "Event" with a name, which the sequence hears in the frame it
// is raised (once, however long the name would otherwise stand), and "Finished" at the clip's end. Clips
// whose events sit on another object report through a HostBuiltinAnimationHelper there ("ReportEvent",
// "ReportFinished"). A clip that ends, or keeps looping for `ClipTimeout` seconds, without reporting its end
// finishes the animation with a logged warning, so that a battle step never waits for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_placement.h"

namespace engine {
class Animation;
class AnimationClip;
}  // namespace engine

namespace Kestrava {

class HostBuiltinAnimation final : public AnimationBase {
public:
    static constexpr std::string_view EventMessage = "Event";
    static constexpr std::string_view FinishedMessage = "Finished";
    static constexpr const char* WatchRoutine = "WatchClip";
    // Seconds of game time a looping clip may run without reporting its end.
    static constexpr float ClipTimeout = 10;

    // True when one of the clip's events reports its end (a "Finished" or "ReportFinished" call).
    static bool ClipReportsEnd(const engine::AnimationClip& clip);

    HostBuiltinAnimation();
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return isFinished_; }
    // The last name reported in this frame; none in later frames.
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    // Places the object, plays the clip and watches for its end. Each live copy plays once: a finished
    // one stays finished.
    void Play() override;
    void Stop() override;
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override;

    // Called by the clip's events.
    void Event(std::string_view name);
    void Finished();

    engine::Ref<engine::Animation> animation;
    bool destroyOnStop = false;
    bool moveToTarget = false;
    CreatureStackAnimationLocation moveLocation = CreatureStackAnimationLocation::Bottom;
    engine::Vec3 moveOffset{0, 0, 0};

private:
    engine::Routine WatchClip();
    engine::Routine DestroyNextFrame();
    bool EventsAreCurrent() const;

    bool isFinished_ = false;
    std::vector<std::string> events_;  // the names reported in the frame eventFrame_
    std::int64_t eventFrame_ = -1;
};

class HostBuiltinAnimationHelper final : public engine::Component {
public:
    static constexpr std::string_view ReportEventMessage = "ReportEvent";
    static constexpr std::string_view ReportFinishedMessage = "ReportFinished";

    HostBuiltinAnimationHelper();
    void Fields(engine::FieldSet& f) override { f("animation", animation); }

    void ReportEvent(std::string_view name);
    void ReportFinished();

    engine::Ref<HostBuiltinAnimation> animation;
};

}  // namespace Kestrava
