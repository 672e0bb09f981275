// The first campaign's rule tables: its difficulty levels, hero levels, the attributes and item slots its hero
// has, and the attribute-level table behind the attribute values.
#pragma once

#include <array>
#include <cstdint>

#include "model/data/player_types.h"
#include "model/data/tables.h"

namespace Kestrava::Tome1::GameData {

using Kestrava::GameData::DifficultyInfo;
using Kestrava::GameData::LevelInfo;
using Kestrava::GameData::PlayerAttribute;
using Kestrava::GameData::PlayerItemSlot;

class Tables {
public:
    Tables() = delete;

    static constexpr std::int32_t MaxLevel = 11;
    static constexpr std::int32_t MaxAttributeLevel = 7;
    static constexpr std::int32_t BaseSpirit = 10;

    // Easy, normal, hard.
    static const std::array<DifficultyInfo, 3>& Difficulties();
    // Row = hero level, 0 to MaxLevel, with the experience that reaches the next level: the campaign's battles,
    // each won once, carry the hero from level 1 to the top level with the final battle.
    static const std::array<LevelInfo, MaxLevel + 1>& Levels();
    static const std::array<PlayerAttribute, 5>& AvailableAttributes();
    static const std::array<PlayerItemSlot, 4>& ItemSlots();
    // One row per entry of AvailableAttributes, one column per attribute level 0 to MaxAttributeLevel.
    static const std::array<std::array<std::int32_t, MaxAttributeLevel + 1>, 5>& AttributeLevels();

    // The value of the attribute in row `row` at `level`: the sum of the row's columns 0 to level inclusive
    // (levels beyond the table count as its last column); 0 for a negative level or a row outside the table.
    static std::int32_t AttributeLevelValue(std::size_t row, std::int32_t level);
};

}  // namespace Kestrava::Tome1::GameData
