/*
 * Builds the rage window from values its opener must set before OnConfigure runs, then turns taps
 * into one of two callbacks. OnConfigure makes the slots and hooks up the buttons; SlotOf later
 * traces a tapped button back to its slot. Readiness is the shared gate: the tap handlers do
 * nothing without it, and showing a card, showing a reason or closing takes it away first. A
 * choice passes through DoClose, where a running tutorial answers before Finish runs the callback
 * and closes the window.
 */
#include "content/tome1/battle/rage_popup.h"

#include <string>
#include <utility>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/creatures/spell.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"

namespace Kestrava::Tome1::UI {

void RagePopupSpell::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("title", title)("cost", cost)("icon", icon)("button", button)(
        "helpButton", helpButton);
}

void RagePopupSpell::SetSpell(Spell* value) {
    spell = value;
    // A null spell is still stored, so taps on the slot find nothing to pick, while the texts and
    // icon stay as they were.
    if (!value) return;
    if (VoTech::VoTextMesh* label = title.get()) label->SetLocalizedText(value->titleKey(), TitleWrapLength);
    if (VoTech::VoTextMesh* label = cost.get()) label->SetText(std::to_string(value->GetCost()));
    // Without a bundle path the icon keeps the picture it already has.
    if (VoTech::VoSprite* picture = icon.get(); picture && !value->iconSpriteBundle.empty())
        picture->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(value->iconSpriteBundle), value->iconSprite);
}

void RagePopupSpell::ShowUnavailable(bool value) {
    unavailable_ = value;
    constexpr engine::Color Greyed{0.45f, 0.45f, 0.45f, 1};
    constexpr engine::Color Shown{1, 1, 1, 1};
    if (VoTech::VoSprite* picture = icon.get()) picture->SetColor(value ? Greyed : Shown);
    if (VoTech::VoTextMesh* label = cost.get())
        label->SetColor(value ? engine::Color{1, 0.38f, 0.31f, 1} : engine::Color{1, 0.82f, 0.38f, 1});
}

void RagePopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("_spellPrototype", spellPrototype)("_spellLockedPrototype", spellLockedPrototype)("_closeButton", closeButton)(
        "_spellContainers", spellContainers)("_rageValue", rageValue);
}

void RagePopup::OnDestroy() {
    // The opener's callbacks capture its input state as a bare pointer, so both are dropped before
    // the base class tears the window down.
    close = nullptr;
    select = nullptr;
    Popup::OnDestroy();
}

