// The first campaign's main menu: the shell's menu with the campaign's own steps. As it starts it makes the
// first campaign current, ends any arena run (keeping its document), fits the menu background and puts the
// campaign's settings window on the settings button; every start panel gets the arena button (a Russian label
// a little smaller); and once the curtain is gone it announces an arena that has just opened and, once ever,
// presents the arena's extra hero.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "shell/main_menu/main_menu_screen.h"

namespace engine {
class TextMesh;
}

namespace Kestrava::Tome1 {

class MainMenuScreen final : public Kestrava::MainMenuScreen {
public:
    static constexpr std::string_view PromoShownKey = "Arena.ElementalistPromoShown";
    static constexpr float ArenaAlertDepth = 20;
    static constexpr float PromoDepth = 15;
    // The Russian arena label's size, of the authored one.
    static constexpr float RussianArenaLabelScale = 0.9f;

    void Fields(engine::FieldSet& f) override;

    void OnSettingsTap(VoTech::VoButtonBase* button);

    std::string elementalistBundle;
    std::string elementalistSprite;

protected:
    void ConfigureSpecial() override;
    void EnablePanelSpecial(MainMenuPanel& panel) override;
    std::optional<engine::Routine> StartSpecial() override;

private:
    engine::Routine AnnounceArena();
    // The Russian arena label at its share of the authored size, however often the panel is enabled.
    void ScaleArenaLabel(MainMenuPanel& panel);

    engine::Ref<engine::TextMesh> arenaLabel_;
    float arenaLabelSize_ = 0;
};

}  // namespace Kestrava::Tome1
