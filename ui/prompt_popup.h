// PromptPopup: a yes/no question whose answer the caller awaits (delete a save slot, leave a battle, sell an
// item). The answer is read by polling: WaitForResult ends in the first frame with an answer or once the
// window is gone; a window closed in any way but its buttons answers No. As an animation the prompt reports
// the event "yes" or "no" for one frame after the answer, then closes.
//
// Template "PromptPopup".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/graphics_types.h"
#include "ui/popup.h"

namespace VoTech {

enum class PromptPopupResult : std::int32_t { Unknown = 0, Yes = 1, No = 2 };

class PromptPopup : public Popup {
public:
    static constexpr std::string_view TypeName = "PromptPopup";
    static constexpr std::string_view TemplatePath = "PromptPopup";
    static constexpr std::string_view YesEvent = "yes";
    static constexpr std::string_view NoEvent = "no";
    static constexpr int WrapLength = 35;
    static constexpr int LargeWrapLength = 40;

    // A new question from the template at (0, 0, z); none (logged) without the template.
    static PromptPopup* Create(float z, std::string_view message, std::int32_t size = 0);

    void Fields(engine::FieldSet& f) override;

    // Ends in the first frame in which the window has an answer or no longer exists.
    engine::WaitHandle WaitForResult();
    PromptPopupResult result() const { return result_; }

    std::string message;
    std::int32_t size = 0;
    engine::Ref<VoButtonBase> yesButton;
    engine::Ref<VoButtonBase> noButton;
    engine::Ref<engine::TextMesh> messageLabel;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    engine::Routine WaitAnswer();
    engine::Routine AwaitResult();

    PromptPopupResult result_ = PromptPopupResult::Unknown;
    engine::WaitHandle answer_;
};

}  // namespace VoTech
