// The rules of a wave's lobby shop, over plain values: the offers are the lobby's authored creature, ability
// and spell offers, seen as what the rules read of them, and a draw answers which offers to show, in shop
// order, by list and index, with each creature offer's stock. Every random choice comes from the ArenaDraws
// given, in a fixed order.
//
// The creature budget L is the hero's leadership in the first wave and leadership x 0.7 afterwards, in single
// precision, rounded half to even (105 gives 74, 115 gives 80, 150 gives 105). A creature offer's stock is L /
// its creature's leadership; one whose creature needs more than L is not shown.
//
// No offer is ever shown twice in one shop, so no two slots share one offer's stock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "arena/arena_draws.h"
#include "arena/arena_tables.h"
#include "model/data/record_json.h"

namespace Kestrava::GameData {
class Player;
}

namespace Kestrava::Arena {

struct CreatureOffer {
    std::string className;  // the offer's creature kind
    std::int32_t leadership = 0;
    std::int32_t level = 0;
};
struct AbilityOffer {
    std::string flagName;  // the story flag the ability is unlocked by
    bool flagValue = true;
    std::string creatureClass;  // the creature whose ability it unlocks
};
struct SpellOffer {
    std::string spellClass;
};
struct ShopOffers {
    std::span<const CreatureOffer> creatures;
    std::span<const AbilityOffer> abilities;
    std::span<const SpellOffer> spells;
};

// What the shop reads of the hero.
struct ShopHero {
    struct Stack {
        std::string className;
        std::int32_t count = 0;
        std::int32_t maxCount = 0;  // the hero's leadership / the kind's
    };
    std::int32_t leadership = 0;
    std::int32_t slotCount = 0;
    std::vector<Stack> army;          // every owned stack, in the order they were gained
    std::vector<std::string> spells;  // the spells in the hero's spell slots
    GameData::Json variables;         // the run's variables (story flags)
};
ShopHero ShopHeroOf(const GameData::Player& hero, const GameData::Json& variables);

enum class OfferType : std::int32_t { Creature = 1, Ability = 2, Spell = 3 };

struct ShopPick {
    OfferType type = OfferType::Creature;
    std::size_t index = 0;              // into the offers of its type
    std::optional<std::int32_t> stock;  // a creature offer's; the others keep their own
    bool operator==(const ShopPick&) const = default;
};

std::int32_t CreatureBudget(std::int32_t wave, std::int32_t leadership);
// L / the creature's leadership; 0 for a creature of leadership 0 or less.
std::int32_t StockFor(const CreatureOffer& offer, std::int32_t budget);

struct ShopDraw {
    std::vector<ShopPick> picks;
    GameData::Json record = GameData::Json::array();  // one {"type", "name"} per pick, in shop order
    // The first wave's shop was drawn with the last creature offer as its guaranteed extra: the promotion's
    // preference is to be set.
    bool promotionShown = false;
};

// A new draw of the wave's shop. `promotionShown` is the preference that tells whether the first wave's
// guaranteed extra was shown once already.
ShopDraw DrawShop(std::int32_t wave, const ShopOffers& offers, const ShopHero& hero, bool promotionShown,
                  ArenaDraws& draws);
// The offers a record names, in its order, with the creature stock from the budget now: entries without a
// name, of an unknown type, naming no offer, or naming an offer already shown are skipped, and so is a
// creature offer whose creature needs more than the budget.
std::vector<ShopPick> RestoreShop(const GameData::Json& record, const ShopOffers& offers, std::int32_t budget);

}  // namespace Kestrava::Arena
