// AlertPopup: a message with an OK button, for notices (the arena not open yet, a dungeon's rewards, an action
// that cannot be used now). The window starts by itself; callers wait on isFinished or on its going away.
//
// Template "AlertPopup".
#pragma once

#include <string>
#include <string_view>

#include "engine/graphics/graphics_types.h"
#include "ui/popup.h"

namespace VoTech {

class AlertPopup : public Popup {
public:
    static constexpr std::string_view TypeName = "AlertPopup";
    static constexpr std::string_view TemplatePath = "AlertPopup";
    static constexpr int WrapLength = 35;

    // A new alert from the template at (0, 0, z) showing the message; none (logged) without the template.
    static AlertPopup* Create(float z, std::string_view message);

    void Fields(engine::FieldSet& f) override;

    std::string message;
    engine::Ref<VoButtonBase> okButton;
    engine::Ref<engine::TextMesh> messageLabel;

protected:
    void OnConfigure() override;
    void OnOpen() override;
};

}  // namespace VoTech
