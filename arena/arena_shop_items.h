// FillShopItems: the current wave's lobby offers as the shop's offer components. The lobby's authored creature,
// ability and spell offers are read as the shop rules see them (arena_shop.h); the wave's picks, drawn or
// restored (FillShop), are appended to the shop's list in shop order, each creature offer with its stock
// written into its startAmount. Offers whose kind is missing from the content are never shown: a creature
// offer without its kind counts as one no budget can lead (it still takes a draw), an ability offer without
// its creature's kind matches no stack.
#pragma once

#include <span>
#include <vector>

#include "arena/arena_run.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_item_kinds.h"

namespace Kestrava::Arena {

void FillShopItems(GameData::ArenaSession& session, std::vector<ShopItem*>& shopItems,
                   std::span<CreatureShopItem* const> creatures, std::span<CreatureAbilityShopItem* const> abilities,
                   std::span<SpellShopItem* const> spells, engine::RandomSource& random = engine::Random::source());

}  // namespace Kestrava::Arena
