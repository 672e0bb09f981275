// The first campaign's main menu: the shell's menu with the campaign's settings window on the settings button
// and the arena button of the start panel.
#pragma once

#include "shell/main_menu/main_menu_screen.h"

namespace Kestrava::Tome1 {

class MainMenuScreen final : public Kestrava::MainMenuScreen {
public:
    void OnSettingsTap(VoTech::VoButtonBase* button);

protected:
    void ConfigureSpecial() override;
    void EnablePanelSpecial(MainMenuPanel& panel) override;
};

}  // namespace Kestrava::Tome1