void RagePopup::OnConfigure() {
    // The button handlers capture this Ref and test it on each tap, so a tap that arrives after
    // the window is destroyed does nothing; a captured `this` would dangle.
    const engine::Ref<RagePopup> self(this);
    gamepadNavigator = engine::Ref<GamepadUINavigator>(object()->GetComponent<GamepadUINavigator>());
    if (VoTech::VoButtonBase* button = closeButton.get())
        button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (RagePopup* popup = self.get()) popup->OnButtonCloseTap(tapped);
        };
    if (VoTech::VoTextMesh* text = rageValue.get())
        text->SetText(VoTech::Localization::GetMessage("Rage.Rage") + " " + std::to_string(currentRage) +
                      " <color=#7a5031>(max " + std::to_string(maxRage) + ")</color>");

    BattleScene* battle = BattleScene::current();
    VoTech::VoOpacityController* windowOpacity = opacityController.get();
    RagePopupSpell* prototype = spellPrototype.get();
    // The number of slots made so far is also the index of the next place, so a null spell uses up
    // no place: A, null, B fill places 0 and 1. GetSpellPosition counts in the same way and must
    // stay in step with this loop.
    for (const auto& entry : spells) {
        Spell* spell = entry.get();
        if (!spell || !prototype) continue;
        if (spellSlots_.size() >= spellContainers.size()) break;
        engine::Object* place = spellContainers[spellSlots_.size()].get();
        if (!place) break;
        engine::Object* copy =
            engine::Engine::current().Instantiate(*prototype->object(), place->transform().position(), place);
        auto* slot = copy ? copy->GetComponent<RagePopupSpell>() : nullptr;
        // Every further copy would come from the same prototype, so the loop gives up after the
        // first failure. The places left over then get locked marks below.
        if (!slot) {
            engine::Log::Error("rage popup: the spell prototype makes no spell slot");
            if (copy) engine::Destroy(copy);
            break;
        }
        copy->SetActive(true);
        // Joins the slot's opacity to the window's, so that the slot fades together with it.
        if (VoTech::VoOpacityController* slotOpacity = slot->opacityController.get(); slotOpacity && windowOpacity) {
            windowOpacity->Register(slotOpacity);
            slotOpacity->Start();
        }
        slot->SetSpell(spell);
        // Order matters: the spell gets its player and refreshes its state before IsAvailable is
        // asked below. Outside a battle the player is null.
        spell->SetPlayer(battle ? battle->roster().currentPlayer.get() : nullptr);
        spell->UpdateState();
        // A spell that cannot be cast now keeps its button, shown disabled; a tap on it says why.
        slot->ShowUnavailable(currentRage < spell->GetCost() || !spell->IsAvailable());
        if (VoTech::VoButtonBase* button = slot->button.get())
            button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (RagePopup* popup = self.get()) popup->OnSpellTap(tapped);
            };
        if (VoTech::VoButtonBase* help = slot->helpButton.get())
            help->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (RagePopup* popup = self.get()) popup->OnSpellHelpTap(tapped);
            };
        // The spells come before the close button, in their places' order; a spell's help is its card.
        if (GamepadUINavigator* navigator = gamepadNavigator.get())
            navigator->AddButton(dynamic_cast<VoTech::VoSpriteButton*>(slot->button.get()),
                                 dynamic_cast<VoTech::VoSpriteButton*>(slot->helpButton.get()), {},
                                 static_cast<std::int32_t>(spellSlots_.size()));
        // Added last, because the navigator index above relies on the size before this slot
        // counts: the first slot gets 0, the second 1.
        spellSlots_.emplace_back(slot);
    }
    VoTech::VoSprite* locked = spellLockedPrototype.get();
    // Starts at the first place without a slot: with 2 slots and 5 places, marks go on places 2, 3
    // and 4. A null place is skipped here, whereas in the spell loop it ends the filling.
    for (std::size_t i = spellSlots_.size(); locked && i < spellContainers.size(); ++i) {
        engine::Object* place = spellContainers[i].get();
        if (!place) continue;
        engine::Object* mark =
            engine::Engine::current().Instantiate(*locked->object(), place->transform().position(), place);
        if (!mark) continue;
        mark->SetActive(true);
        if (auto* picture = mark->GetComponent<VoTech::VoSprite>(); picture && windowOpacity)
            windowOpacity->Register(picture);
    }
}

void RagePopup::OnAppear() {
    Popup::OnAppear();
    if (GamepadUINavigator* navigator = gamepadNavigator.get()) navigator->RefreshHover(false);
}

// Matches a slot by either of its buttons, so picking and help share one lookup. The null check on
// `button` matters: a slot without a help button would otherwise match a null tap.
RagePopupSpell* RagePopup::SlotOf(const VoTech::VoButtonBase* button) const {
    for (const auto& slot : spellSlots_)
        if (RagePopupSpell* s = slot.get(); s && button && (s->button.get() == button || s->helpButton.get() == button))
            return s;
    return nullptr;
}

void RagePopup::OnButtonCloseTap(VoTech::VoButtonBase*) {
    if (isReady()) DoClose(close);
}

void RagePopup::OnSpellTap(VoTech::VoButtonBase* button) {
    if (!isReady()) return;
    RagePopupSpell* slot = SlotOf(button);
    Spell* spell = slot ? slot->spell.get() : nullptr;
    if (!spell) return;
    // The same test that greyed the slot, made again at the tap. A cost equal to the rage passes:
    // 20 rage pays for a cost of 20, 19 does not.
    if (currentRage < spell->GetCost() || !spell->IsAvailable()) {
        StartRoutine(ShowUnavailableReason(spell), "ShowUnavailableReason");
        return;
    }
    // Must be set before DoClose, since the `select` callback reads the choice from the popup.
    selectedSpell = spell;
    DoClose(select);
}

void RagePopup::OnSpellHelpTap(VoTech::VoButtonBase* button) {
    if (!isReady()) return;
    RagePopupSpell* slot = SlotOf(button);
    if (Spell* spell = slot ? slot->spell.get() : nullptr) StartRoutine(ShowSpellInfo(spell), "ShowSpellInfo");
}

