// AnimationBase: the component base of the configurable animations that designers author as object
// templates. Authored templates are kept inactive; GetAnimation turns one into a playable copy.
#pragma once

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "model/animation/animation.h"

namespace Kestrava {

class AnimationBase : public engine::Component, public IAnimation {
public:
    // Null for null. A component whose object is active in the hierarchy is returned as it is; otherwise it
    // is a stored template: its object is copied (at the same world position, as a root of the scene), the
    // copy switched on, and the copy's component returned with `instantiated` set.
    static AnimationBase* GetAnimation(AnimationBase* component, bool& instantiated);
    static AnimationBase* GetAnimation(AnimationBase* component) {
        bool instantiated = false;
        return GetAnimation(component, instantiated);
    }

    // The defaults: finished, no event, owner and target stored, nothing else.
    bool isFinished() override { return true; }
    const std::string* currentEvent() override { return nullptr; }
    void SetAnimationSequence(AnimationSequence* /*animationSequence*/) override {}
    void SetOwner(engine::Ref<CreatureStack> stack) override { owner = stack; }
    void SetTarget(engine::Ref<FieldTile> tile) override { target = tile; }
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override {}
    void Play() override {}
    void Stop() override {}

    engine::Ref<CreatureStack> owner;
    engine::Ref<FieldTile> target;

protected:
    AnimationBase() = default;
};

}  // namespace Kestrava
