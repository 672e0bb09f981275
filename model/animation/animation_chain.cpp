// The chain's members, clock, events and clean-up.
#include "model/animation/animation_chain.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/animation/animation_sequence.h"

namespace Kestrava {
namespace {

// How deeply chains may start one another within one step. A chain's start runs its first step at once, so
// a chain whose events start copies of chains that start it again would multiply within the frame without
// end; past the bound a chain finishes at once, logged.
constexpr int kMaxNestedStarts = 8;
// Counts the Play calls of chains that are on the call stack right now, not the chains still
// running: once a chain's Play has returned it no longer counts.
int nestedStarts = 0;

struct NestedStart {
    NestedStart() { ++nestedStarts; }
    ~NestedStart() { --nestedStarts; }
    NestedStart(const NestedStart&) = delete;
    NestedStart& operator=(const NestedStart&) = delete;
};

}  // namespace

AnimationChain::AnimationChain() {
    animations_.reserve(2);
    RegisterRoutine(RoutineName, [this] { return Process(); });
}

AnimationChain::~AnimationChain() { ReleaseInnerSequence(); }

void AnimationChain::Fields(engine::FieldSet& f) {
    f("startAnimations", startAnimations)("events", events)("timeEvents", timeEvents)("output", output);
    f("pauseOnEvent", pauseOnEvent)("destroyOnFinish", destroyOnFinish);
}

void AnimationChain::SetAnimationSequence(AnimationSequence* /*animationSequence*/) {
    // AnimationSequence::Monitor calls this before Play, and twice for a chain handed over twice.
    // Keeping the sequence already held leaves exactly one reference to give back.
    if (!animationSequence_) animationSequence_ = AnimationSequence::Acquire();
}

void AnimationChain::PlayMember(AnimationBase* member) {
    if (member == this) {
        engine::Log::Warning("animation chain " + object()->name() +
                             ": an event would restart the chain itself; it is ignored");
        return;
    }
    AnimationBase* instance = GetAnimation(member);
    if (!instance || !animationSequence_) return;
    animations_.emplace_back(instance);
    animationSequence_->Play(instance, owner, target);
}

void AnimationChain::Play() {
    if (nestedStarts >= kMaxNestedStarts) {
        engine::Log::Warning("animation chain " + (object() ? object()->name() : std::string()) + ": started inside " +
                             std::to_string(kMaxNestedStarts) + " chains that start one another; it finishes at once");
        hasCurrentEvent_ = false;
        isFinished_ = true;
        return;
    }
    const NestedStart nested;
    if (!animationSequence_) animationSequence_ = AnimationSequence::Acquire();
    bool played = false;
    for (const engine::Ref<AnimationBase>& pin : std::vector<engine::Ref<AnimationBase>>(startAnimations)) {
        if (!pin) continue;
        const std::size_t before = animations_.size();
        PlayMember(pin.get());
        played = played || animations_.size() != before;
    }
    if (played || !timeEvents.empty()) {
        // Must come before StartRoutine: the first step of Process runs within that call and may
        // already set this to true.
        isFinished_ = false;
        StopProcess();  // played again while it runs: one routine, started afresh
        StartRoutine(RoutineName);
    } else {
        hasCurrentEvent_ = false;
        isFinished_ = true;
    }
}

engine::Routine AnimationChain::Process() {
    isPlaying_ = true;
    float elapsed = 0;
    timeEventsLeft_.clear();
    if (!timeEvents.empty()) {
        timeEventsLeft_.reserve(timeEvents.size());
        timeEventsLeft_ = timeEvents;
        // Due entries are taken from the back. Times A 0.5, B 0.2, C 0.5 sort to A, C, B, so B
        // runs first and then C before A: equal times run in reverse of their listed order.
        std::stable_sort(
            timeEventsLeft_.begin(), timeEventsLeft_.end(),
            [](const AnimationChainTimeEvent& a, const AnimationChainTimeEvent& b) { return a.time > b.time; });
    }
    bool first = true;
    while (true) {
        // The first pass runs at 0, so a time event at 0 fires in the starting frame.
        if (!first) elapsed += engine::Engine::current().time().deltaTime;
        first = false;
        hasCurrentEvent_ = false;
        AnimationSequence* sequence = animationSequence_;
        if (sequence && sequence->ScanEvents()) {
            // Copied: a member started here may not change the list being walked.
            const std::vector<std::string> names = *sequence->currentEvents();
            for (const std::string& name : names) ProcessEvent(name);
        }
        while (!timeEventsLeft_.empty() && !(timeEventsLeft_.back().time > elapsed)) {
            // Copied because pop_back destroys the entry. One long frame can bring several: at
            // 0.5, entries for 0.1 and 0.4 both run, the earlier first.
            const std::string name = timeEventsLeft_.back().name;
            timeEventsLeft_.pop_back();
            if (!name.empty()) ProcessEvent(name);
        }
        sequence = animationSequence_;
        // The scan came first, so an event a member raises in its last frame is heard before
        // CheckFinished drops that member. Time events still to come keep the chain alive through
        // a gap with no members.
        if ((!sequence || sequence->CheckFinished()) && timeEventsLeft_.empty()) {
            isFinished_ = true;
            // Cleared before the extra frame below, so that StopProcess does nothing when the
            // outer sequence releases the finished chain; otherwise that release would stop the
            // routine and the object would not be destroyed.
            isPlaying_ = false;
            if (destroyOnFinish) {
                co_yield engine::NextFrame{};
                engine::Destroy(object());
            }
            co_return;
        }
        co_yield engine::NextFrame{};
    }
}

void AnimationChain::ProcessEvent(const std::string& name) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].name != name || !events[i].animation) continue;
        PlayMember(events[i].animation.get());
    }
    // The first name with an output entry wins the frame; later names still start their members
    // above.
    if (hasCurrentEvent_) return;
    for (const AnimationChainEventOutput& entry : output) {
        if (entry.name != name) continue;
        currentEvent_ = entry.output.empty() ? entry.name : entry.output;
        hasCurrentEvent_ = true;
        return;
    }
}

void AnimationChain::StopProcess() {
    if (!isPlaying_) return;
    if (object() && !destroying()) engine::Component::StopRoutine(RoutineName);
    isPlaying_ = false;
}

// The pointer is cleared before Release, whose clean-up calls members and listeners. A call that
// comes back here then finds null, and the one reference is not given back twice.
void AnimationChain::ReleaseInnerSequence() {
    // Its clean-up stops and lets go of the members still in it.
    if (AnimationSequence* sequence = std::exchange(animationSequence_, nullptr)) sequence->Release();
}

void AnimationChain::Stop() {
    StopProcess();
    // Moved out first, so that a member's Stop reaching back into the chain cannot alter the list
    // being walked. Members still in the inner sequence get Stop again from its clean-up, so a
    // member's Stop must bear being called twice.
    std::vector<AnimationRef> members = std::move(animations_);
    animations_.clear();
    for (const AnimationRef& member : members)
        if (IAnimation* animation = member.get()) animation->Stop();
    ReleaseInnerSequence();
}

void AnimationChain::ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) {
    StopProcess();
    ReleaseInnerSequence();
}

void AnimationChain::OnDestroy() {
    isPlaying_ = false;
    ReleaseInnerSequence();
}

}  // namespace Kestrava
