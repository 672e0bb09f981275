// The item card.
#include "ui/item_info_popup.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"
#include "ui/hero_items_popup_attribute.h"

namespace VoTech {

namespace {

// Turns an item into the content of the inherited card and adds a row of attribute lines.
// OnConfigure derives the title, description and icon from item and heroLevel, has PlaceAttributes
// build the row, and then lets InfoPopup write the content into the widgets. The wording rules and
// the row's x positions sit in static functions that need no window.
std::string LevelLine(std::int32_t minLevel, std::int32_t heroLevel) {
    // A hero exactly at the required level counts as having reached it.
    const bool below = heroLevel < minLevel;
    const std::string_view id = below ? ItemInfoPopup::MinLevelRequiredId : ItemInfoPopup::LevelRequiredId;
    const std::string_view colour = below ? ItemInfoPopup::BelowLevelColour : ItemInfoPopup::LevelReachedColour;
    return "<color=" + std::string(colour) + ">" + Localization::GetMessageFormat(id, minLevel) + "</color>";
}

}  // namespace

// A blank description with minLevel 3 shows the level line alone at full opacity; with minLevel 1
// it shows the dimmed message. Level 1 is never mentioned as a requirement.
ItemInfoPopup::Description ItemInfoPopup::DescribeItem(const ItemContent& item, std::int32_t heroLevel) {
    if (!VoText::IsNullOrWhiteSpace(item.description)) {
        std::string text = item.description;
        if (item.minLevel >= 2) text += "\n" + LevelLine(item.minLevel, heroLevel);
        return {text, 1};
    }
    if (item.minLevel > 1) return {LevelLine(item.minLevel, heroLevel), 1};
    return {Localization::GetMessage(NoSpecialPropertiesId), NoPropertiesOpacity};
}

std::vector<float> ItemInfoPopup::AttributePositions(const std::vector<AttributeIcon>& icons, float centre,
                                                     float spacing) {
    std::vector<float> out;
    if (icons.empty()) return out;
    const std::size_t n = icons.size();
    float extra = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) extra += icons[i].extraOffset;
    // With centre 100, spacing 60 and three icons without extra offsets, the row starts at 40 and
    // continues at 100 and 160.
    float x = centre - (extra + spacing * 0.5f * static_cast<float>(n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(x);
        // An icon's extraOffset widens the gap after it, so the last icon's has no effect.
        x += spacing + icons[i].extraOffset;
    }
    return out;
}

void ItemInfoPopup::Fields(engine::FieldSet& f) {
    InfoPopup::Fields(f);
    f("attributePrototype", attributePrototype)("attributes", attributes)("attributeSpacing", attributeSpacing);
}

void ItemInfoPopup::OnConfigure() {
    title = item.title;
    const Description shown = DescribeItem(item, heroLevel);
    description = shown.text;
    if (VoTextMesh* label = descriptionLabel.get()) label->SetOpacity(shown.opacity);
    iconSpriteBundle = item.iconBundle;
    iconSprite = item.iconSprite;
    PlaceAttributes();
    // Must come last, because the base reads the fields set above. Values an opener put in them
    // directly are overwritten.
    InfoPopup::OnConfigure();
}

void ItemInfoPopup::PlaceAttributes() {
    engine::Object* row = attributes.get();
    if (!row || attributePrototype.empty()) return;
    const engine::Vec3 centre = row->transform().position();
    const std::vector<float> xs = AttributePositions(item.attributeIcons, centre.x, attributeSpacing);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        engine::Object* line = engine::Engine::current().Instantiate(attributePrototype, engine::Vec3{0, 0, 0}, row);
        if (!line) return;
        // The x values were computed from the row's position(), so they are applied with
        // SetPosition and not as local offsets.
        line->transform().SetPosition({xs[i], centre.y, centre.z});
        if (auto* view = line->GetComponent<HeroItemsPopupAttribute>()) {
            view->Configure(item.attributeIcons[i].icon, item.attributeIcons[i].value);
            // Ties the line's opacity controller to the card's.
            if (VoOpacityController* own = view->opacityController.get()) own->opacityController = opacityController;
        }
        // Switched on only once it is placed and filled.
        line->SetActive(true);
    }
}

}  // namespace VoTech
