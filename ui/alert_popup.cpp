// The message box.
#include "ui/alert_popup.h"

#include "engine/graphics/text_mesh.h"
#include "framework/text/vo_text.h"
#include "render/buttons/vo_button_base.h"
#include "ui/label_text.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace VoTech {

// Builds a message box from a template and closes it on OK. Create only stores the message;
// OnConfigure wraps it into the label, so a later change to the field does not reach the screen,
// and OnOpen wires the button and pad.
AlertPopup* AlertPopup::Create(float z, std::string_view message) {
    AlertPopup* popup = InstantiatePopup<AlertPopup>(TemplatePath, z);
    if (popup) popup->message = std::string(message);
    return popup;
}

void AlertPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("okButton", okButton)("messageLabel", messageLabel)("message", message);
}

void AlertPopup::OnConfigure() { SetLabelText(messageLabel.get(), VoText::Wrap(message, WrapLength)); }

void AlertPopup::OnOpen() {
    if (VoButtonBase* ok = okButton.get()) {
        // The popup is looked up again at each tap, and a null result is ignored.
        ok->TapHandler = [self = engine::Ref<AlertPopup>(this)](VoButtonBase* button) {
            if (AlertPopup* popup = self.get()) popup->Close(button);
        };
    }
    WalkByPad(*this, {{okButton.get()}}, okButton.get());
}

}  // namespace VoTech
