// The in-game settings window.
#include "shell/settings/settings_popup.h"

#include "model/books/products_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/loader.h"
#include "shell/settings/sub_window.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace Kestrava {

namespace {

constexpr std::string_view kMainMenu = "mainmenu";

}  // namespace

SettingsPopup* SettingsPopup::Create(float z) { return VoTech::InstantiatePopup<SettingsPopup>(TemplatePath, z); }

void SettingsPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("closeButton", closeButton)("volumeButton", volumeButton)("difficultyButton", difficultyButton);
    f("mainMenuButton", mainMenuButton)("volumePopup", volumePopup)("difficultyPopup", difficultyPopup);
    f("disableDifficulty", disableDifficulty);
}

// The flag is read into the button once, here, so an opener has to set disableDifficulty before
// the window is configured.
void SettingsPopup::OnConfigure() {
    if (VoTech::VoSpriteButton* difficulty = difficultyButton.get()) difficulty->IsEnabled = !disableDifficulty;
}

void SettingsPopup::OnOpen() {
    const engine::Ref<SettingsPopup> self(this);
    if (VoTech::VoSpriteButton* close = closeButton.get()) {
        close->TapHandler = [self](VoTech::VoButtonBase* button) {
            if (SettingsPopup* popup = self.get()) popup->Close(button);
        };
    }
    if (VoTech::VoSpriteButton* volume = volumeButton.get()) {
        volume->TapHandler = [self](VoTech::VoButtonBase*) {
            if (SettingsPopup* popup = self.get()) popup->OpenSubWindow(popup->volumePopup);
        };
    }
    if (VoTech::VoSpriteButton* difficulty = difficultyButton.get()) {
        difficulty->TapHandler = [self](VoTech::VoButtonBase*) {
            // Tested again at the tap, so a flag set after OnConfigure still keeps the difficulty
            // window from opening.
            if (SettingsPopup* popup = self.get(); popup && !popup->disableDifficulty)
                popup->OpenSubWindow(popup->difficultyPopup);
        };
    }
    if (VoTech::VoSpriteButton* mainMenu = mainMenuButton.get()) {
        mainMenu->TapHandler = [self](VoTech::VoButtonBase*) {
            if (SettingsPopup* popup = self.get()) popup->OnMainMenuTap();
        };
    }
    // The pad walks the buttons from the top; its Cancel closes the window.
    VoTech::WalkByPad(*this,
                      {{volumeButton.get()}, {difficultyButton.get()}, {mainMenuButton.get()}, {closeButton.get()}},
                      closeButton.get());
}

void SettingsPopup::OnClose() {
    // The same four buttons that OnOpen binds; the two lists have to be kept in step.
    for (const auto& ref : {closeButton, volumeButton, difficultyButton, mainMenuButton})
        if (VoTech::VoSpriteButton* button = ref.get()) button->TapHandler = nullptr;
}

void SettingsPopup::OpenSubWindow(const engine::Template& source) {
    if (locked_) return;
    // Locked before the sub-window is made, so a tap arriving during its creation is turned away.
    // Failure unlocks again, otherwise the buttons would stay dead.
    locked_ = true;
    // The namespace prefix is needed: inside this class the bare name finds the member function,
    // not the free one.
    VoTech::Popup* sub = Kestrava::OpenSubWindow(source, *this);
    if (!sub) {
        locked_ = false;
        return;
    }
    subWindow_ = engine::Ref<VoTech::Popup>(sub);
    const engine::Ref<SettingsPopup> self(this);
    // The lock outlives this call. It is lifted by the callback handed to the routine, which first
    // checks that this window still exists.
    StartRoutine(GiveWay(engine::Ref<VoTech::Popup>(this), subWindow_, true,
                         [self] {
                             if (SettingsPopup* popup = self.get()) popup->locked_ = false;
                         }),
                 "WaitForPopup");
}

// There are two ways out. With onMainMenu set, the window closes itself and hands over to the
// opener; without it, the level is loaded directly and the window is not closed here.
void SettingsPopup::OnMainMenuTap() {
    if (onMainMenu) {
        // A second tap on a window that is already finished, or one during the opening of a
        // sub-window, must not run the opener's exit.
        if (locked_ || isFinished()) return;
        // Copied before Close, so that the call below does not depend on the member still being
        // there once the window has closed.
        const std::function<void()> leave = onMainMenu;
        Close();
        leave();
        return;
    }
    // The curtain ignores a second load while one is under way, so repeated taps leave one curtain.
    if (GameData::ProductsManager::isOmnibus) GameData::ProductsManager::LoadLevel(kMainMenu);
    else Loader::LoadLevel(kMainMenu);
}

}  // namespace Kestrava