// Blocks the window's taps until the card is gone. When no card can be made, the routine falls
// through and the window is ready again at once.
engine::Routine RagePopup::ShowSpellInfo(Spell* spell) {
    isReady_ = false;
    BattleScene* battle = BattleScene::current();
    VoTech::InfoPopup* info =
        battle && spell
            ? battle->hud().ShowInfo(
                  spell->title(), spell->description(),
                  spell->iconSpriteBundle.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(spell->iconSpriteBundle),
                  spell->iconSprite)
            : nullptr;
    if (info) {
        const engine::Vec3 at = transform().position();
        // A smaller z is nearer the camera: a window at z 100 puts its card at 87.
        info->transform().SetPosition({at.x, at.y, at.z - InfoNearer});
        const engine::Ref<VoTech::InfoPopup> shown(info);
        while (shown) co_yield engine::NextFrame{};
    }
    isReady_ = true;
}

engine::Routine RagePopup::ShowUnavailableReason(Spell* spell) {
    isReady_ = false;
    // Lack of rage is checked first, so a spell that is both too dear and unavailable is reported
    // as too dear. The spell's own description comes next, the general message last.
    const std::string reason =
        currentRage < spell->GetCost()
            ? VoTech::Localization::GetMessageFormat("Rage.NotEnough", spell->title(), spell->GetCost(), currentRage)
        : spell->HasAvailabilityDescription()
            ? spell->GetAvailabilityDescription()
            : VoTech::Localization::GetMessageFormat("Rage.Unavailable", spell->title());
    engine::Log::Info("rage popup: " + reason);
    const engine::Ref<VoTech::AlertPopup> message(
        VoTech::AlertPopup::Create(transform().position().z - InfoNearer, reason));
    while (message) co_yield engine::NextFrame{};
    isReady_ = true;
}

// Takes the callback by value: closing under a tutorial can last many frames, and OnDestroy may
// clear the member meanwhile. Readiness goes first, so a second tap cannot start another close.
void RagePopup::DoClose(Handler callback) {
    isReady_ = false;
    BattleScene* battle = BattleScene::current();
    if (battle && battle->tutorials().tutorial) {
        StartRoutine(CloseTutorial(*battle, std::move(callback)), "CloseTutorial");
        return;
    }
    Finish(callback);
}

engine::Routine RagePopup::CloseTutorial(BattleScene& scene, Handler callback) {
    const engine::Ref<BattleScene> battle(&scene);
    // Cleared before the phase runs, because a value left from an earlier phase would be read
    // below as a refusal.
    battle->tutorials().skipPhase = false;
    // ProcessPhase is called once a frame for as long as it returns true. The scene and tutorial
    // are tested again each time, as either may vanish between frames.
    while (battle && battle->tutorials().tutorial &&
           battle->tutorials().tutorial->ProcessPhase(*battle, BattleTutorialPhase::SpecialPopupEnd))
        co_yield engine::NextFrame{};
    if (battle && battle->tutorials().skipPhase) {
        // The tutorial refuses the choice: the window stays open for another.
        selectedSpell = nullptr;
        isReady_ = true;
        co_return;
    }
    Finish(callback);
}

void RagePopup::Finish(const Handler& callback) {
    // The callback runs before Close, while the popup and its selected spell can still be read. An
    // empty callback just closes the window.
    if (callback) callback(this);
    Close();
}

bool RagePopup::GetSpellPosition(const Spell* spell, engine::Vec3& position) const {
    position = {0, 0, 0};
    std::size_t index = 0;
    for (const auto& entry : spells) {
        const Spell* s = entry.get();
        if (!s) continue;
        if (index >= spellContainers.size()) return false;
        // Compares class names, not pointers, so another instance of the same spell finds the
        // place too. A place at y 120 gives 70.
        if (spell && s->className == spell->className) {
            const engine::Object* place = spellContainers[index].get();
            if (!place) return false;
            position = place->transform().position();
            position.y -= SpellPositionDrop;
            return true;
        }
        ++index;
    }
    return false;
}

}  // namespace Kestrava::Tome1::UI
