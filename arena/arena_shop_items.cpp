/*
 * Translates between the lobby's offer components and the plain values of the shop rules. Each
 * component becomes one offer at the same index, FillShop answers picks by index, and those
 * indexes lead back to the components. The spans must therefore stay the same from the reading to
 * the last pick.
 */
#include "arena/arena_shop_items.h"

#include <limits>
#include <string>

#include "model/catalogue/creature_metadata.h"

namespace Kestrava::Arena {

namespace {

CreatureOffer OfferOf(const CreatureShopItem* item) {
    const GameData::CreatureMetadata* kind = item ? GameData::CreatureMetadata::Find(item->creature) : nullptr;
    // The largest int32 is above any lower budget, so ShopList::AddCreature refuses the offer
    // while it keeps its index.
    if (!kind) return {item ? item->creature : std::string(), std::numeric_limits<std::int32_t>::max(), 0};
    return {kind->className, kind->leadership, kind->level};
}

AbilityOffer OfferOf(const CreatureAbilityShopItem* item) {
    if (!item) return {};
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(item->creature);
    return {item->flagName, item->flagValue, kind ? kind->className : std::string()};
}

SpellOffer OfferOf(const SpellShopItem* item) { return {item ? item->spell : std::string()}; }

template <class Item, class Offer>
std::vector<Offer> OffersOf(std::span<Item* const> items) {
    std::vector<Offer> offers;
    offers.reserve(items.size());
    // Null items get an entry too; skipping one would shift the later indexes and show the wrong
    // component.
    for (const Item* item : items) offers.push_back(OfferOf(item));
    return offers;
}

}  // namespace

void FillShopItems(GameData::ArenaSession& session, std::vector<ShopItem*>& shopItems,
                   std::span<CreatureShopItem* const> creatures, std::span<CreatureAbilityShopItem* const> abilities,
                   std::span<SpellShopItem* const> spells, engine::RandomSource& random) {
    // Named variables, because ShopOffers holds only spans into these vectors.
    const auto creatureOffers = OffersOf<CreatureShopItem, CreatureOffer>(creatures);
    const auto abilityOffers = OffersOf<CreatureAbilityShopItem, AbilityOffer>(abilities);
    const auto spellOffers = OffersOf<SpellShopItem, SpellOffer>(spells);
    for (const ShopPick& pick : FillShop(session, {creatureOffers, abilityOffers, spellOffers}, random)) {
        ShopItem* item = nullptr;
        if (pick.type == OfferType::Creature) {
            CreatureShopItem* offer = creatures[pick.index];
            if (offer && pick.stock) offer->startAmount = *pick.stock;
            item = offer;
        } else if (pick.type == OfferType::Ability) {
            item = abilities[pick.index];
        } else {
            item = spells[pick.index];
        }
        // A pick whose component is gone is dropped here, after its draw and its place in the
        // record.
        if (item) shopItems.push_back(item);
    }
}

}  // namespace Kestrava::Arena
