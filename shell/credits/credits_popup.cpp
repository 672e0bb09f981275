// The credits window.
#include "shell/credits/credits_popup.h"

#include "model/books/products_manager.h"
#include "render/buttons/vo_button_base.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace Kestrava {

CreditsPopup* CreditsPopup::Create(float z) {
    // The path is read on each call, so a change of the current book takes effect with the next
    // window.
    return VoTech::InstantiatePopup<CreditsPopup>(GameData::ProductsManager::CurrentProduct().CreditsPath, z);
}

void CreditsPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("closeButton", closeButton);
}

void CreditsPopup::OnOpen() {
    if (VoTech::VoButtonBase* close = closeButton.get()) {
        // The handler holds a Ref instead of a bare `this`, so a tap that comes after the window
        // is destroyed finds null and does nothing.
        close->TapHandler = [self = engine::Ref<CreditsPopup>(this)](VoTech::VoButtonBase* button) {
            if (CreditsPopup* popup = self.get()) popup->Close(button);
        };
    }
    // The pad's Cancel closes the credits.
    VoTech::WalkByPad(*this, {{closeButton.get()}}, closeButton.get());
}

// Undoes the handler set in OnOpen, so tapping the button again after this cannot call Close a
// second time.
void CreditsPopup::OnClose() {
    if (VoTech::VoButtonBase* close = closeButton.get()) close->TapHandler = nullptr;
}

}  // namespace Kestrava
