// The special-action button's refresh and its cooldown and accent animations.
#include "battle/hud/action_button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "framework/vo_utilities.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/creature_looks_drawn.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_icon.h"

namespace Kestrava {

namespace {

// Each part of the button is optional: a reference that yields no object is skipped, so a scene
// without it still refreshes.
template <class T>
void SetOpacity(const engine::Ref<T>& target, float value) {
    if (T* t = target.get()) t->SetOpacity(value);
}

using engine::FrameTime;

// Runs the engine faster while it lives; the normal speed comes back however the routine ends.
struct FasterTime {
    // The destructor sets the scale to 1, not to the value found here, so two of these must not
    // overlap. Copying is barred because a copy's end would bring normal speed back too early.
    explicit FasterTime(float scale) { engine::Engine::current().time().timeScale = scale; }
    ~FasterTime() { engine::Engine::current().time().timeScale = 1; }
    FasterTime(const FasterTime&) = delete;
    FasterTime& operator=(const FasterTime&) = delete;
};

}  // namespace

void ActionButton::Fields(engine::FieldSet& f) {
    VoSpriteButton::Fields(f);
    f("icon", icon)("frame", frame)("innerContent", innerContent)("panel", panel)("counterText", counterText)(
        "hourglass", hourglass)("hourglassTransform", hourglassTransform)("cooldown", cooldown)("accent", accent)(
        "silence", silence)("frameSelectedSprite", frameSelectedSprite)("frameLockedSprite", frameLockedSprite)(
        "disabledSprite", disabledSprite)("_gamepadIcon", gamepadIcon)("speedButton", speedButton);
}

void ActionButton::SetAction(CreatureAction* value) { action_ = engine::Ref<CreatureAction>(value); }

// The frame is not redrawn here; ShowFrameAndIcon reads the flag at the next Refresh. fireSelect
// and fireUnselect follow the new value at once.
void ActionButton::SetSelected(bool value) {
    isSelected_ = value;
    if (GamepadIcon* glyph = gamepadIcon.get())
        glyph->SetGamepadButton(value ? GamepadButton::Cancel : GamepadButton::Special);
}

void ActionButton::SetUser(IBattlePlayer* userPlayer, bool twoPlayer) {
    userPlayer_ = engine::Ref<IBattlePlayer>(userPlayer);
    twoPlayer_ = twoPlayer;
}

bool ActionButton::speedMode() const {
    const HelpButton* speed = speedButton.get();
    return speed && speed->isSelected();
}

// With two players this is true even without an action, so Refresh handles the empty case first.
// An action without a player never counts as the user's, even if no user is set.
bool ActionButton::IsUsersButton() const {
    const CreatureAction* a = action_.get();
    return twoPlayer_ || (a && a->player() && a->player() == userPlayer_.get());
}

// Refresh and ShowEmpty assign DisabledState after IsEnabled, so a button already in the disabled
// state has to play the new sprite name here. Call it last.
void ActionButton::PlayDisabledWhenDisabled() {
    if (state() != VoTech::VoButtonState::Disabled) return;
    if (VoTech::VoSprite* visual = object()->GetComponent<VoTech::VoSprite>()) visual->Play(DisabledState);
}

// The order matters: available_ must be settled before the frame and the counter are drawn, since
// both read it, and DisabledState must be final before the disabled sprite is played.
void ActionButton::Refresh(engine::WaitHandle& yi) {
    yi = {};
    CreatureAction* a = action_.get();
    if (!a) {
        ShowEmpty();
        return;
    }
    const bool users = IsUsersButton();
    // An unavailable action still enables the button when it has an availability description.
    // isDisabled and isLocked overrule both.
    available_ = users && (a->IsAvailable() || a->HasAvailabilityDescription()) && !isDisabled && !a->isLocked;
    IsEnabled = available_;

    // The effect depends on the owner's Silence attribute and not on available_, so it can play
    // while the ability itself is unusable.
    if (VoTech::ParticleReference* effect = silence.get()) {
        const CreatureStack* owner = a->owner();
        const bool silenced =
            users && !a->isLocked && !isDisabled && owner &&
            const_cast<CreatureStack*>(owner)->GetEffectiveAttributes().IsSet(GameData::CreatureAttributes::Silence);
        if (silenced) effect->Play();
        else effect->Stop();
    }
    ShowFrameAndIcon(users);
    ShowCounterAndGauge(users, yi);
    PlayDisabledWhenDisabled();
}

void ActionButton::ShowEmpty() {
    if (VoTech::VoSprite* f = frame.get()) f->Play(f->startSprite);
    SetOpacity(innerContent, 1);
    SetOpacity(panel, 0);
    SetOpacity(counterText, 0);
    SetOpacity(cooldown, 0);
    SetOpacity(hourglass, 0);
    if (VoTech::VoSprite* i = icon.get()) i->ChangeBundle(nullptr, "");
    DisabledState = disabledSprite;
    available_ = false;
    IsEnabled = false;
    PlayDisabledWhenDisabled();
    if (VoTech::ParticleReference* effect = silence.get()) effect->Stop();
}

void ActionButton::ShowFrameAndIcon(bool users) {
    CreatureAction* a = action_.get();
    // A locked ability returns before the icon is touched; hiding innerContent is enough, and the
    // next refresh that is not locked sets it back to 1.
    if (users && a->isLocked) {
        if (VoTech::VoSprite* f = frame.get()) f->Play(frameLockedSprite);
        SetOpacity(innerContent, 0);
        return;
    }
    if (VoTech::VoSprite* f = frame.get()) f->Play(isSelected_ && available_ ? frameSelectedSprite : f->startSprite);
    SetOpacity(innerContent, 1);
    VoTech::VoSprite* i = icon.get();
    if (!i) return;
    if (!users) {
        i->ChangeBundle(nullptr, "");
        return;
    }
    std::shared_ptr<VoTech::VoSpriteBundle> bundle;
    // The action's own bundle wins; without a path the icon is looked up in the bundle of the
    // owner creature's picture. If either the bundle or the sprite name is missing, the icon is
    // cleared.
    if (!a->iconSpriteBundle.empty()) {
        bundle = VoTech::VoSpriteBundle::LoadPath(a->iconSpriteBundle);
    } else if (CreatureStack* owner = a->owner()) {
        const Creature* creature = owner->creature();
        if (const VoTech::VoSprite* picture = SpriteOf(creature)) bundle = picture->spriteBundle();
    }
    if (a->iconSprite.empty() || !bundle) i->ChangeBundle(nullptr, "");
    else i->ChangeBundle(bundle, a->iconSprite);
}

void ActionButton::ShowCounterAndGauge(bool users, engine::WaitHandle& yi) {
    CreatureAction* a = action_.get();
    if (!users) {
        SetOpacity(counterText, 0);
        SetOpacity(panel, 0);
        SetOpacity(hourglass, 0);
        SetOpacity(cooldown, 0);
        // The notification is used up although nothing is animated, so it cannot start an
        // animation at a later refresh.
        a->shouldNotify = false;
        DisabledState = disabledSprite;
        return;
    }
    const std::int32_t charges = a->GetChargesLeft();
    // Zero is shown even while the ability is unusable, a positive count only while it is usable,
    // and a negative count never. So 0 gives "0", 3 on an unavailable action gives nothing, and -1
    // gives nothing.
    if (charges == 0 || (charges > 0 && available_)) {
        if (VoTech::VoTextMesh* text = counterText.get()) {
            text->SetText(std::to_string(charges));
            text->SetOpacity(1);
        }
        SetOpacity(panel, 1);
    } else {
        SetOpacity(counterText, 0);
        SetOpacity(panel, 0);
    }
    const float left = a->GetCooldown();
    // Kept in a member because both cooldown routines work out their starting crop from it.
    delta_ = a->cooldownDelta;
    const bool animate = a->shouldNotify && delta_ > 0;
    // This comes after the counter because a running cooldown needs the panel even where the
    // counter has just hidden it. With zero charges the gauge is not kept up, whatever cooldown is
    // left.
    if (left > 0 && charges != 0) {
        SetOpacity(panel, 1);
        SetOpacity(hourglass, 1);
        SetOpacity(cooldown, 1);
        if (animate) yi = StartRoutine(CooldownContinueCoroutine(left));
        else SetCrop(CropFor(left));
    } else if (animate) {
        yi = StartRoutine(CooldownEndCoroutine(charges));
    } else {
        SetOpacity(hourglass, 0);
        SetOpacity(cooldown, 0);
        if (a->shouldNotify) yi = StartRoutine(AccentCoroutine(charges));
    }
    // Cleared once the branches above have read it, so a second Refresh does not replay the
    // animation.
    a->shouldNotify = false;
    if (const VoTech::VoSprite* visual = object()->GetComponent<VoTech::VoSprite>())
        DisabledState = visual->startSprite;
}

// The less is left, the more is cut from the top: with a height of 80 and a share of 0.25 the crop
// is floor(0.75 * 80) = 60. The share is not clamped, and without a gauge the result is 0.
std::int32_t ActionButton::CropFor(float shareLeft) const {
    const VoTech::VoCroppedSprite* gauge = cooldown.get();
    const float height = gauge ? gauge->height() : 0;
    return static_cast<std::int32_t>(std::floor((1 - shareLeft) * height));
}

void ActionButton::SetCrop(std::int32_t top) {
    VoTech::VoCroppedSprite* gauge = cooldown.get();
    if (!gauge || gauge->crop.top == top) return;
    gauge->crop.top = top;
    gauge->UpdateCrop();
}

// Moves the gauge from the share before the advance to the present one: with height 80, 0.5 left
// and a delta of 0.25, the crop goes from 20 to 40. In speed mode the duration is 0, so the loop
// is skipped and the end state is set at once.
engine::Routine ActionButton::CooldownContinueCoroutine(float cooldownValue) {
    const float duration = speedMode() ? 0 : CooldownContinueAnimationTime;
    const std::int32_t from = CropFor(cooldownValue + delta_);
    const std::int32_t to = CropFor(cooldownValue);
    engine::Object* turning = hourglassTransform.get();
    for (float t = 0; t < duration; t += FrameTime()) {
        const float a = t / duration;
        // From upside down to upright about the view axis.
        if ((turning = hourglassTransform.get())) turning->transform().SetLocalRotation(180 * (1 - a));
        SetCrop(VoTech::VoUtilities::LerpInt(from, to, a));
        co_yield engine::NextFrame{};
    }
    // The loop ends before its share reaches 1, so the exact end state is set here.
    if ((turning = hourglassTransform.get())) turning->transform().SetLocalRotation(0);
    SetCrop(to);
}

engine::Routine ActionButton::CooldownEndCoroutine(std::int32_t charges) {
    const bool speed = speedMode();
    const float duration = speed ? 0 : CooldownEndAnimationTime;
    SetOpacity(cooldown, 1);
    // Nothing is left now, so the share before this step was the delta itself; the crop runs from
    // there to the full height.
    const std::int32_t from = CropFor(delta_);
    const std::int32_t to = CropFor(0);
    for (float t = 0; t < duration; t += FrameTime()) {
        const float a = std::clamp(t / duration, 0.0f, 1.0f);
        SetOpacity(hourglass, 1 - a);
        // A negative count has no number to show, so the panel fades out with the hourglass.
        // Otherwise the panel stays and the number fades in.
        if (charges < 0) SetOpacity(panel, 1 - a);
        else SetOpacity(counterText, a);
        SetCrop(VoTech::VoUtilities::LerpInt(from, to, a));
        co_yield engine::NextFrame{};
    }
    SetOpacity(hourglass, 0);
    if (charges < 0) SetOpacity(panel, 0);
    else SetOpacity(counterText, 1);
    SetOpacity(cooldown, 0);
    if (charges == 0) co_return;
    if (!speed) {
        co_yield PlayAccent();
        co_return;
    }
    // The object lives in the coroutine's frame, so the faster scale holds across the yields until
    // the accent has ended.
    const FasterTime faster(SpeedModeTimeScale);
    co_yield PlayAccent();
}

engine::Routine ActionButton::AccentCoroutine(std::int32_t charges) {
    if (charges == 0) co_return;
    co_yield PlayAccent();
}

// The reference is read again after each yield because the effect may be gone by the next frame.
// Without an effect the routine ends at once and holds nobody up.
engine::Routine ActionButton::PlayAccent() {
    VoTech::ParticleReference* effect = accent.get();
    if (!effect) co_return;
    effect->Play();
    while ((effect = accent.get()) && effect->IsAlive()) co_yield engine::NextFrame{};
    if ((effect = accent.get())) effect->Stop();
}

}  // namespace Kestrava
