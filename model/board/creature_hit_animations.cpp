// The health-bar and count animations of a hit or a healing.
#include "model/board/creature_hit_animations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {
namespace {

// Plays a change of health or count over a stack as a routine that advances once per frame.
// Configure must come before Play, because it places the badge and prepares the crops or texts
// that Animate then shows. Both animations end in Finish, and who destroys the object depends on
// the sequence reference: while a sequence holds the badge, its release does so, otherwise Finish
// or Stop does.
constexpr float BadgeAnimationZ = 40;

using engine::FrameTime;

void SetOpacity(VoTech::VoOpacityController* controller, float value) {
    if (controller) controller->SetOpacity(std::clamp(value, 0.0f, 1.0f));
}

void Crop(VoTech::VoCroppedSprite* sprite, int left, int right) {
    if (!sprite) return;
    sprite->crop.left = left;
    sprite->crop.right = right;
    // New crop values are followed by this call so that the sprite takes them up.
    sprite->UpdateCrop();
}

// Fades a controller over `seconds`, from `from` to `to`, one frame at a time.
engine::Routine Fade(engine::Ref<VoTech::VoOpacityController> controller, float from, float to, float seconds) {
    // Over 0.2 s with frames of 0.1 s, a fade from 0 to 1 shows 0, then 0.5, and the line after
    // the loop sets 1. That last step is needed because the loop ends before t / seconds reaches
    // 1; a length of 0 skips the division altogether.
    for (float t = 0; t < seconds; t += FrameTime()) {
        SetOpacity(controller.get(), from + (to - from) * (t / seconds));
        co_yield engine::NextFrame{};
    }
    SetOpacity(controller.get(), to);
}

}  // namespace

void BadgeAnimation::SetAnimationSequence(AnimationSequence* sequence) { sequence_ = sequence; }

// Letting go destroys the badge even if its routine is still running.
void BadgeAnimation::ReleaseAnimationSequence(AnimationSequence* /*sequence*/) {
    sequence_ = nullptr;
    engine::Destroy(object());
}

void BadgeAnimation::Play() {
    isFinished_ = false;
    StartRoutine(Animate());
}

void BadgeAnimation::Stop() {
    isFinished_ = true;
    StopAllRoutines();
    // A held badge only reports itself finished here; its object must survive until the sequence
    // releases it.
    if (!sequence_) engine::Destroy(object());
}

void BadgeAnimation::Finish() {
    isFinished_ = true;
    if (!sequence_) engine::Destroy(object());
}

// The position is copied once, so the badge does not follow a stack that moves later.
void BadgeAnimation::PlaceAt(CreatureStack* stack) {
    if (!stack) return;
    const engine::Vec3 at = stack->transform().position();
    transform().SetPosition({at.x, at.y, BadgeAnimationZ});
}

void CreatureHitAnimation::Fields(engine::FieldSet& f) {
    f("top", top)("middle", middle)("bottom", bottom)("scaler", scaler)("opacity", opacity);
}

float CreatureHitAnimation::FillWidth() const {
    VoTech::VoCroppedSprite* fill = top.get();
    return fill ? fill->GetSpriteArea().width : 0;
}

void CreatureHitAnimation::Configure(CreatureStack* stack, float from, float to, bool critical) {
    for (VoTech::VoCroppedSprite* sprite : {top.get(), middle.get(), bottom.get()})
        if (sprite) sprite->GetSpriteArea();  // starts it
    const float width = FillWidth();
    // A crop is the empty part of the bar, in the units of the sprite's width: with a width of
    // 200, going from 0.8 to 0.5 gives crops of 40 and 100.
    startCrop_ = (1 - std::clamp(from, 0.0f, 1.0f)) * width;
    stopCrop_ = (1 - std::clamp(to, 0.0f, 1.0f)) * width;
    critical_ = critical;
    PlaceAt(stack);
}

float CreatureHitAnimation::DrainLength(float startCrop, float stopCrop, float fillWidth) {
    // The bar drains at a steady pace, so small hits are shorter: crops of 40 and 100 on a width
    // of 200 take 60 * 0.75 / 200 = 0.225 s. An empty width gives 0, which skips the drain.
    return fillWidth > 0 ? std::fabs(startCrop - stopCrop) * DrainTime / fillWidth : 0;
}

// At f = 0.25 this gives 1 + 2 * (0.5 - 0.25) = 1.5.
float CreatureHitAnimation::Swell(float f) { return 1 + 2 * (0.5f - std::fabs(f - 0.5f)); }

