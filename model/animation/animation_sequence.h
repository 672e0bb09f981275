// AnimationSequence: the pooled group in which a battle step plays its visuals, hears the events they raise
// and waits until every one of them has finished.
//
//   AnimationSequence* sequence = AnimationSequence::Acquire();
//   sequence->Play(attacker->creature()->SetAction("attack"), attacker, targetTile);
//   co_yield sequence->Run([&](AnimationSequence& s) { if (s.HasEvent(ApplyEvent)) ApplyDamage(); });
//   sequence->Release();
//
// Animations may join at any time while the step waits (a finish handler, an effect reacting to a hit); a scan
// takes them in within the same call. A sequence released before it has finished stops the animations still
// in it and tells each that the sequence is done with it, so every pooled wrapper it holds goes back to its
// pool.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/event.h"
#include "framework/pooled_object.h"
#include "model/animation/animation.h"

namespace Kestrava {

class AnimationSequence final : public VoTech::PooledObject<AnimationSequence> {
public:
    // A sequence from the pool held for one scope and given back however the scope ends (also when a routine
    // that holds it is destroyed mid-way).
    struct Held {
        AnimationSequence* sequence = Acquire();
        Held() = default;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { sequence->Release(); }
    };

    using FinishedHandler = VoTech::EventHandler<void(AnimationSequence*)>;
    // The animation is null when it was destroyed before it finished.
    using AnimationFinishedHandler = VoTech::EventHandler<void(AnimationSequence*, IAnimation*)>;

    AnimationSequence() = default;

    // From the pool, with one reference that the caller ends with Release.
    static AnimationSequence* Acquire() { return AcquireInternal(); }

    // Owner, target, Monitor, then the animation's Play. Null is ignored.
    void Play(IAnimation* animation, engine::Ref<CreatureStack> owner = {}, engine::Ref<FieldTile> target = {});
    // Waits for an animation that its creator started (or that starts itself). Null is ignored. An animation
    // handed over twice is waited for and released twice.
    void Monitor(IAnimation* animation);

    // Collects the events raised this frame into currentEvents; true when there is at least one.
    bool ScanEvents();
    // Drops every finished (or destroyed) animation, running its finish handlers and releasing it; true when
    // nothing is left to wait for (the whole-sequence handlers run then, once).
    bool CheckFinished();

    // A routine that polls the sequence as a step does, once a frame from the frame it is started in: scan
    // (handing the sequence to `onEvents` when events came up), check, wait a frame. It ends in the frame the
    // sequence has finished, or once the sequence has been released.
    engine::Routine Run(std::function<void(AnimationSequence&)> onEvents = {});

    // Called when the sequence has finished (at once when it holds nothing), or when it is released first.
    void Finished(FinishedHandler handler);
    // Called when this animation is found finished. Ignored unless the sequence holds the animation.
    void Finished(IAnimation* animation, AnimationFinishedHandler handler);

    // The events of the last ScanEvents, in scan order; null before the first was collected.
    const std::vector<std::string>* currentEvents() const { return hasEvents_ ? &currentEvents_ : nullptr; }
    // Whether the last ScanEvents collected this name.
    bool HasEvent(std::string_view name) const;
    // Animations waited for (pending and active).
    std::size_t animationCount() const { return pending_.size() + active_.size(); }

protected:
    void Cleanup() override;

private:
    struct FinishEntry {
        AnimationRef animation;
        AnimationFinishedHandler handler;
    };

    static engine::Routine Poll(engine::Ref<AnimationSequence> self, std::function<void(AnimationSequence&)> onEvents);
    void TakeOverPending();
    // Runs and removes the finish handlers registered for this entry.
    void RunFinishHandlers(const AnimationRef& entry, IAnimation* live);
    void RunFinishedEvent();

    std::vector<AnimationRef> pending_;
    std::vector<AnimationRef> active_;
    std::vector<std::string> currentEvents_;
    bool hasEvents_ = false;
    std::vector<FinishEntry> finishEvents_;
    VoTech::Event<AnimationSequence*> finished_;
};

}  // namespace Kestrava
