// The reward window.
#include "ui/reward_popup.h"

#include "engine/graphics/text_mesh.h"
#include "framework/text/vo_text.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "ui/label_text.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace VoTech {

RewardPopup* RewardPopup::Create(float z, std::string_view message, std::string_view spriteBundle,
                                 std::string_view sprite) {
    RewardPopup* popup = InstantiatePopup<RewardPopup>(TemplatePath, z);
    // Stops here because the setters below need a window; the caller has to expect null too.
    if (!popup) return nullptr;
    popup->SetText(message);
    popup->SetImage(spriteBundle, sprite);
    return popup;
}

void RewardPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("okButton", okButton)("text", text)("imageCenterOffset", imageCenterOffset)("image", image)(
        "imageTextOpacityController", imageTextOpacityController)("imageText", imageText)("hintSprite", hintSprite)(
        "hintButton", hintButton)("sound", sound);
}

void RewardPopup::SetText(std::string_view message) { SetLabelText(text.get(), VoText::Wrap(message, WrapLength)); }

void RewardPopup::SetImage(std::string_view spriteBundle, std::string_view sprite) {
    // The bundle is loaded only when there is a picture to take it.
    if (VoSprite* picture = image.get()) picture->ChangeBundle(VoSpriteBundle::LoadPath(spriteBundle), sprite);
}

void RewardPopup::OffsetImageToCenter() {
    if (VoSprite* picture = image.get()) picture->SetOffset({0, imageCenterOffset});
}

void RewardPopup::SetImageText(std::string_view caption) {
    // An empty caption leaves the old text in the label and only turns the opacity to 0. Without a
    // controller it therefore hides nothing.
    if (!caption.empty()) SetLabelText(imageText.get(), caption);
    if (VoOpacityController* controller = imageTextOpacityController.get())
        controller->SetOpacity(caption.empty() ? 0.0f : 1.0f);
}

void RewardPopup::SetHint(HintHandler handler) {
    // Stored first, because the hint's opacity, the button's state and the tap handler below all
    // follow from whether onHint_ is filled.
    onHint_ = std::move(handler);
    if (VoSprite* hint = hintSprite.get()) hint->SetOpacity(onHint_ ? 1.0f : 0.0f);
    VoSpriteButton* button = hintButton.get();
    if (!button) return;
    button->IsEnabled = static_cast<bool>(onHint_);
    if (!onHint_) {
        button->TapHandler = nullptr;
        return;
    }
    // Holds a reference rather than a bare pointer, so a tap after the window is gone does
    // nothing. The handler is looked up at the tap, not copied into the lambda.
    button->TapHandler = [self = engine::Ref<RewardPopup>(this)](VoButtonBase*) {
        if (RewardPopup* popup = self.get(); popup && popup->onHint_) popup->onHint_(*popup);
    };
}

// Requested ahead of OnOpen, which plays it; a change to the sound field after this point is not
// picked up.
void RewardPopup::OnConfigure() { sound_.Request(sound); }

void RewardPopup::OnOpen() {
    if (VoButtonBase* ok = okButton.get()) {
        ok->TapHandler = [self = engine::Ref<RewardPopup>(this)](VoButtonBase* button) {
            if (RewardPopup* popup = self.get()) popup->Close(button);
        };
    }
    sound_.Play();
    // One stop for the pad: OK, with the hint button as its information button, and OK again as
    // the way back.
    WalkByPad(*this, {{okButton.get(), hintButton.get()}}, okButton.get());
}

void RewardPopup::OnDestroy() {
    Popup::OnDestroy();
    // Gives the sound back now instead of waiting for the destructor, whose own Release then finds
    // nothing held. Clearing the handler likewise frees whatever it captured.
    sound_.Release();
    onHint_ = nullptr;
}

}  // namespace VoTech
