/*
 * Works out what the hero's next level would bring, without changing the hero. The hero names up
 * to two candidate attributes, and Choice checks each against the attribute table and the level
 * cap. How many levels a candidate rises depends on how far it lags behind the other, and the
 * table then gives the amount to show.
 */
#include "campaign/windows/level_up_rules.h"

#include <algorithm>

#include "model/data/quantity.h"
#include "model/tome1/tome1_player.h"
#include "model/tome1/tome1_tables.h"

namespace Kestrava::Tome1::UI {

namespace Quantity = Kestrava::GameData::Quantity;
using Tome1Tables = Tome1::GameData::Tables;

std::int32_t LeadershipGain(std::span<const Kestrava::GameData::LevelInfo> levels, std::int32_t level) {
    if (levels.empty()) return 0;
    const auto last = static_cast<std::int32_t>(levels.size()) - 1;
    // Rows are clamped to the table, so at its last row both lookups read the same entry and the
    // gain is 0.
    const auto row = [&](std::int32_t i) {
        return levels[static_cast<std::size_t>(std::clamp(i, 0, last))].Leadership;
    };
    return row(Quantity::Add(level, 1)) - row(level);
}

std::int32_t LevelUpIncrement(std::int32_t ownLevel, std::int32_t otherLevel) {
    // An attribute at 2 beside one at 6 rises by 2, beside one at 5 by 1. The subtraction is done
    // in 64 bits so that it cannot overflow.
    return static_cast<std::int64_t>(otherLevel) - ownLevel >= 4 ? 2 : 1;
}

std::int32_t AttributeGain(std::span<const std::int32_t> gains, std::int32_t level, std::int32_t increment) {
    std::int32_t sum = 0;
    // Entry i is what reaching level i adds: from level 3 an increment of 2 sums entries 4 and 5.
    // Entries outside the table add nothing, and the 64-bit bounds keep level + increment from
    // overflowing.
    for (std::int64_t i = static_cast<std::int64_t>(level) + 1; i <= static_cast<std::int64_t>(level) + increment; ++i)
        if (i >= 0 && i < static_cast<std::int64_t>(gains.size()))
            sum = Quantity::Add(sum, gains[static_cast<std::size_t>(i)]);
    return sum;
}

namespace {

// The row of the attribute in the hero's attribute list, or -1 for one the hero lacks.
int RowOf(const GameData::Player& hero, PlayerAttribute attribute) {
    const auto attributes = hero.Attributes();
    const auto at = std::find(attributes.begin(), attributes.end(), attribute);
    return at == attributes.end() ? -1 : static_cast<int>(at - attributes.begin());
}

LevelUpChoice Choice(const GameData::Player& hero, PlayerAttribute attribute, PlayerAttribute other, bool pair) {
    LevelUpChoice choice;
    choice.attribute = attribute;
    // The hero's attribute list and the table share one order, so a change to either must be made
    // in both. The early returns leave the attribute set but not offered, which lets the window
    // still name it.
    const int row = RowOf(hero, attribute);
    const auto& table = Tome1Tables::AttributeLevels();
    if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return choice;
    const std::int32_t level = hero.AttributeLevels.Get(attribute);
    if (level >= Tome1Tables::MaxAttributeLevel) return choice;
    choice.offered = true;
    choice.increment = pair ? LevelUpIncrement(level, hero.AttributeLevels.Get(other)) : 1;
    // Capped before the gain is summed: one level below the maximum an increment of 2 becomes 1,
    // and the gain counts that level alone.
    choice.increment = std::min(choice.increment, Tome1Tables::MaxAttributeLevel - level);
    choice.gain = AttributeGain(table[static_cast<std::size_t>(row)], level, choice.increment);
    return choice;
}

}  // namespace

LevelUpOffer MakeLevelUpOffer(const GameData::Player& hero, std::int32_t count, PlayerAttribute attr1,
                              PlayerAttribute attr2) {
    LevelUpOffer offer;
    offer.newLevel = Quantity::Add(hero.level(), 1);
    offer.leadershipGain = LeadershipGain(hero.LevelTable(), hero.level());
    // A single candidate has no partner to catch up with, so it rises by 1 and attr2 is ignored.
    // With a count of 0 both choices keep their defaults.
    if (count >= 1) offer.choices[0] = Choice(hero, attr1, attr2, count >= 2);
    if (count >= 2) offer.choices[1] = Choice(hero, attr2, attr1, true);
    return offer;
}

LevelUpOffer MakeLevelUpOffer(const GameData::Player& hero) {
    PlayerAttribute attr1 = PlayerAttribute::Leadership, attr2 = PlayerAttribute::Leadership;
    // The call fills in both attributes, and its count tells how many of them may be used.
    const std::int32_t count = hero.GetAttributesToLevelUp(hero.level(), attr1, attr2);
    return MakeLevelUpOffer(hero, count, attr1, attr2);
}

}  // namespace Kestrava::Tome1::UI
