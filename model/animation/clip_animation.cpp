// Key-frame clips as animations.
#include "model/animation/clip_animation.h"

#include <any>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/animation_clip.h"
#include "engine/graphics/clip_players.h"

namespace Kestrava {
namespace {

// Plays an object's key-frame clip for a sequence and turns the clip's messages into state that
// can be polled. Play places the object, starts the clip and starts the watch routine; the clip's
// events then reach Event and Finished as messages, directly or through the helper. Names are
// stored with the frame they were raised in, so currentEvent and CollectEvents give them in that
// frame only. The finished flag is set by the clip's own report or by the watch, and nothing here
// clears it.
std::int64_t Frame() { return engine::Engine::current().time().frameCount; }
using engine::GameTime;

// An argument that holds anything but a std::string, even a const char*, gives an empty name,
// which Event takes as a clear. The view points into the argument, so it must be used before the
// message call returns.
std::string_view NameOf(const std::any& argument) {
    if (const auto* s = std::any_cast<std::string>(&argument)) return *s;
    return {};
}

}  // namespace

bool HostBuiltinAnimation::ClipReportsEnd(const engine::AnimationClip& clip) {
    for (const engine::AnimationClip::Event& e : clip.events())
        if (e.function == FinishedMessage || e.function == HostBuiltinAnimationHelper::ReportFinishedMessage)
            return true;
    return false;
}

HostBuiltinAnimation::HostBuiltinAnimation() {
    OnMessage(std::string(EventMessage), [this](const std::any& argument) { Event(NameOf(argument)); });
    OnMessage(std::string(FinishedMessage), [this](const std::any&) { Finished(); });
    RegisterRoutine(WatchRoutine, [this] { return WatchClip(); });
}

void HostBuiltinAnimation::Fields(engine::FieldSet& f) {
    f("animation", animation)("destroyOnStop", destroyOnStop)("moveToTarget", moveToTarget);
    f("moveLocation", moveLocation)("moveOffset", moveOffset);
}

// Names are not removed when their frame ends, so the frame number decides: names raised in frame
// 120 are still stored in frame 121 but no longer count. The empty test keeps back() valid in
// currentEvent.
bool HostBuiltinAnimation::EventsAreCurrent() const { return eventFrame_ == Frame() && !events_.empty(); }

const std::string* HostBuiltinAnimation::currentEvent() { return EventsAreCurrent() ? &events_.back() : nullptr; }

void HostBuiltinAnimation::CollectEvents(std::vector<std::string>& events) {
    if (EventsAreCurrent()) events.insert(events.end(), events_.begin(), events_.end());
}

void HostBuiltinAnimation::Event(std::string_view name) {
    const std::int64_t frame = Frame();
    // The first report of a later frame drops the old names, while reports within one frame add
    // up: after "hit" and "apply", currentEvent gives "apply" and CollectEvents gives both in
    // order.
    if (eventFrame_ != frame) events_.clear();
    eventFrame_ = frame;
    // An empty name clears what this frame reported.
    if (name.empty()) events_.clear();
    else events_.emplace_back(name);
}

void HostBuiltinAnimation::Finished() {
    if (isFinished_) return;
    // The watch ends at its next step by itself (this may be called from inside it).
    isFinished_ = true;
    // The object outlives this frame, so its finished state and the names just raised can still be
    // read.
    if (destroyOnStop) StartRoutine(DestroyNextFrame(), "DestroyNextFrame");
}

void HostBuiltinAnimation::Play() {
    if (moveToTarget)
        if (const FieldTile* tile = target.get())
            AnimationPlacement::PlaceOnTile(*object(), *tile, moveLocation, moveOffset);
    if (engine::Animation* a = animation.get()) a->Play();
    if (!isFinished_) StartRoutine(WatchRoutine);
}

void HostBuiltinAnimation::Stop() {
    StopRoutine(WatchRoutine);
    if (engine::Animation* a = animation.get()) a->Stop();
}

void HostBuiltinAnimation::ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) {
    StopRoutine(WatchRoutine);
    // Unlike Finished, this destroys without waiting a frame, as the sequence has let the
    // animation go.
    if (destroyOnStop) engine::Destroy(object());
}

engine::Routine HostBuiltinAnimation::WatchClip() {
    const engine::Animation* a = animation.get();
    const engine::AnimationClip* clip = a ? a->clip() : nullptr;
    if (!clip) {
        engine::Log::Warning(object()->name() + ": no clip to play; the animation ends at once");
        Finished();
        co_return;
    }
    const bool loops = clip->loop();
    const double started = GameTime();
    while (!isFinished_) {
        co_yield engine::NextFrame{};
        // The clip may have reported its end during the wait; leaving here avoids a false warning.
        if (isFinished_) break;
        a = animation.get();
        // The component is fetched anew after each yield because it may be gone by then, which
        // counts as a stopped clip unless the clip loops. A looping clip is left to its own report
        // or the timeout, and the timeout also bounds a long clip that does not loop.
        if (!loops && (!a || !a->isPlaying())) {
            engine::Log::Warning(object()->name() + ": its clip ended without reporting its end; the animation ends");
            Finished();
        } else if (GameTime() - started >= ClipTimeout) {
            engine::Log::Warning(object()->name() + ": its clip has run " +
                                 std::to_string(static_cast<int>(ClipTimeout)) +
                                 " s without reporting its end; the animation ends");
            Finished();
        }
    }
}

engine::Routine HostBuiltinAnimation::DestroyNextFrame() {
    co_yield engine::NextFrame{};
    engine::Destroy(object());
}

HostBuiltinAnimationHelper::HostBuiltinAnimationHelper() {
    OnMessage(std::string(ReportEventMessage), [this](const std::any& argument) { ReportEvent(NameOf(argument)); });
    OnMessage(std::string(ReportFinishedMessage), [this](const std::any&) { ReportFinished(); });
}

void HostBuiltinAnimationHelper::ReportEvent(std::string_view name) {
    if (HostBuiltinAnimation* a = animation.get()) a->Event(name);
}

void HostBuiltinAnimationHelper::ReportFinished() {
    if (HostBuiltinAnimation* a = animation.get()) a->Finished();
}

}  // namespace Kestrava
