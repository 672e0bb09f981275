#include "content/tome1/shell/main_menu_screen.h"

#include "shell/display/main_menu_settings_popup.h"

namespace Kestrava::Tome1 {

void MainMenuScreen::ConfigureSpecial() {
    if (VoTech::VoButtonBase* settings = settingsButton.get()) {
        const engine::Ref<MainMenuScreen> self(this);
        settings->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuScreen* screen = self.get()) screen->OnSettingsTap(tapped);
        };
    }
}

void MainMenuScreen::EnablePanelSpecial(MainMenuPanel& panel) {
    if (VoTech::VoButtonBase* arena = panel.arenaButton.get()) {
        const engine::Ref<MainMenuScreen> self(this);
        arena->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuScreen* screen = self.get()) screen->OnArenaTap(tapped);
        };
    }
}

void MainMenuScreen::OnSettingsTap(VoTech::VoButtonBase* /*button*/) {
    if (!isLeaving()) MainMenuSettingsPopup::Create(WindowDepth);
}

}  // namespace Kestrava::Tome1
