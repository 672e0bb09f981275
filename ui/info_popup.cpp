// The information card.
#include "ui/info_popup.h"

#include <utility>

#include "engine/graphics/text_mesh.h"
#include "framework/text/vo_text.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "ui/label_text.h"

namespace VoTech {

// Fills a card from its content fields, closes it on OK and reports the closing. Fields may load
// the icon bundle from a path, OnConfigure copies the content into the widgets and extends the OK
// handler, and OnClose runs the callback.
void InfoPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("okButton", okButton)("title", titleLabel)("commentLabel", commentLabel)("descriptionLabel", descriptionLabel)(
        "image", image)("titleText", title)("comment", comment)("description", description)(
        "iconSpriteBundle", iconSpriteBundlePath_)("iconSprite", iconSprite)("iconPivotAsUnit", iconPivotAsUnit);
    // A bundle that is already set wins over the path.
    if (f.reading() && !iconSpriteBundlePath_.empty() && !iconSpriteBundle)
        iconSpriteBundle = VoSpriteBundle::LoadPath(iconSpriteBundlePath_);
}

void InfoPopup::OnConfigure() {
    SetLabelText(titleLabel.get(), title);
    // An empty comment leaves the label's existing text alone.
    if (VoTextMesh* label = commentLabel.get(); label && !comment.empty()) label->SetText(comment);
    if (VoTextMesh* label = descriptionLabel.get())
        label->SetText(VoText::WrapRich(description, DescriptionWrapLength));
    if (VoSprite* icon = image.get()) {
        icon->ChangeBundle(iconSpriteBundle, iconSprite);
        if (iconPivotAsUnit) icon->SetOffset(UnitPivotOffset);
    }
    // The OK button keeps whatever it already does, and closes the card as well.
    if (VoButtonBase* ok = okButton.get()) {
        // The earlier handler runs first and may end the popup, so the popup is looked up only
        // afterwards.
        ok->TapHandler = [previous = std::move(ok->TapHandler),
                          self = engine::Ref<InfoPopup>(this)](VoButtonBase* button) {
            if (previous) previous(button);
            if (InfoPopup* popup = self.get()) popup->Close(button);
        };
    }
}

void InfoPopup::OnClose() {
    // Emptied before the call, so a callback that leads back here finds nothing to run again.
    auto callback = std::move(onClose);
    onClose = nullptr;
    if (callback) callback(this);
}

}  // namespace VoTech
