// SettingsPopup: the settings window of the world map and the battle: volume, difficulty, back to the main
// menu, close. The volume and difficulty buttons open their sub-windows in its place (it gives way and closes
// as soon as the sub-window begins to appear); a second tap while one is being opened does nothing. In battle
// the opener sets disableDifficulty before the window starts, and the difficulty button is disabled; the battle
// also sets onMainMenu, so that the way to the main menu goes through the battle's own exit. The pad walks its
// buttons from the top (a disabled difficulty passed over) with its mark beside the hovered one, and its Cancel
// closes the window.
//
// Template "SettingsPopup".
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class SettingsPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "SettingsPopup";
    static constexpr std::string_view TemplatePath = "SettingsPopup";
    // The depth the world map and the battle open it at.
    static constexpr float GameDepth = 20;

    // A new window from the template at (0, 0, z); none (logged) without the template. The caller may set
    // disableDifficulty before the window starts.
    static SettingsPopup* Create(float z);

    void Fields(engine::FieldSet& f) override;

    bool isLocked() const { return locked_; }
    // The sub-window being opened, while it exists.
    VoTech::Popup* subWindow() const { return subWindow_.get(); }

    bool disableDifficulty = false;
    // Set by an opener with a way out of its own (the battle leaves through its exit): the main-menu button
    // closes the window and calls it instead of loading the main menu.
    std::function<void()> onMainMenu;
    engine::Ref<VoTech::VoSpriteButton> closeButton;
    engine::Ref<VoTech::VoSpriteButton> volumeButton;
    engine::Ref<VoTech::VoSpriteButton> difficultyButton;
    engine::Ref<VoTech::VoSpriteButton> mainMenuButton;
    engine::Template volumePopup;
    engine::Template difficultyPopup;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OpenSubWindow(const engine::Template& source);
    void OnMainMenuTap();

    bool locked_ = false;
    engine::Ref<VoTech::Popup> subWindow_;
};

}  // namespace Kestrava
