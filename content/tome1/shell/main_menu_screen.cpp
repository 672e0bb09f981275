/*
 * Fills in the hooks of the shell's main menu with the campaign's steps. ConfigureSpecial sets up
 * shared state and the settings button, EnablePanelSpecial wires the arena button of each panel it
 * is given, and StartSpecial hands back a routine that shows up to two windows in turn, the second
 * after the first is done. Whether the second has been shown is kept in the player prefs, so it
 * holds across runs.
 */
#include "content/tome1/shell/main_menu_screen.h"

#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "shell/display/main_menu_settings_popup.h"
#include "shell/menu_background.h"
#include "ui/alert_popup.h"
#include "ui/reward_popup.h"

namespace Kestrava::Tome1 {

namespace {

using Kestrava::GameData::ArenaSession;
using VoTech::Localization;

// Ends when the window reports it is finished or when its object no longer exists, so a window
// destroyed early can't leave the caller waiting forever.
template <class Window>
engine::Routine WaitUntilDone(engine::Ref<Window> window) {
    while (Window* open = window.get()) {
        if (open->isFinished()) co_return;
        co_yield engine::NextFrame{};
    }
}

}  // namespace

void MainMenuScreen::Fields(engine::FieldSet& f) {
    Kestrava::MainMenuScreen::Fields(f);
    f("elementalistBundle", elementalistBundle)("elementalistSprite", elementalistSprite);
}

void MainMenuScreen::ConfigureSpecial() {
    Kestrava::GameData::ProductsManager::SetCurrentProductId(Kestrava::GameData::ProductsManager::Tome1);
    ArenaSession::Stop(false);
    FitMenuBackground(background.get());
    if (VoTech::VoButtonBase* settings = settingsButton.get()) {
        const engine::Ref<MainMenuScreen> self(this);
        settings->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuScreen* screen = self.get()) screen->OnSettingsTap(tapped);
        };
    }
}

// A panel without an arena button is left alone; ScaleArenaLabel relies on this check, as it uses
// the button without testing it.
void MainMenuScreen::EnablePanelSpecial(MainMenuPanel& panel) {
    VoTech::VoButtonBase* arena = panel.arenaButton.get();
    if (!arena) return;
    const engine::Ref<MainMenuScreen> self(this);
    arena->TapHandler = [self](VoTech::VoButtonBase* tapped) {
        if (MainMenuScreen* screen = self.get()) screen->OnArenaTap(tapped);
    };
    ScaleArenaLabel(panel);
}

void MainMenuScreen::ScaleArenaLabel(MainMenuPanel& panel) {
    if (Localization::GetLocaleCode(Localization::currentLocale()) != "ru") return;
    engine::TextMesh* label = panel.arenaButton->object()->GetComponentInChildren<engine::TextMesh>(true);
    if (!label) return;
    // The authored size is read when a label is first met, before it is scaled. Enabling the same
    // label again starts from the stored value: 10 gives 9 each time, not 9 and then 8.1.
    if (label != arenaLabel_.get()) {
        arenaLabel_ = label;
        arenaLabelSize_ = label->characterSize();
    }
    label->SetCharacterSize(arenaLabelSize_ * RussianArenaLabelScale);
}

void MainMenuScreen::OnSettingsTap(VoTech::VoButtonBase* /*button*/) {
    // No settings window opens once the menu is on its way to another scene.
    if (!isLeaving()) MainMenuSettingsPopup::Create(WindowDepth);
}

std::optional<engine::Routine> MainMenuScreen::StartSpecial() { return AnnounceArena(); }

engine::Routine MainMenuScreen::AnnounceArena() {
    bool justOpened = false;
    // An arena that isn't available ends the routine here, so the hero window isn't used up before
    // the arena opens.
    if (!ArenaSession::CheckAvailable(justOpened)) co_return;
    if (justOpened)
        co_yield WaitUntilDone(engine::Ref<VoTech::AlertPopup>(
            VoTech::AlertPopup::Create(ArenaAlertDepth, Localization::GetMessage("Arena.AvailableMessage"))));
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    if (!prefs || prefs->GetInt(PromoShownKey, 0) != 0) co_return;
    // The mark is saved before the window appears, so quitting while it is open doesn't bring it
    // back next time.
    prefs->SetInt(PromoShownKey, 1);
    prefs->Save();
    co_yield WaitUntilDone(engine::Ref<VoTech::RewardPopup>(
        VoTech::RewardPopup::Create(PromoDepth, Localization::GetMessage("Arena.ElementalistAvailableMessage"),
                                    elementalistBundle, elementalistSprite)));
}

}  // namespace Kestrava::Tome1
