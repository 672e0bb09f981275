// What the first campaign's level-up window offers, as plain values: the level about to be reached, the
// leadership that comes with it and the two attribute choices, each with how many attribute levels it adds
// and the attribute value that gains. A choice that names no attribute the hero can still raise (none left to
// offer, one the hero lacks, one already at the top of its table) is not offered: the window shows it
// disabled, and when neither is offered the level is taken with no attribute raised.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/data/player_types.h"
#include "model/data/tables.h"

namespace Kestrava::Tome1::GameData {
class Player;
}

namespace Kestrava::Tome1::UI {

using Kestrava::GameData::PlayerAttribute;

struct LevelUpChoice {
    bool offered = false;
    PlayerAttribute attribute = PlayerAttribute::Leadership;
    std::int32_t increment = 0;
    // The sum of the attribute's gains for its next `increment` levels.
    std::int32_t gain = 0;
};

struct LevelUpOffer {
    std::int32_t newLevel = 0;
    std::int32_t leadershipGain = 0;
    std::array<LevelUpChoice, 2> choices;

    bool anyOffered() const { return choices[0].offered || choices[1].offered; }
};

// The leadership of the level table's row after `level` less that of its row, both rows clamped to the table.
std::int32_t LeadershipGain(std::span<const Kestrava::GameData::LevelInfo> levels, std::int32_t level);
// An attribute that lags the other offered one by four levels or more rises by two at once.
std::int32_t LevelUpIncrement(std::int32_t ownLevel, std::int32_t otherLevel);
// Entries level + 1 .. level + increment of a gains row (entries past the row's end add nothing).
std::int32_t AttributeGain(std::span<const std::int32_t> gains, std::int32_t level, std::int32_t increment);
// The offer for the hero's next level. `count` attributes of (attr1, attr2) are what the hero's rule gave.
LevelUpOffer MakeLevelUpOffer(const GameData::Player& hero, std::int32_t count, PlayerAttribute attr1,
                              PlayerAttribute attr2);
// The offer for the hero's next level, asking the hero's rule for the pair.
LevelUpOffer MakeLevelUpOffer(const GameData::Player& hero);

}  // namespace Kestrava::Tome1::UI
