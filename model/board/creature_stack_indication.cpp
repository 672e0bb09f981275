// The stack badge, its health bar and its damage hint.
#include "model/board/creature_stack_indication.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/text_label.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {
namespace {

// Turns the stack's numbers and states into what the badge draws. Parts are shown and hidden
// through their opacity, so a hidden part can still take new values and show them later. Each part
// is an optional reference, and a missing one is skipped. The health bar turns a share into a crop
// of its fill, while the damage hint keeps several conditions and recomputes its opacity whenever
// one of them changes.
void SetShown(VoTech::VoOpacityController* controller, bool show) {
    if (controller) controller->SetOpacity(show ? 1.0f : 0.0f);
}

}  // namespace

void CreatureHealthBar::Fields(engine::FieldSet& f) { f("top", top)("bottom", bottom)("opacity", opacity); }

// Until this has run, SetValue merely stores the share; the crop for the latest stored value is
// made here. Further calls do nothing.
void CreatureHealthBar::Start() {
    if (isStarted_) return;
    isStarted_ = true;
    ApplyCrop();
}

int CreatureHealthBar::CropFor(float fillWidth, float value) {
    // Gives the width to cut from the right, rounded down so that the fill errs on the long side.
    // A width of 50 at 0.75 cuts 12 of the exact 12.5, and at 0.001 it cuts 49, so a nearly dead
    // creature still shows a sliver.
    return static_cast<int>(std::floor(fillWidth * (1.0f - std::clamp(value, 0.0f, 1.0f))));
}

void CreatureHealthBar::SetValue(float value) {
    // Clamped before the comparison, so 1.2 followed by 1.5 counts as no change and the crop is
    // not made again.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == value_) return;
    value_ = value;
    if (isStarted_) ApplyCrop();
}

void CreatureHealthBar::ApplyCrop() {
    VoTech::VoCroppedSprite* fill = top.get();
    if (!fill) return;
    fill->crop.right = CropFor(fill->GetSpriteArea().width, value_);
    // The new crop value has to be in place before this call, which applies it to the sprite.
    fill->UpdateCrop();
}

void CreatureDamageIndicator::Fields(engine::FieldSet& f) {
    f("value", value)("icon", icon)("fade", fade)("opacityController", opacityController);
}

// Picks the first row with room for the text, so the rows must run from the shortest to the
// longest. A text longer than they allow for uses the last row, and the table must not be empty.
std::size_t CreatureDamageIndicator::ConfigFor(std::size_t length) {
    for (std::size_t row = 0; row < configs.size(); ++row)
        if (static_cast<std::size_t>(configs[row].chars) >= length) return row;
    return configs.size() - 1;
}

void CreatureDamageIndicator::SetOpacity(bool visible) {
    shownOpacity_ = visible ? 1.0f : 0.0f;
    if (VoTech::VoOpacityController* o = opacityController.get()) o->SetOpacity(shownOpacity_);
}

void CreatureDamageIndicator::SetDamage(std::int32_t min, std::int32_t max) {
    state_ = State::Set;
    // A hit that can do no damage has no hint, and the old text stays hidden.
    if (max <= 0) {
        shouldShow_ = false;
        SetOpacity(false);
        return;
    }
    // Equal bounds give one number. Bounds of 12 and 18 give "12-18", whose 5 characters, dash
    // included, choose the layout row below.
    const std::string text = min == max ? std::to_string(min) : std::to_string(min) + "-" + std::to_string(max);
    if (VoTech::VoTextMesh* label = value.get()) label->SetText(text);
    const Config& config = configs[ConfigFor(text.size())];
    if (VoTech::VoSprite* backing = fade.get()) backing->SetScale({config.fadeScale, 1});
    if (engine::Object* i = icon.get()) i->transform().SetLocalPosition({config.iconPos, 0, 0});
    shouldShow_ = true;
    // Damage that arrives while the hint is hidden or inactive is prepared but not shown; Show or
    // Activate reveals it later.
    SetOpacity(visible_ && active_);
}

void CreatureDamageIndicator::Clear() {
    state_ = State::None;
    // An earlier Activate(false) does not outlast a clear. visible_ is kept, so the next damage
    // appears at once if the hint is still asked for.
    active_ = true;
    shouldShow_ = false;
    SetOpacity(false);
}

void CreatureDamageIndicator::Show(bool show) {
    visible_ = show;
    // Three conditions must hold together: there is damage to show, the badge asks for the hint,
    // and the hint is active. Each setter changes its own flag and tests them again, so their
    // order does not matter.
    SetOpacity(shouldShow_ && visible_ && active_);
}

