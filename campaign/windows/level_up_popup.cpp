/*
 * Lets the player take one hero level through a single accepted tap. OnConfigure computes the
 * offer once and draws the labels, both choices and the continue button from it; OnOpen then
 * connects the taps. An accepted tap ends in Take, which runs its body once: it disables the
 * buttons, raises the hero, stores the save and closes the window. The hero is looked up again at
 * that moment, while the offer stays as it was computed.
 */
#include "campaign/windows/level_up_popup.h"

#include "campaign/windows/current_hero.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/text/vo_text.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/label_text.h"

namespace Kestrava::Tome1::UI {

using Kestrava::GameData::Tables;

void LevelUpPopupAttribute::Fields(engine::FieldSet& f) {
    f("title", title)("value", value)("description", description)("icon", icon)("opacityController", opacityController);
}

// Looked up on every call and null when the object has no button, which Configure, OnOpen and
// Unbind test for.
VoTech::VoButtonBase* LevelUpPopupAttribute::button() const { return object()->GetComponent<VoTech::VoButtonBase>(); }

void LevelUpPopupAttribute::Configure(const LevelUpChoice& choice) {
    choice_ = choice;
    // Leadership in a choice that is not offered marks an empty place, so title and icon vanish.
    // Another attribute that cannot rise keeps its title and icon and loses its gain and
    // description.
    const bool named = choice.offered || choice.attribute != PlayerAttribute::Leadership;
    const auto& info = Tables::GetAttribute(choice.attribute);
    VoTech::SetLabelText(title.get(), named ? info.GetLocalizedTitle() : "");
    // The label shows gain, the amount summed from the attribute's table; increment, the number of
    // attribute levels, is what the tap passes on to Take.
    VoTech::SetLabelText(value.get(), choice.offered ? "+" + std::to_string(choice.gain) : "");
    VoTech::SetLabelText(
        description.get(),
        choice.offered ? VoTech::VoText::Wrap(info.GetLocalizedDescription(), DescriptionWrapLength) : "");
    if (VoTech::VoSprite* picture = icon.get()) {
        if (named) picture->Play(info.Icon);
        picture->SetOpacity(named ? 1.0f : 0.0f);
    }
    if (VoTech::VoOpacityController* node = opacityController.get())
        node->SetOpacity(choice.offered ? 1.0f : UnavailableOpacity);
    if (VoTech::VoButtonBase* tap = button()) tap->IsEnabled = choice.offered;
}

void LevelUpPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("ability1", ability1)("ability2", ability2)("level", level)("leadership", leadership)(
        "continueButton", continueButton)("sound", sound);
}

namespace {

Tome1::GameData::Player* LevelUpHero() { return Kestrava::CurrentHero(); }

}  // namespace

void LevelUpPopup::OnConfigure() {
    const Tome1::GameData::Player* hero = LevelUpHero();
    // Without a hero the offer keeps its default values and the window is still filled from them.
    if (hero) offer_ = MakeLevelUpOffer(*hero);
    VoTech::SetLabelText(level.get(), std::to_string(offer_.newLevel));
    VoTech::SetLabelText(leadership.get(), Tables::GetAttribute(PlayerAttribute::Leadership).GetLocalizedTitle() +
                                               " +" + std::to_string(offer_.leadershipGain));
    if (LevelUpPopupAttribute* choice = ability1.get()) choice->Configure(offer_.choices[0]);
    if (LevelUpPopupAttribute* choice = ability2.get()) choice->Configure(offer_.choices[1]);
    if (!offer_.anyOffered()) engine::Log::Error(std::string(NoAttributesError));
    // The button is the counterpart of the choices: while at least one is offered it is
    // transparent and takes no input, otherwise it is visible and the way to finish.
    if (VoTech::VoButtonBase* button = continueButton.get()) {
        button->IsEnabled = !offer_.anyOffered();
        button->ShouldReceiveInput = !offer_.anyOffered();
        if (auto* node = button->object()->GetComponent<VoTech::VoOpacityController>())
            node->SetOpacity(offer_.anyOffered() ? 0.0f : 1.0f);
    }
    // Requested here so that OnOpen can play it, and released in OnDestroy.
    sound_.Request(sound);
}

void LevelUpPopup::OnOpen() {
    engine::Log::Info("level-up: the window opens");
    sound_.Play();
    // The handlers go through this reference and do nothing when it yields no window.
    const engine::Ref<LevelUpPopup> self(this);
    for (LevelUpPopupAttribute* choice : {ability1.get(), ability2.get()})
        if (VoTech::VoButtonBase* button = choice ? choice->button() : nullptr)
            button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (LevelUpPopup* popup = self.get()) popup->OnAbilityTap(tapped);
            };
    if (VoTech::VoButtonBase* button = continueButton.get())
        button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (LevelUpPopup* popup = self.get()) popup->OnContinueTap(tapped);
        };
}

void LevelUpPopup::OnAppear() {
    if (auto* navigator = object()->GetComponent<GamepadUINavigator>()) navigator->RefreshHover(false);
}

void LevelUpPopup::OnAbilityTap(VoTech::VoButtonBase* button) {
    for (LevelUpPopupAttribute* choice : {ability1.get(), ability2.get()}) {
        // One handler serves both choices, so the tapped button is matched by its pointer to find
        // which attribute was meant.
        if (!choice || choice->button() != button) continue;
        if (choice->choice().offered) Take(choice->attribute(), choice->increment());
        return;
    }
}

void LevelUpPopup::OnContinueTap(VoTech::VoButtonBase*) {
    // Checked again here so that a call made while a choice is offered cannot skip it. The
    // increment of 0 means that no attribute rises with the level.
    if (!offer_.anyOffered()) Take(PlayerAttribute::Leadership, 0);
}

void LevelUpPopup::Take(PlayerAttribute attribute, std::int32_t increment) {
    // The flag is set before any other work, so a second call cannot take another level even if it
    // arrives before the window has gone.
    if (taken_) return;
    taken_ = true;
    Unbind();
    // A missing hero or a refused level-up skips just the log line; the save is still stored and
    // the window still closes.
    if (Tome1::GameData::Player* hero = LevelUpHero(); hero && hero->LevelUp(attribute, increment))
        engine::Log::Info("level-up: level " + std::to_string(hero->level()) + ", " +
                          std::string(Tables::GetAttribute(attribute).Id) + " +" + std::to_string(increment));
    // Stored before closing, so whoever waits for the window to go continues with the level
    // already saved.
    if (Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current()) save->Store();
    Close();
}

// The handlers stay (one of them is running); the buttons stop answering.
void LevelUpPopup::Unbind() {
    for (LevelUpPopupAttribute* choice : {ability1.get(), ability2.get()})
        if (VoTech::VoButtonBase* button = choice ? choice->button() : nullptr) button->IsEnabled = false;
    if (VoTech::VoButtonBase* button = continueButton.get()) button->IsEnabled = false;
}

void LevelUpPopup::OnDestroy() {
    Popup::OnDestroy();
    sound_.Release();
}

}  // namespace Kestrava::Tome1::UI
