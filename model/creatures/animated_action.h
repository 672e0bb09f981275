// An action that plays an animation and applies at one of its events: the step routine the creatures'
// actions, the mass buffs and the hero's spells share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/animation/animation.h"
#include "model/creatures/action_base.h"

namespace Kestrava {

class AnimationBase;
class AnimationSequence;
class FieldTile;

// An action that plays an animation and applies at one of its events. Its step routine:
// StartAction, then the animation plays in a pooled sequence; each frame in which the sequence raises
// `actionAnimationEvent` applies once (only the first such frame without `allowMultipleApply`); when the
// event never comes the action applies once the animation has ended; the routine ends when every animation
// of the sequence (numbers, deaths) has finished, with FinishAction.
class AnimatedActionBase : public ActionBase {
public:
    static constexpr const char* DefaultApplyEvent = "apply";

    AnimatedActionBase();
    ~AnimatedActionBase() override;
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    engine::Routine Logic(FieldTile* target) override;

    // The sequence of the running use; null between uses.
    AnimationSequence* animationSequence() const { return animationSequence_; }
    FieldTile* targetTile() const;

    engine::Ref<AnimationBase> actionAnimation;
    std::string actionAnimationEvent = DefaultApplyEvent;
    bool allowMultipleApply = false;

protected:
    // The step of the actions that apply to several stacks at once (mass buffs, hero spells) drives a use
    // through the same parts.
    friend class MultiTargetStep;

    // The use begins: the target is kept, the owner faces it, the animation is resolved, a sequence taken and
    // the owner's effects told.
    virtual void StartAction(FieldTile* target);
    // The animation of this use: by default a playable copy of `actionAnimation`.
    virtual IAnimation* ResolveAnimation();
    // The use is over: the owner goes back to idle and the sequence and animation copies are given back.
    virtual void FinishAction();
    // The effects of both stacks bend the application; a miss or an evasion is shown instead of applying.
    // True when Apply ran.
    virtual bool TryApply(FieldTile* target);
    virtual void BeforeAction(FieldTile* /*target*/, ActionState& /*state*/) {}
    // The action's effect on one target.
    virtual void Apply(FieldTile* /*target*/) {}

    // A playable instance of an authored animation; a copy made of a stored template is destroyed when the
    // use ends.
    IAnimation* PlayableAnimation(AnimationBase* authored);

    IAnimation* startActionAnimation() const { return startActionAnimation_.get(); }

private:
    void DestroyCopies();

    engine::Ref<FieldTile> targetTile_;
    AnimationRef startActionAnimation_;
    AnimationSequence* animationSequence_ = nullptr;
    std::vector<engine::Ref<engine::Object>> copies_;
};

}  // namespace Kestrava
