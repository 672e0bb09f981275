// RewardPopup: the window that announces a reward: a wrapped message, a picture with an optional caption, an
// optional information button, an OK button, and a sound played as it opens. The world map's rewards make it
// from the map's template; the main menu's arena promotion makes it from the resource "RewardPopup".
//
// The back key (and the pad's Cancel) is its OK.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/graphics_types.h"
#include "ui/popup.h"
#include "ui/popup_sound.h"

namespace VoTech {

class VoSprite;
class VoSpriteButton;

class RewardPopup : public Popup {
public:
    static constexpr std::string_view TypeName = "RewardPopup";
    static constexpr std::string_view TemplatePath = "RewardPopup";
    static constexpr int WrapLength = 38;

    using HintHandler = std::function<void(RewardPopup&)>;

    // The window from the resource at (0, 0, z) with the message and the picture; it opens by itself. None
    // (logged) without the template.
    static RewardPopup* Create(float z, std::string_view message, std::string_view spriteBundle,
                               std::string_view sprite);

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    void SetText(std::string_view message);
    void SetImage(std::string_view spriteBundle, std::string_view sprite);
    void OffsetImageToCenter();
    // Shows the caption on the picture; an empty one hides it.
    void SetImageText(std::string_view caption);
    // With a handler the information button shows and calls it; without one it is hidden and disabled.
    void SetHint(HintHandler handler);

    engine::Ref<VoButtonBase> okButton;
    engine::Ref<engine::TextMesh> text;
    float imageCenterOffset = 0;
    engine::Ref<VoSprite> image;
    engine::Ref<VoOpacityController> imageTextOpacityController;
    engine::Ref<engine::TextMesh> imageText;
    engine::Ref<VoSprite> hintSprite;
    engine::Ref<VoSpriteButton> hintButton;
    std::string sound;

protected:
    void OnConfigure() override;
    void OnOpen() override;

private:
    HintHandler onHint_;
    PopupSound sound_;
};

}  // namespace VoTech
