// MainMenuSettingsPopup: the main menu's settings window: the volumes, the display, the platform game service
// and the credits. It opens one sub-window at a time in its own place: it steps 5 units back and closes once
// the sub-window shows; a second request before then is ignored, and a sub-window that cannot be made or goes
// before it shows leaves the window taking taps again.
//
// Template "MainMenuSettingsPopup".
#pragma once

#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class MainMenuSettingsPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "MainMenuSettingsPopup";
    static constexpr std::string_view TemplatePath = "MainMenuSettingsPopup";

    // A new window from the template at (0, 0, z); none (logged) without the template.
    static MainMenuSettingsPopup* Create(float z);

    void Fields(engine::FieldSet& f) override;

    void OnVolumeTap(VoTech::VoButtonBase* button);
    void OnDifficultyTap(VoTech::VoButtonBase* button);
    void OnCreditsTap(VoTech::VoButtonBase* button);
    void OnDisplayTap(VoTech::VoButtonBase* button);
    bool isLocked() const { return locked_; }

    engine::Ref<VoTech::VoButtonBase> _closeButton;
    engine::Ref<VoTech::VoButtonBase> _volumeButton;
    engine::Ref<VoTech::VoButtonBase> _difficultyButton;
    engine::Ref<VoTech::VoButtonBase> _creditsButton;
    engine::Ref<VoTech::VoButtonBase> _displayButton;
    engine::Template _volumePopup;
    engine::Template _displayPopup;
    engine::Ref<VoTech::VoSprite> _languageIcon;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void GiveWayTo(VoTech::Popup* window);

    bool locked_ = false;
};

}  // namespace Kestrava
