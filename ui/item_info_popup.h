// ItemInfoPopup: the information card of an item: its title, its description with the hero level it needs
// (dark red while the hero is below it, dark brown once reached), or a dimmed "no special properties", its
// icon, and a centred row of its attribute bonuses.
//
// The opener fills `item` from the item's template and sets `heroLevel` from the current save before the
// window starts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "ui/info_popup.h"

namespace VoTech {

class ItemInfoPopup : public InfoPopup {
public:
    static constexpr std::string_view TypeName = "ItemInfoPopup";
    static constexpr std::string_view MinLevelRequiredId = "Hero.MinLevelRequired";
    static constexpr std::string_view LevelRequiredId = "Hero.LevelRequired";
    static constexpr std::string_view NoSpecialPropertiesId = "Popups.Item.NoSpecialProperties";
    static constexpr std::string_view BelowLevelColour = "#880000";
    static constexpr std::string_view LevelReachedColour = "#3b1803";
    static constexpr float NoPropertiesOpacity = 0.6f;

    // One attribute bonus: its icon animation, its value text ("+3") and the extra room it takes.
    struct AttributeIcon {
        std::string icon;
        std::string value;
        float extraOffset = 0;
    };
    // What the card shows of an item.
    struct ItemContent {
        std::string title;
        std::string description;
        std::int32_t minLevel = 0;
        std::shared_ptr<VoSpriteBundle> iconBundle;
        std::string iconSprite;
        std::vector<AttributeIcon> attributeIcons;
    };

    // The description and its opacity for an item and a hero level, by the card's rules.
    struct Description {
        std::string text;
        float opacity = 1;
    };
    static Description DescribeItem(const ItemContent& item, std::int32_t heroLevel);
    // The x of each line of a row centred on `centre`.
    static std::vector<float> AttributePositions(const std::vector<AttributeIcon>& icons, float centre, float spacing);

    void Fields(engine::FieldSet& f) override;

    ItemContent item;
    std::int32_t heroLevel = 1;
    engine::Template attributePrototype;
    engine::Ref<engine::Object> attributes;
    float attributeSpacing = 60;

protected:
    void OnConfigure() override;

private:
    void PlaceAttributes();
};

}  // namespace VoTech
