// Placeholder art of the shops: the shop window's backs for up to three offers ("back") and for four
// ("back2"), an offer's card ("slot_card"), the sold-out stamp ("sold_out"), the buy
// button ("buy", "buy_tap", "buy_disabled"), the information and close buttons ("info", "info_tap",
// "close", "close_tap"), and on the map the shop's stall ("icon_shop"), its accent glow ("accent") and the
// bobbing purse over it ("marker").
#pragma once

#include <vector>

#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

std::vector<SheetAnimation> ShopAnimations();

}  // namespace Kestrava::Tools
