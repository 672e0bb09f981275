// The yes/no question.
#include "ui/prompt_popup.h"

#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/text/vo_text.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "ui/label_text.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace VoTech {

namespace {

// A reference with no button behind it counts as not pressed, so a template without one of the
// buttons still polls.
bool Fired(const engine::Ref<VoButtonBase>& button) {
    const VoButtonBase* b = button.get();
    return b && b->fireAction;
}

void MoveBy(VoButtonBase* button, engine::Vec3 delta) {
    if (!button) return;
    engine::Transform& t = button->transform();
    t.SetLocalPosition(t.localPosition() + delta);
}

}  // namespace

PromptPopup* PromptPopup::Create(float z, std::string_view message, std::int32_t size) {
    PromptPopup* popup = InstantiatePopup<PromptPopup>(TemplatePath, z);
    if (popup) {
        // The text and size are filled in after the template is made and read in OnConfigure, so
        // configuring has to come later than these two lines.
        popup->message = std::string(message);
        popup->size = size;
    }
    return popup;
}

void PromptPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("yesButton", yesButton)("noButton", noButton)("messageLabel", messageLabel)("message", message)("size", size);
}

// Size 1 is the large layout: sprite scale 1.2, both buttons shifted by (-5, -20) and lines
// wrapped at 40 instead of 35. Any other size keeps the template's layout. The shift is relative,
// so a second pass would move the buttons again, to (-10, -40).
void PromptPopup::OnConfigure() {
    int wrap = WrapLength;
    if (size == 1) {
        if (auto* sprite = object()->GetComponent<VoSprite>()) sprite->SetScale({1.2f, 1.2f});
        MoveBy(yesButton.get(), {-5, -20, 0});
        MoveBy(noButton.get(), {-5, -20, 0});
        wrap = LargeWrapLength;
    }
    SetLabelText(messageLabel.get(), VoText::Wrap(message, wrap));
}

void PromptPopup::OnOpen() {
    // Reset before the polling starts, since OnClose and AwaitResult both read Unknown as "still
    // waiting".
    result_ = PromptPopupResult::Unknown;
    answer_ = StartRoutine(WaitAnswer(), "WaitAnswer");
    WalkByPad(*this, {{yesButton.get()}, {noButton.get()}}, noButton.get());
}

void PromptPopup::OnClose() {
    // Closed some other way before an answer: the buttons no longer answer, and no answer is No. An answer
    // already given keeps its one frame of event.
    if (result_ != PromptPopupResult::Unknown) return;
    // Stopped first, so a later press cannot replace the No set below.
    StopRoutine(answer_);
    result_ = PromptPopupResult::No;
}

engine::Routine PromptPopup::WaitAnswer() {
    for (;;) {
        // Yes is tested first and wins if both buttons fire in the same frame.
        if (Fired(yesButton)) {
            currentEvent_ = std::string(YesEvent);
            result_ = PromptPopupResult::Yes;
            break;
        }
        if (Fired(noButton)) {
            currentEvent_ = std::string(NoEvent);
            result_ = PromptPopupResult::No;
            break;
        }
        co_yield engine::NextFrame{};
    }
    // The event stays readable for this one frame. By the time Close runs the result is set, so
    // OnClose returns early and does not stop the routine that is closing the window.
    co_yield engine::NextFrame{};
    currentEvent_.clear();
    Close();
}

// Each call starts its own routine, so several callers can wait at once; with an answer already
// there the loop is skipped.
engine::WaitHandle PromptPopup::WaitForResult() { return StartRoutine(AwaitResult()); }

engine::Routine PromptPopup::AwaitResult() {
    while (result_ == PromptPopupResult::Unknown) co_yield engine::NextFrame{};
}

}  // namespace VoTech
