// The full creature card: numbers under effects, effect icons and the tooltips that explain them.
#include "ui/unit_info_full_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_touch_info.h"
#include "framework/localization/localization.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "ui/tooltip.h"

namespace VoTech {

using Kestrava::ActionDamage;
using Kestrava::CreatureStackEffectType;
using Kestrava::GameData::CreatureAttributes;

void UnitInfoFullPopupEffect::Fields(engine::FieldSet& f) {
    f("button", button)("icon", icon)("opacityController", opacityController);
}

std::string UnitInfoFullPopupEffect::MessageOf(const Kestrava::CreatureStackEffectDescription& d) {
    if (d.title.empty()) return d.text;
    if (d.text.empty()) return d.title;
    return d.title + ". " + d.text;
}

// Once equality is ruled out at least one end has moved, so "not down" means up. Against a base of
// 3-5, 3-6 is a Buff, 2-5 a Debuff and 2-6 Mixed, because its ends move in opposite directions.
UnitInfoFullPopup::Change UnitInfoFullPopup::CompareDamage(const ActionDamage& base, const ActionDamage& current) {
    if (current.minValue == base.minValue && current.maxValue == base.maxValue) return Change::Same;
    const bool wentDown = current.minValue < base.minValue || current.maxValue < base.maxValue;
    const bool wentUp = current.minValue > base.minValue || current.maxValue > base.maxValue;
    if (!wentDown) return Change::Buff;
    if (!wentUp) return Change::Debuff;
    return Change::Mixed;
}

std::string UnitInfoFullPopup::DamageText(const ActionDamage& damage) {
    // Only the maximum decides that there is no damage; the minimum is not looked at.
    if (damage.maxValue <= 0) return "0";
    if (damage.minValue == damage.maxValue) return std::to_string(damage.maxValue);
    return std::to_string(damage.minValue) + "-" + std::to_string(damage.maxValue);
}

// Works in three steps whose order matters: effects act on a damage input, the combined factor
// scales both ends, then effects act on the resulting values. What the last step does is therefore
// not scaled. Both damage and attributes are changed in place, so each call needs its own pair.
// Without a stack or an action only the scaling remains.
void UnitInfoFullPopup::ModifyDamage(ActionDamage& damage, CreatureAttributes& attributes,
                                     Kestrava::CreatureStack* stack, Kestrava::ActionBase* action,
                                     CreatureStackEffectType mask) {
    const bool withEffects = stack && action;
    if (withEffects) {
        Kestrava::DamageInput input = damage.CreateDamageInput(1.0f);
        for (const auto& effect : stack->effects)
            if (effect && SharesBit(effect->type(), mask)) effect->AffectDealtDamage(action, nullptr, input);
        damage.minValue = input.minValue;
        damage.maxValue = input.maxValue;
        // The effects' factor is folded into the attributes, which keep it after the call: 1.5
        // there and 2 from the effects leave 3, and damage of 3-5 becomes 9-15.
        if (input.damageFactor != 1.0f)
            attributes.damageFactor =
                attributes.damageFactor == 1.0f ? input.damageFactor : attributes.damageFactor * input.damageFactor;
    }
    // Each end is rounded down by itself: a factor of 1.5 turns 3-5 into 4-7.
    if (attributes.damageFactor != 1.0f) {
        damage.minValue =
            static_cast<std::int32_t>(std::floor(attributes.damageFactor * static_cast<float>(damage.minValue)));
        damage.maxValue =
            static_cast<std::int32_t>(std::floor(attributes.damageFactor * static_cast<float>(damage.maxValue)));
    }
    if (!withEffects) return;
    for (const auto& effect : stack->effects) {
        if (!effect || !SharesBit(effect->type(), mask)) continue;
        effect->AffectDealtDamageValue(action, nullptr, false, damage.minValue);
        effect->AffectDealtDamageValue(action, nullptr, false, damage.maxValue);
    }
}

// Rounds down and stops at 0: with a factor of 0.5, a defence of 25 becomes 12. A factor of
// exactly 1 returns early, so the values then pass through without the lower limit. Each call
// scales again, so it must run once per set of attributes.
void UnitInfoFullPopup::ModifyDefense(CreatureAttributes& attributes) {
    if (attributes.defenseFactor == 1.0f) return;
    const auto scaled = [&](std::int32_t v) {
        return std::max(0, static_cast<std::int32_t>(std::floor(attributes.defenseFactor * static_cast<float>(v))));
    };
    attributes.physicalDefense = scaled(attributes.physicalDefense);
    attributes.magicalDefense = scaled(attributes.magicalDefense);
}

// Null effects and those without a description use up no place: of five effects with the fourth
// undescribed, the fifth, third and second are returned. The pointers are borrowed from the stack
// and last only as long as its effects do.
std::vector<const Kestrava::CreatureStackEffect*> UnitInfoFullPopup::ShownEffects(
    const Kestrava::CreatureStack& stack) {
    std::vector<const Kestrava::CreatureStackEffect*> out;
    for (auto it = stack.effects.rbegin(); it != stack.effects.rend() && out.size() < MaxEffects; ++it)
        if (*it && (*it)->hasDescription()) out.push_back(it->get());
    return out;
}

void UnitInfoFullPopup::Fields(engine::FieldSet& f) {
    UnitInfoShortPopup::Fields(f);
    f("_debuffColor", debuffColor)("_buffColor", buffColor)("_mixedColor", mixedColor)("_damageText", damageText)(
        "_hpText", hpText)("_physDefText", physDefText)("_magDefText", magDefText)("_speedText", speedText)(
        "_initiativeText", initiativeText)("_attributeButtons", attributeButtons)(
        "_tooltipPrototype", tooltipPrototype)("_effectsContainer", effectsContainer)(
        "_effectsSpacing", effectsSpacing)("_effectsTitle", effectsTitle)("_effectsPrototype", effectsPrototype);
}

// Prepares two versions of the numbers: base_ under the Mechanics effects only and current_ under
// All. The card prints current_ and uses base_ just to choose colours, so a label is coloured by
// what the other effects add.
void UnitInfoFullPopup::OnConfigure() {
    if (!creature()) return;
    UnitInfoShortPopup::OnConfigure();
    Kestrava::Creature* c = body();
    base_.Assign(c ? c->attributes : creature()->attributes);
    // Copied before any effect touches base_, so both versions start from the same numbers.
    current_.Assign(base_);
    Kestrava::CreatureStack* s = stack();
    if (s) {
        s->ApplyEffectsToAttributes(base_, CreatureStackEffectType::Mechanics);
        s->ApplyEffectsToAttributes(current_, CreatureStackEffectType::All);
        ConfigureEffects(*s);
    }
    Kestrava::CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
    const ActionDamage damage = action ? action->GetDamageDisplayInfo() : ActionDamage{};
    baseDamage_ = damage;
    currentDamage_ = damage;
    // Comes after the effects have been applied to the attributes, because the damage factor read
    // here may have been changed by them. The same holds for the defence factor below.
    ModifyDamage(baseDamage_, base_, s, action, CreatureStackEffectType::Mechanics);
    ModifyDamage(currentDamage_, current_, s, action, CreatureStackEffectType::All);
    ModifyDefense(base_);
    ModifyDefense(current_);

    if (VoTextMesh* label = damageText.get()) {
        switch (CompareDamage(baseDamage_, currentDamage_)) {
            case Change::Buff: SetColor(label, buffColor); break;
            case Change::Debuff: SetColor(label, debuffColor); break;
            case Change::Mixed: SetColor(label, mixedColor); break;
            // The label keeps the colour it already has.
            case Change::Same: break;
        }
        label->SetText(DamageText(currentDamage_));
    }
    SetAttribute(hpText.get(), base_.maxHitPoints, current_.maxHitPoints, std::to_string(current_.maxHitPoints));
    SetAttribute(physDefText.get(), base_.physicalDefense, current_.physicalDefense,
                 std::to_string(current_.physicalDefense) + "%");
    SetAttribute(magDefText.get(), base_.magicalDefense, current_.magicalDefense,
                 std::to_string(current_.magicalDefense) + "%");
    SetAttribute(speedText.get(), base_.speed, current_.speed, std::to_string(current_.speed));
    SetAttribute(initiativeText.get(), base_.initiative, current_.initiative, std::to_string(current_.initiative));
}

void UnitInfoFullPopup::SetColor(VoTextMesh* label, engine::Color colour) {
    // The alpha carries the window's opacity.
    const engine::Color now = label->color();
    label->SetColor({colour.r, colour.g, colour.b, now.a});
}

// A higher number always counts as the better one. Equal values leave the label's colour alone,
// and only the colour depends on base, as the text arrives ready made.
void UnitInfoFullPopup::SetAttribute(VoTextMesh* label, std::int32_t base, std::int32_t current,
                                     const std::string& text) {
    if (!label) return;
    if (base < current) SetColor(label, buffColor);
    else if (current < base) SetColor(label, debuffColor);
    label->SetText(text);
}

// Builds one row per shown effect from the prototype. The title appears as soon as there is an
// effect to show, even if the container or prototype is not set.
void UnitInfoFullPopup::ConfigureEffects(Kestrava::CreatureStack& s) {
    const std::vector<const Kestrava::CreatureStackEffect*> shown = ShownEffects(s);
    if (shown.empty()) return;
    if (VoTextMesh* title = effectsTitle.get()) title->SetOpacity(1);
    engine::Object* container = effectsContainer.get();
    if (!container || effectsPrototype.empty()) return;
    // The row ends at x = 0 and grows to the left: three effects 60 apart stand at -120, -60 and
    // 0, the one nearest the end of the list leftmost. The early return on an empty list also
    // keeps the unsigned size() - 1 from wrapping round.
    float x = -effectsSpacing * static_cast<float>(shown.size() - 1);
    for (const Kestrava::CreatureStackEffect* effect : shown) {
        engine::Object* o = engine::Engine::current().Instantiate(effectsPrototype, engine::Vec3{0, 0, 0}, container);
        if (!o) return;
        o->transform().SetLocalPosition({x, 0, 0});
        x += effectsSpacing;
        auto* row = o->GetComponent<UnitInfoFullPopupEffect>();
        // A prototype without the row component is still shown and keeps its place, but it gets no
        // description or tap handler and is not listed in rows_.
        if (!row) {
            o->SetActive(true);
            continue;
        }
        row->description = effect->GetDescription();
        // Puts the row's controller under the card's, so the icon follows the card's opacity.
        if (VoOpacityController* own = row->opacityController.get()) own->opacityController = opacityController;
        if (VoSprite* icon = row->icon.get()) {
            icon->spriteBundlePath = row->description.iconBundle;
            icon->startSprite = row->description.iconSprite;
            // A scale of 0 means none was given, and the prototype's own scale stays.
            if (row->description.iconScale != 0)
                icon->startScale = {row->description.iconScale, row->description.iconScale};
        }
        if (VoButtonBase* button = row->button.get()) {
            // OnButtonEffect finds the row to explain through this reference.
            button->ComponentReference = engine::Ref<engine::Component>(row);
            // Captures a Ref instead of a bare this, so a tap that comes after the card has gone
            // does nothing.
            button->TapHandler = [self = engine::Ref<UnitInfoFullPopup>(this)](VoButtonBase* b) {
                if (UnitInfoFullPopup* card = self.get()) card->OnButtonEffect(b);
            };
        }
        rows_.push_back(engine::Ref<UnitInfoFullPopupEffect>(row));
        o->SetActive(true);
    }
}

void UnitInfoFullPopup::OnButtonEffect(VoButtonBase* button) {
    auto* row = button ? dynamic_cast<UnitInfoFullPopupEffect*>(button->ComponentReference.get()) : nullptr;
    if (!row || !isReady()) return;
    // The flag is separate from the text because a message can be empty even after it was built.
    if (!row->messageBuilt) {
        row->message = UnitInfoFullPopupEffect::MessageOf(row->description);
        row->messageBuilt = true;
    }
    if (row->message.empty()) return;
    const engine::Vec3 p = row->transform().position();
    ShowTooltip({p.x, p.y + TooltipRise, p.z - TooltipNearer}, row->message);
}

// Keeps at most one tooltip current by closing the previous one first, even when no new one can be
// made. Returns null when there is no prototype or the instance has no Tooltip; that instance is
// destroyed so it does not stay in the scene.
Tooltip* UnitInfoFullPopup::ShowTooltip(engine::Vec3 position, const std::string& text) {
    CloseTooltip();
    if (tooltipPrototype.empty()) return nullptr;
    engine::Object* o = engine::Engine::current().Instantiate(tooltipPrototype, position);
    Tooltip* shown = o ? o->GetComponent<Tooltip>() : nullptr;
    if (!shown) {
        if (o) engine::Destroy(o);
        return nullptr;
    }
    // Must be set before the object is activated: Tooltip::Start puts the text into the label
    // once, and a later change would not show.
    shown->text = text;
    o->SetActive(true);
    tooltip_ = engine::Ref<Tooltip>(shown);
    return shown;
}

// Forgets the tooltip at once although it may still be fading out. It destroys itself when the
// fade ends, so an old and a new one can overlap briefly.
void UnitInfoFullPopup::CloseTooltip() {
    if (Tooltip* shown = tooltip_.get()) shown->Close();
    tooltip_.reset();
}

void UnitInfoFullPopup::OnOpen() {
    UnitInfoShortPopup::OnOpen();
    watch_ = StartRoutine(CheckTooltips());
}

void UnitInfoFullPopup::OnClose() {
    // The watcher stops first, so it cannot open another tooltip while the card closes.
    StopRoutine(watch_);
    CloseTooltip();
}

// Runs once a frame from OnOpen to OnClose. Touches are handled before buttons: a touch that
// begins in the same frame as a button fires closes the old tooltip, then the new one opens. The
// other way round, the new tooltip would be closed at once.
engine::Routine UnitInfoFullPopup::CheckTooltips() {
    for (;;) {
        VoInputLayer* layer = touchLayer();
        if (tooltip_.get() && layer) {
            for (const VoTouchInfo* touch : layer->Touches())
                if (touch && touch->State() == VoTouchState::Began) {
                    CloseTooltip();
                    break;
                }
        }
        for (const engine::Ref<VoButtonBase>& ref : attributeButtons) {
            VoButtonBase* button = ref.get();
            // Attribute buttons are polled through fireAction instead of a tap handler. The first
            // one found firing wins and the rest are passed over for this frame; its Tag is the
            // key of the message.
            if (!button || !button->fireAction) continue;
            const engine::Vec3 p = button->transform().position();
            ShowTooltip({p.x, p.y + TooltipRise, p.z - TooltipNearer}, Localization::GetMessage(button->Tag));
            break;
        }
        co_yield engine::NextFrame{};
    }
}

}  // namespace VoTech
