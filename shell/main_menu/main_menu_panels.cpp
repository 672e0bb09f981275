/*
 * Fills the save slots from what is stored and runs the language picker; the other panels just
 * register their fields here. A slot peeks at its save on Start and, if the save is dated,
 * switches to the continue look, which ClearSlot takes back. The picker takes each button's object
 * name as a locale code, for the label as well as for the tap. Choosing another language sets the
 * locale and then reloads the active scene behind a curtain.
 */
#include "shell/main_menu/main_menu_panels.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/data/date_saved.h"
#include "model/saves/save.h"
#include "shell/loader.h"
#include "ui/popup.h"

namespace Kestrava {

// Null counts as undated, so the result of a peek can be passed in unchecked.
bool IsDated(GameData::Save* save) { return save && save->Player().DateSaved() != GameData::Player::NeverSaved(); }

void MainMenuPanel::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("logo", logo)("logoScale", logoScale)("startButton", startButton)(
        "creditsButton", creditsButton)("arenaButton", arenaButton)("exitButton", exitButton)("logoComponent",
                                                                                              logoComponent);
}

void MainMenuSlot::Fields(engine::FieldSet& f) {
    f("index", index)("button", button)("deleteButton", deleteButton)("newGame", newGame)("continueGame", continueGame)(
        "level", level)("gold", gold)("date", date);
}

// Works on a save that it owns and drops on return. An undated slot leaves early with captions and
// looks untouched, so the template must be authored empty, and a slot that already shows a game
// needs ClearSlot to go back.
void MainMenuSlot::Init() {
    const std::unique_ptr<GameData::Save> save = GameData::Save::PeekSaveAtSlot(index);
    const bool dated = IsDated(save.get());
    // An empty slot has nothing to delete: its delete button is not offered.
    ShowDelete(dated);
    if (!dated) return;
    if (VoTech::VoTextMesh* caption = newGame.get()) caption->SetOpacity(0);
    if (VoTech::VoOpacityController* look = continueGame.get()) look->SetOpacity(1);
    if (VoTech::VoTextMesh* text = gold.get()) text->SetText(std::to_string(save->Player().gold()));
    if (VoTech::VoTextMesh* text = level.get()) text->SetText(std::to_string(save->Player().level()));
    if (VoTech::VoTextMesh* text = date.get())
        text->SetText(GameData::FormatLocalDateSaved(save->Player().DateSaved()));
}

// Changes the look alone; the stored save is not touched here.
void MainMenuSlot::ClearSlot() {
    if (VoTech::VoTextMesh* caption = newGame.get()) caption->SetOpacity(1);
    if (VoTech::VoOpacityController* look = continueGame.get()) look->SetOpacity(0);
    ShowDelete(false);
}

void MainMenuSlot::ShowDelete(bool shown) {
    VoTech::VoButtonBase* remove = deleteButton.get();
    if (!remove) return;
    remove->IsEnabled = shown;
    remove->object()->SetActive(shown);
}

void MainMenuDifficulties::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("buttons", buttons)("hardButton", hardButton)("hardText", hardText)(
        "hardIcon", hardIcon)("backButton", backButton);
}

void MainMenuLanguages::Start() {
    // The handlers keep a reference and ask it on each tap instead of using the picker directly,
    // so a picker that is gone is passed over.
    const engine::Ref<MainMenuLanguages> self(this);
    if (VoTech::VoButtonBase* button = close.get())
        button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuLanguages* picker = self.get()) picker->OnCloseTap(tapped);
        };
    const engine::SystemLanguage current = VoTech::Localization::currentLocale();
    for (const engine::Ref<VoTech::VoSpriteButton>& ref : buttons) {
        VoTech::VoSpriteButton* button = ref.get();
        if (!button) continue;
        button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuLanguages* picker = self.get()) picker->OnLanguageTap(tapped);
        };
        // The object's name is the data here: renaming a button in the template changes its
        // language.
        const engine::SystemLanguage language = VoTech::Localization::ResolveCode(button->object()->name());
        if (auto* label = button->object()->GetComponentInChildren<VoTech::VoTextMesh>())
            label->SetText(VoTech::Localization::GetLocaleName(language));
        // The current language's button is disabled and gets the marker. If no button matches, the
        // marker stays as authored.
        if (language != current) continue;
        button->IsEnabled = false;
        if (VoTech::VoSprite* marker = select.get()) {
            // Beside the button, where the marker was authored across, in front of the panel.
            const engine::Vec3 at = button->object()->transform().position();
            const engine::Vec3 own = marker->object()->transform().position();
            marker->object()->transform().SetPosition({own.x, at.y, at.z - 1});
            marker->SetOpacity(1);
        }
    }
}

void MainMenuLanguages::OnCloseTap(VoTech::VoButtonBase* /*button*/) {
    if (VoTech::VoOpacityController* look = opacityController.get()) look->SetOpacity(0);
    // Takes back the fade that the menu screen added when it opened the picker.
    VoTech::Popup::RemoveFade(object());
}

void MainMenuLanguages::OnLanguageTap(VoTech::VoButtonBase* button) {
    if (!button) return;
    const std::string code = button->object()->name();
    if (code == VoTech::Localization::GetLocaleCode(VoTech::Localization::currentLocale())) return;
    // The locale has to change before the reload, because the arriving menu reads it to choose its
    // labels.
    VoTech::Localization::SetCurrentLocale(VoTech::Localization::ResolveCode(code));
    Loader::LoadLevel(engine::Engine::current().activeScene().name());
}

}  // namespace Kestrava
