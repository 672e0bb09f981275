// What an item's card (ItemInfoPopup) shows of a catalogue item: its title, description, level, icon and
// attribute bonuses, for a hero of the given level.
#pragma once

#include <cstdint>

#include "ui/item_info_popup.h"

namespace Kestrava::GameData {
class Item;
}

namespace Kestrava {

VoTech::ItemInfoPopup::ItemContent ItemCardContent(const GameData::Item& item);
// Fills the card (before it starts) with the item, for the current save's hero (level 1 without one).
void FillItemCard(VoTech::ItemInfoPopup& card, const GameData::Item& item);

}  // namespace Kestrava
