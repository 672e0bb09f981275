// InfoPopup: a card with a title, an optional comment, a wrapped description and an icon (spells, creature
// abilities, effects, stars). It has no factory: the world map, the battle, the arena and the creature cards
// copy their own template, set the content and switch it on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/graphics_types.h"
#include "render/render_types.h"
#include "ui/popup.h"

namespace VoTech {

class InfoPopup : public Popup {
public:
    static constexpr std::string_view TypeName = "InfoPopup";
    static constexpr int DescriptionWrapLength = 32;
    // Where a creature figure's feet go, so that the figure stands in the icon's frame.
    static constexpr engine::Vec2 UnitPivotOffset{0, -48};

    void Fields(engine::FieldSet& f) override;

    // Content, set before the window starts.
    std::string title;
    std::string comment;
    std::string description;
    std::shared_ptr<VoSpriteBundle> iconSpriteBundle;
    std::string iconSprite;
    bool iconPivotAsUnit = false;
    // Called once, with the window, when it closes.
    std::function<void(InfoPopup*)> onClose;

    engine::Ref<VoButtonBase> okButton;
    engine::Ref<engine::TextMesh> titleLabel;
    engine::Ref<VoTextMesh> commentLabel;
    engine::Ref<VoTextMesh> descriptionLabel;
    engine::Ref<VoSprite> image;

protected:
    void OnConfigure() override;
    void OnClose() override;

private:
    std::string iconSpriteBundlePath_;
};

}  // namespace VoTech
