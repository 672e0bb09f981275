// The two short animations a hit or a healing plays over a stack's badge: the health bar draining or
// filling (CreatureHitAnimation) and the count changing (CreatureCountAnimation). The battle makes them from
// its templates and plays them in the step's sequence, which destroys them when it lets them go; one that
// nothing holds destroys itself when it ends or is stopped.
#pragma once

#include <functional>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"

namespace VoTech {
class VoCroppedSprite;
class VoOpacityController;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class CreatureStack;

// What both kinds share: no events, held by at most one sequence, destroyed when let go.
class BadgeAnimation : public AnimationBase {
public:
    bool isFinished() override { return isFinished_; }
    const std::string* currentEvent() override { return nullptr; }
    void SetAnimationSequence(AnimationSequence* sequence) override;
    void SetOwner(engine::Ref<CreatureStack> /*stack*/) override {}
    void SetTarget(engine::Ref<FieldTile> /*tile*/) override {}
    void ReleaseAnimationSequence(AnimationSequence* sequence) override;
    void Play() override;
    void Stop() override;

protected:
    virtual engine::Routine Animate() = 0;
    // Finished; destroyed at once when no sequence holds it.
    void Finish();
    // At the stack's x and y, in front of the board.
    void PlaceAt(CreatureStack* stack);

private:
    bool isFinished_ = false;
    engine::Ref<AnimationSequence> sequence_;
};

class CreatureHitAnimation final : public BadgeAnimation {
public:
    static constexpr float FadeTime = 0.2f;
    // The drain of a whole bar.
    static constexpr float DrainTime = 0.75f;

    void Fields(engine::FieldSet& f) override;
    // From and to are fill fractions before and after the hit.
    void Configure(CreatureStack* stack, float from, float to, bool critical);
    void Configure(CreatureStack* stack, float from, float to, float /*from2*/, float /*to2*/, bool critical) {
        Configure(stack, from, to, critical);
    }
    // The drain's length in seconds for these crops of a fill this wide.
    static float DrainLength(float startCrop, float stopCrop, float fillWidth);
    // The critical swell at a fraction f of the drain: 1, up to 2 at the middle, back to 1.
    static float Swell(float f);

    float startCrop() const { return startCrop_; }
    float stopCrop() const { return stopCrop_; }

    engine::Ref<VoTech::VoCroppedSprite> top;
    engine::Ref<VoTech::VoCroppedSprite> middle;
    engine::Ref<VoTech::VoCroppedSprite> bottom;
    engine::Ref<engine::Object> scaler;
    engine::Ref<VoTech::VoOpacityController> opacity;
    // Called once when the drain ends (nothing sets it now).
    std::function<void()> FirstPhaseDone;

private:
    engine::Routine Animate() override;
    float FillWidth() const;
    void SetScale(float s) const;

    float startCrop_ = 0;
    float stopCrop_ = 0;
    bool critical_ = false;
};

class CreatureCountAnimation final : public BadgeAnimation {
public:
    void Fields(engine::FieldSet& f) override;
    void Configure(CreatureStack* stack, std::int32_t from, std::int32_t to);

    engine::Ref<VoTech::VoTextMesh> countTopText;
    engine::Ref<VoTech::VoTextMesh> countBottomText;
    engine::Ref<VoTech::VoOpacityController> countTopOpacity;
    engine::Ref<VoTech::VoOpacityController> countBottomOpacity;
    engine::Ref<VoTech::VoSprite> countTopBackground;
    engine::Ref<VoTech::VoSprite> countBottomBackground;

private:
    engine::Routine Animate() override;
};

}  // namespace Kestrava
