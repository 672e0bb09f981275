/*
 * Copies a catalogue item into the content of an item card. FillItemCard adds the level of the
 * current save's hero, and leaves the card's own level untouched when there is no save.
 */
#include "campaign/map/item_card.h"

#include <vector>

#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/sprites/sprite_bundle.h"

namespace Kestrava {

VoTech::ItemInfoPopup::ItemContent ItemCardContent(const GameData::Item& item) {
    VoTech::ItemInfoPopup::ItemContent content;
    content.title = item.title();
    content.description = item.description();
    content.minLevel = item.minLevel;
    // An item without a bundle path loads nothing and keeps the content's default bundle.
    if (!item.iconBundle.empty()) content.iconBundle = VoTech::VoSpriteBundle::LoadPath(item.iconBundle);
    content.iconSprite = item.iconSprite;
    std::vector<GameData::ItemAttributeIcon> bonuses;
    item.FillAttributeIcons(bonuses);
    for (const auto& b : bonuses) content.attributeIcons.push_back({b.icon, b.value, b.extraOffset});
    return content;
}

void FillItemCard(VoTech::ItemInfoPopup& card, const GameData::Item& item) {
    card.item = ItemCardContent(item);
    if (GameData::Save* save = GameData::Save::Current()) card.heroLevel = save->Player().level();
}

}  // namespace Kestrava
