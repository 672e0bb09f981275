// The first campaign's hero: its attribute formula, level-ups and its part of the JSON form.
#include "model/tome1/tome1_player.h"

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "model/catalogue/item.h"
#include "model/data/quantity.h"
#include "model/tome1/tome1_tables.h"

namespace Kestrava::Tome1::GameData {

namespace Quantity = Kestrava::GameData::Quantity;

// AttributeLevels is built from the same attribute list that Configure receives. GetAttributeValue
// pairs levels, bonuses and table rows by index, so these lists must keep the same order.
Player::Player(std::int32_t slotCount, std::int32_t maxStars)
    : Kestrava::GameData::Player(slotCount <= 0 ? 5 : slotCount, maxStars <= 0 ? 15 : maxStars, SpellCount) {
    Configure(Tables::AvailableAttributes(), Tables::Levels(), Tables::Difficulties(), Tables::ItemSlots(), {});
    AttributeLevels = PlayerAttributes(Tables::AvailableAttributes());
}

// Null when there is no current hero or when it is of another class, so callers have to check the
// result.
Player* Player::Current() { return dynamic_cast<Player*>(Kestrava::GameData::Player::Current()); }

// All values are recomputed together into attrValues_ and reused until the levels, the bonuses or
// the equipment are marked as changed. For example, attack at level 3 with a bonus of 2 and an
// item giving 1 is 3 + 2 + 1 = 6.
std::int32_t Player::GetAttributeValue(PlayerAttribute attribute) const {
    const auto attributes = Attributes();
    auto position = std::find(attributes.begin(), attributes.end(), attribute);
    if (position == attributes.end()) return 0;

    auto& self = const_cast<Player&>(*this);  // the cache and its flags only
    if (AttributeLevels.IsDirty || AttributeBonuses().IsDirty || equippedItemsDirty_) {
        self.AttributeLevels.IsDirty = false;
        self.AttributeBonuses().IsDirty = false;
        self.equippedItemsDirty_ = false;
        // The second bound is needed because attrValues_ has a fixed five entries, whatever the
        // length of the attribute list.
        for (std::size_t i = 0; i < attributes.size() && i < attrValues_.size(); ++i)
            attrValues_[i] =
                Quantity::Add(AttributeBonuses().GetAt(i), Tables::AttributeLevelValue(i, AttributeLevels.GetAt(i)));
        for (PlayerItemSlot slot : ItemSlots()) {
            const Kestrava::GameData::Item* item = GetEquippedItem(slot);
            if (!item) continue;
            for (const auto& bonus : item->attributeBonuses) {
                auto at = std::find(attributes.begin(), attributes.end(), bonus.attribute);
                // A bonus to an attribute the hero lacks has no place in the cache and is dropped.
                // Bonuses of several items to the same attribute add up.
                if (at == attributes.end()) continue;
                std::int32_t& value = attrValues_[static_cast<std::size_t>(at - attributes.begin())];
                value = Quantity::Add(value, bonus.value);
            }
        }
    }
    std::int32_t value = attrValues_[static_cast<std::size_t>(position - attributes.begin())];
    // The hero level's share is added on each read and stays out of the cache, so the cached
    // number does not depend on the hero level. A level below 1 reads row 1 and one above 11 reads
    // row 11.
    if (attribute == PlayerAttribute::Leadership)
        value = Quantity::Add(
            value, Tables::Levels()[static_cast<std::size_t>(std::clamp(level(), 1, Tables::MaxLevel))].Leadership);
    return value;
}

void Player::NewGame() {
    Kestrava::GameData::Player::NewGame();
    // AttributeLevels is declared in this class, so the base reset does not cover it.
    AttributeLevels.Clear();
}

// When BeginLevelUp refuses, nothing is raised. Otherwise the new attribute level is held within 0
// to 7: level 6 raised by 3 ends at 7, and the level-up still completes.
bool Player::LevelUp(PlayerAttribute attribute, std::int32_t increase) {
    if (!BeginLevelUp()) return false;
    // The table has no column past the last level: a level-up there keeps the attribute where it is.
    AttributeLevels.Set(
        attribute, std::clamp(Quantity::Add(AttributeLevels.Get(attribute), increase), 0, Tables::MaxAttributeLevel));
    EndLevelUp();
    return true;
}

// Levels 1 to 10 have a fixed pair; for other levels two different attributes are drawn at random
// from those that can still rise. Callers must go by the returned count, because an unfilled
// output holds Leadership.
std::int32_t Player::GetAttributesToLevelUp(std::int32_t level, PlayerAttribute& attr1, PlayerAttribute& attr2) const {
    using A = PlayerAttribute;
    struct Pair {
        A first, second;
    };
    static constexpr std::array<Pair, 10> fixed{{{A::Attack, A::Endurance},
                                                 {A::Endurance, A::Knowledge},
                                                 {A::Knowledge, A::Attack},
                                                 {A::Endurance, A::Knowledge},
                                                 {A::Attack, A::Spirit},
                                                 {A::Spirit, A::Endurance},
                                                 {A::Endurance, A::Knowledge},
                                                 {A::Knowledge, A::Spirit},
                                                 {A::Spirit, A::Attack},
                                                 {A::Knowledge, A::Spirit}}};
    if (level >= 1 && level <= 10) {
        // Row 0 belongs to level 1, so level 5 reads row 4 and offers attack and spirit.
        attr1 = fixed[static_cast<std::size_t>(level - 1)].first;
        attr2 = fixed[static_cast<std::size_t>(level - 1)].second;
        return 2;
    }
    // The candidates are the attributes this hero has, in enumeration order: an attribute it lacks (wisdom)
    // could never be raised.
    std::vector<A> candidates;
    for (std::int32_t i = 0; i < Kestrava::GameData::PlayerAttributeCount; ++i) {
        const auto attributes = Attributes();
        if (std::find(attributes.begin(), attributes.end(), static_cast<A>(i)) != attributes.end())
            candidates.push_back(static_cast<A>(i));
    }
    // From the last candidate to the first; a removed one is replaced by the last remaining candidate.
    for (std::size_t i = candidates.size(); i-- > 0;) {
        if (candidates[i] == A::Leadership || AttributeLevels.Get(candidates[i]) >= Tables::MaxAttributeLevel) {
            candidates[i] = candidates.back();
            candidates.pop_back();
        }
    }
    attr1 = attr2 = A::Leadership;
    const auto n = static_cast<int>(candidates.size());
    if (n == 0) return 0;
    const int d = engine::Random::Range(0, n);
    attr1 = candidates[static_cast<std::size_t>(d)];
    if (n == 1) return 1;
    // Overwriting the drawn entry with the last one and drawing from one place fewer keeps the two
    // attributes different. With n = 4 and d = 1, place 1 receives entry 3 and the second draw
    // covers places 0 to 2.
    candidates[static_cast<std::size_t>(d)] = candidates.back();
    const int c = engine::Random::Range(0, n - 1);
    attr2 = candidates[static_cast<std::size_t>(c)];
    return 2;
}

Json Player::DoToElementary() {
    Json out = Kestrava::GameData::Player::DoToElementary();
    out["attributeLevels"] = Kestrava::GameData::AttributesToJson(AttributeLevels);
    return out;
}

void Player::DoFromElementary(const Json& data) {
    Kestrava::GameData::Player::DoFromElementary(data);
    Kestrava::GameData::AttributesFromJson(Kestrava::GameData::Member(data, "attributeLevels"), AttributeLevels);
    // Loaded levels are brought into the range of the attribute-level table, so a stored 12
    // becomes 7 and a negative level becomes 0.
    for (std::size_t i = 0; i < AttributeLevels.attributes().size(); ++i)
        AttributeLevels.SetAt(i, std::clamp(AttributeLevels.GetAt(i), 0, Tables::MaxAttributeLevel));
}

}  // namespace Kestrava::Tome1::GameData
