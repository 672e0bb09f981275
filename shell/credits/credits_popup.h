// CreditsPopup: the window that lists the people who made the game, made from the current book's credits
// template and closed by its close button. The main menu opens it at depth 10, the main menu's settings window
// at its own depth.
#pragma once

#include <string_view>

#include "engine/core/instance.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
}

namespace Kestrava {

class CreditsPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "CreditsPopup";
    static constexpr float MainMenuDepth = 10;

    // A new window from the current book's credits template at (0, 0, z); none (logged) without it.
    static CreditsPopup* Create(float z);

    void Fields(engine::FieldSet& f) override;

    engine::Ref<VoTech::VoButtonBase> closeButton;

protected:
    void OnOpen() override;
    void OnClose() override;
};

}  // namespace Kestrava