void CreatureDamageIndicator::Activate(bool activate) {
    active_ = activate;
    SetOpacity(shouldShow_ && visible_ && active_);
}

void CreatureStackIndication::Fields(engine::FieldSet& f) {
    f("creatureCountText", creatureCountText)("creatureCountOpacity", creatureCountOpacity)("bossOpacity", bossOpacity)(
        "background", background)("effect", effect)("healthBar", healthBar)("damageIndicator", damageIndicator)(
        "order", order)("helpVisual", helpVisual)("helpButton", helpButton);
}

void CreatureStackIndication::SetRightSide(bool rightSide) {
    rightSide_ = rightSide;
    VoTech::VoSprite* plate = background.get();
    if (!plate) return;
    engine::Transform& t = plate->transform();
    const float x = transform().position().x;
    // The distance is taken without its sign, so the plate can be mirrored from either side and
    // repeated calls do not move it further. With the badge at x 10 and the plate at 8, the right
    // side gives 8 and the left side 12.
    const float distance = std::fabs(t.position().x - x);
    engine::Vec3 p = t.position();
    p.x = rightSide ? x - distance : x + distance;
    t.SetPosition(p);
    plate->Play(rightSide ? RightPlate : LeftPlate);
}

void CreatureStackIndication::SetCreatureInfo(std::int32_t count, float health) {
    if (VoTech::VoTextMesh* text = creatureCountText.get()) text->SetText(std::to_string(count));
    if (CreatureHealthBar* bar = healthBar.get()) bar->SetValue(health);
}

const char* CreatureStackIndication::ArrowFor(CreatureStackEffectIndication indication) {
    switch (indication) {
        case CreatureStackEffectIndication::Positive: return "arrow_green";
        case CreatureStackEffectIndication::Negative: return "arrow_red";
        case CreatureStackEffectIndication::Both: return "arrow_double";
        default: return "";
    }
}

void CreatureStackIndication::SetEffect(CreatureStackEffectIndication indication) {
    // The arrow is not played again for an unchanged indication.
    if (indication == effectIndication_) return;
    effectIndication_ = indication;
    if (VoTech::VoSprite* arrow = effect.get()) arrow->Play(ArrowFor(indication));
}

void CreatureStackIndication::SetOrder(const std::string& text) {
    if (VoTech::VoTextLabel* label = order.get()) label->SetText(text);
}

void CreatureStackIndication::SetHelp(bool enabled, float scale, std::optional<float> height) {
    if (VoTech::VoOpacityController* help = helpVisual.get()) {
        // Scale and height are applied only when the mark is turned on, so turning it off leaves
        // its placement alone.
        if (enabled) {
            help->transform().SetLocalScale({scale, scale, 1});
            // An empty height keeps the present one; x and z are kept in either case.
            if (height) {
                const engine::Vec3 at = help->transform().localPosition();
                help->transform().SetLocalPosition({at.x, *height, at.z});
            }
        }
        help->SetOpacity(enabled ? 1.0f : 0.0f);
    }
    // Switched together with the mark, and also when the mark's visual is missing.
    if (VoTech::VoButtonBase* button = helpButton.get()) button->IsEnabled = enabled;
}

bool CreatureStackIndication::helpClicked() const {
    const VoTech::VoButtonBase* button = helpButton.get();
    return button && button->fireAction;
}

void CreatureStackIndication::ShowCount(bool show) { SetShown(creatureCountOpacity.get(), show); }
void CreatureStackIndication::ShowBoss(bool show) { SetShown(bossOpacity.get(), show); }
void CreatureStackIndication::ShowHealthBar(bool show) {
    // The bar carries its own opacity controller, so either the bar or its controller may be
    // missing.
    if (CreatureHealthBar* bar = healthBar.get()) SetShown(bar->opacity.get(), show);
}
void CreatureStackIndication::ShowOrder(bool show) {
    if (VoTech::VoTextLabel* label = order.get()) label->SetOpacity(show ? 1.0f : 0.0f);
}
void CreatureStackIndication::ShowEffect(bool show) {
    if (VoTech::VoSprite* arrow = effect.get()) arrow->SetOpacity(show ? 1.0f : 0.0f);
}
void CreatureStackIndication::ShowDamageHint(bool show) {
    // This is a request, not a direct switch: the hint stays hidden while it has no damage or is
    // inactive.
    if (CreatureDamageIndicator* hint = damageIndicator.get()) hint->Show(show);
}

// Gives null for no stack, for a stack without a badge and for a badge of another class, so
// callers must test the result.
CreatureStackIndication* BadgeOf(const CreatureStack* stack) {
    return stack ? dynamic_cast<CreatureStackIndication*>(stack->indication.get()) : nullptr;
}

}  // namespace Kestrava
