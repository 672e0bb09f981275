// Animations placed by the stacks they concern:
// - CreatureStackAnimation puts another animation at the target stack (at its feet or above its head) and
//   turns it like the acting stack;
// - ConditionalAnimation plays another animation only when a condition holds; TargetIsShooterConditional-
//   Animation's condition is that the target stack is a ranged fighter;
// - ColorPulseAnimation tints a sprite towards a colour and back, then raises its finish event.
// A stack or conditional animation without the animation it wraps, or without a target tile to place or
// judge it by, logs that and finishes at once; so does a pulse without a sprite.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_placement.h"

namespace VoTech {
class VoSprite;
}

namespace Kestrava {

enum class CreatureStackAnimationOrientation : std::int32_t { None = 0, AsOwner = 1, AsTarget = 2 };

class CreatureStackAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    // A copy made of a stored template ends with this component.
    void OnDestroy() override;

    bool isFinished() override;
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    void SetAnimationSequence(AnimationSequence* animationSequence) override;
    void SetOwner(engine::Ref<CreatureStack> stack) override;
    void SetTarget(engine::Ref<FieldTile> tile) override;
    void ReleaseAnimationSequence(AnimationSequence* animationSequence) override;
    void Play() override;
    void Stop() override;

    // The playable instance of `animation`, made on first use and again when it was destroyed.
    AnimationBase* loadedAnimation();

    CreatureStackAnimationLocation location = CreatureStackAnimationLocation::Bottom;
    CreatureStackAnimationOrientation orientation = CreatureStackAnimationOrientation::None;
    bool preserveZ = false;
    float zOffset = 0;
    engine::Ref<AnimationBase> animation;
    bool scaleWithTarget = false;

private:
    void CaptureScale(AnimationBase* instance);
    bool Missing();

    engine::Ref<AnimationBase> loadedAnimation_;
    bool loadedIsCopy_ = false;
    engine::Vec3 loadedAnimationScale_{};
    bool played_ = false;  // Play ran without an instance or a target: nothing to wait for
};

class ConditionalAnimation : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override;
    // A copy made of a stored template ends with this component.
    void OnDestroy() override;

    bool isFinished() override;
    const std::string* currentEvent() override;
    void CollectEvents(std::vector<std::string>& events) override;
    void SetAnimationSequence(AnimationSequence* animationSequence) override;
    void SetOwner(engine::Ref<CreatureStack> stack) override;
    void SetTarget(engine::Ref<FieldTile> tile) override;
    void ReleaseAnimationSequence(AnimationSequence* animationSequence) override;
    void Play() override;
    void Stop() override;

    // Asked once, on first use, and kept.
    bool condition();
    // The playable instance of `animationReference`, made on first use and kept (null without one).
    AnimationBase* loadedAnimation();

    engine::Ref<AnimationBase> animationReference;

protected:
    virtual bool ResolveCondition() = 0;

private:
    static constexpr std::int32_t OwnerSet = 1;
    static constexpr std::int32_t TargetSet = 2;
    static constexpr std::int32_t HandedOver = 4;

    void HandOver(AnimationBase* instance);
    // The instance to forward to: only while the condition holds and an instance exists.
    AnimationBase* Active();

    bool animationLoaded_ = false;
    engine::Ref<AnimationBase> animation_;
    bool animationIsCopy_ = false;
    std::optional<bool> condition_;
    std::int32_t flags_ = 0;
};

// Plays its animation only against a stack whose creature is a ranged fighter.
class TargetIsShooterConditionalAnimation final : public ConditionalAnimation {
protected:
    bool ResolveCondition() override;
};

class ColorPulseAnimation final : public AnimationBase {
public:
    static constexpr const char* AnimateRoutine = "Animate";

    ColorPulseAnimation();
    void Fields(engine::FieldSet& f) override;

    bool isFinished() override { return isFinished_; }
    const std::string* currentEvent() override { return currentEvent_ ? &*currentEvent_ : nullptr; }
    void ReleaseAnimationSequence(AnimationSequence* /*animationSequence*/) override { Stop(); }
    // Starts the pulse again from the sprite's present colour.
    void Play() override;
    // Puts the sprite back to the colour it had when the pulse started; the pulse does not count as finished.
    void Stop() override;

    bool isPlaying() const { return isPlaying_; }

    engine::Ref<VoTech::VoSprite> sprite;
    engine::Color pulseColor = engine::Color::White();
    float time = 0;
    std::string finishEvent = "apply";

private:
    engine::Routine Animate();
    void Finish();

    bool isFinished_ = false;
    std::optional<std::string> currentEvent_;
    bool isPlaying_ = false;
    engine::Color originalColor_{};
};

// Colours as hue, saturation, brightness and alpha (each 0..1), and the interpolation of the pulse.
struct HsbColor {
    float h = 0, s = 0, b = 0, a = 1;
    static HsbColor FromRgb(engine::Color c);
    engine::Color ToRgb() const;
    // From a towards b by t (clamped to 0..1): brightness and alpha linearly, the hue the short way round.
    static HsbColor Lerp(HsbColor a, HsbColor b, float t);
};

}  // namespace Kestrava