void CreatureHitAnimation::SetScale(float s) const {
    if (engine::Object* o = scaler.get()) o->transform().SetLocalScale({s, s, 1});
}

engine::Routine CreatureHitAnimation::Animate() {
    const float width = FillWidth();
    const float drain = DrainLength(startCrop_, stopCrop_, width);
    // The fill takes the new value at once; the chunk shows what lies between the two values.
    Crop(top.get(), 0, static_cast<int>(std::floor(stopCrop_)));
    VoTech::VoCroppedSprite* chunk = middle.get();
    const float chunkWidth = chunk ? chunk->GetSpriteArea().width : 0;
    // The chunk's left crop hides what the fill still covers: with a chunk width of 200 and crops
    // of 40 and 100, it loses 100 on the left and 40 on the right, leaving the stretch from 100 to
    // 160.
    const int chunkLeft = static_cast<int>(std::floor(chunkWidth)) - static_cast<int>(std::floor(stopCrop_));
    Crop(chunk, chunkLeft, static_cast<int>(std::floor(startCrop_)));
    if (chunk) chunk->SetOpacity(1);
    co_yield Fade(opacity, 0, 1, FadeTime);
    for (float elapsed = 0; elapsed < drain; elapsed += FrameTime()) {
        const float u = std::clamp(elapsed / drain, 0.0f, 1.0f);
        // Only the right crop moves, from the old value to the new, so after a hit the chunk
        // shrinks towards the fill's end.
        Crop(middle.get(), chunkLeft, static_cast<int>(std::floor(startCrop_ + u * (stopCrop_ - startCrop_))));
        if (critical_) {
            const float f = elapsed / drain;
            SetScale(Swell(f - std::floor(f)));
        }
        co_yield engine::NextFrame{};
    }
    if (VoTech::VoCroppedSprite* c = middle.get()) c->SetOpacity(0);
    // The callback is taken out before it is called, so playing the badge again does not call it
    // twice.
    if (FirstPhaseDone) std::exchange(FirstPhaseDone, nullptr)();
    // The last frame of the drain can leave the scale a little above 1.
    if (critical_) SetScale(1);
    co_yield Fade(opacity, 1, 0, FadeTime);
    Finish();
}

void CreatureCountAnimation::Fields(engine::FieldSet& f) {
    f("countTopText", countTopText)("countBottomText", countBottomText)("countTopOpacity", countTopOpacity)(
        "countBottomOpacity", countBottomOpacity)("countTopBackground", countTopBackground)("countBottomBackground",
                                                                                            countBottomBackground);
}

void CreatureCountAnimation::Configure(CreatureStack* stack, std::int32_t from, std::int32_t to) {
    if (VoTech::VoTextMesh* text = countTopText.get()) text->SetText(std::to_string(from));
    if (VoTech::VoTextMesh* text = countBottomText.get()) text->SetText(std::to_string(to));
    const IBattlePlayer* side = stack ? stack->player() : nullptr;
    // A missing stack or a stack without a player gets the left plate.
    const char* plate =
        side && side->onRightSide() ? CreatureStackIndication::RightPlate : CreatureStackIndication::LeftPlate;
    for (VoTech::VoSprite* background : {countTopBackground.get(), countBottomBackground.get()})
        if (background) background->Play(plate);
    PlaceAt(stack);
}

engine::Routine CreatureCountAnimation::Animate() {
    co_yield engine::NextFrame{};
    co_yield Fade(countTopOpacity, 0, 1, 0.25f);
    // The new count becomes opaque in one step while the old one is fully shown, and is revealed
    // as the old one fades.
    SetOpacity(countBottomOpacity.get(), 1);
    // The old count swells to twice its size as it fades.
    for (float t = 0; t < 0.5f; t += FrameTime()) {
        // Scale and opacity both follow the time left: at t = 0 they are 1 and 1, at t = 0.25 they
        // are 1.5 and 0.5.
        const float remaining = 0.5f - t;
        if (VoTech::VoOpacityController* o = countTopOpacity.get()) {
            const float s = 2 - std::clamp(2 * remaining, 0.0f, 1.0f);
            o->transform().SetLocalScale({s, s, 1});
            SetOpacity(o, 2 * remaining);
        }
        co_yield engine::NextFrame{};
    }
    // The loop stops short of exactly 0, so the old count is hidden here before the new one fades.
    SetOpacity(countTopOpacity.get(), 0);
    co_yield Fade(countBottomOpacity, 1, 0, 0.25f);
    Finish();
}

}  // namespace Kestrava
