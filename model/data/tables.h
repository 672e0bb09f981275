// The campaign's fixed numbers that no template carries, shared by every book: the record types of the
// difficulty, level and dungeon tables, the unit placement in a battle line, the danger grades of a battle,
// the attribute catalogue, the story flag names and a few constants. A book's own tables (the first
// campaign's are in model/tome1/tome1_tables.h) fill the record types with its rows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/data/player_types.h"

namespace Kestrava::GameData {

class Player;

// One point of the extra enemy-army factor by the hero's leadership; points are kept in ascending leadership.
struct DifficultyExtraInfo {
    float extra = 0;
    std::int32_t leadership = 0;
};

// One difficulty level, indexed by the progress's difficulty.
struct DifficultyInfo {
    float armyFactor = 1;
    std::int32_t armyExtraMinLeadership = 0;
    std::int32_t armyExtraMaxLeadership = 0;
    float armyExtraMinFactor = 0;
    float armyExtraMaxFactor = 0;
    std::vector<DifficultyExtraInfo> leadershipExtra;  // may be empty
    float goldIncomeFactor = 0;
    float compensationFactor = 0;
    float healingCostFactor = 0;
    float dungeonGoldFactor = 0;
    float dungeonXPFactor = 0;

    // The piecewise-linear curve over `leadershipExtra`: the first point's extra at or below it, the last
    // point's at or above it, linear in between; 0 without points.
    float GetArmyExtraFactorForLeadership(std::int32_t leadership) const;
};

// One hero level: the experience that leaves it, and the leadership it adds.
struct LevelInfo {
    std::int32_t XP = 0;
    std::int32_t Leadership = 0;
    std::int32_t MonsterPower = 0;
};

// One level of a dungeon: groups of creature kind names and the leadership range of its battles.
struct DungeonLevelInfo {
    std::vector<std::vector<std::string>> Units;
    std::int32_t MinLeadership = 0;
    std::int32_t MaxLeadership = 0;

    // The average battle power of the level's groups: for every kind named, coolness x (MaxLeadership / its
    // leadership + MinLeadership / its leadership, integer divisions) x 0.5 x its leadership, summed and
    // divided by the number of groups. A kind with leadership 0 or less, an unknown kind, or a level without
    // groups adds or reads 0, and is logged.
    float CalculateAveragePower() const;
};

struct DungeonInfo {
    std::int32_t BaseLevel = 0;
    std::vector<DungeonLevelInfo> Levels;
    bool OncePerBattle = false;
    std::int32_t EnterLimit = 0;

    // The dungeon level for a hero level: level - BaseLevel, clamped to the levels there are (0 without any).
    std::int32_t GetDungeonForLevel(std::int32_t level) const;
};

struct BattleDangerInfo {
    std::string_view icon;
    float factor = 0;
};

// An attribute's identifier (the key of its texts) and icon.
struct AttributeInfo {
    std::string_view Id;
    std::string_view Icon;

    // "Attributes.<Id>.Title" and "Attributes.<Id>.Description", localized.
    std::string GetLocalizedTitle() const;
    std::string GetLocalizedDescription() const;
};

class Tables {
public:
    Tables() = delete;

    // Game speed (time scale) of the battle's speed mode.
    static constexpr float SpeedModeFactor = 1.7f;
    static constexpr float SpeedModeFactorInternal = 1.7f;
    static constexpr std::int32_t StoryPlayerSlotCount = 5;
    static constexpr std::int32_t StoryMaxStars = 15;
    static constexpr std::int32_t DifficultiesCount = 3;
    static constexpr std::int32_t MinBattleGoldPerLevel = 11;
    // Rounds within which the player may leave a battle without it counting as a defeat.
    static constexpr std::int32_t MinRetreatRounds = 1;

    // Row n - 1 serves n units: entry a is the start position of the a-th unit, numbered from the centre of
    // the line outwards (0 the centre, odd numbers on one side, even on the other).
    static const std::array<std::vector<std::int32_t>, 7>& UnitPlacement();
    // The row for `units` units; empty for 0 units or more than the table has rows for.
    static std::span<const std::int32_t> UnitPlacementFor(std::int32_t units);

    static const std::array<BattleDangerInfo, 5>& BattleDanger();
    // The danger row of a battle of this power against the hero's army power: the first of rows 0 to 3
    // whose factor is at least power / armyPower, else row 4 (also for an army power of 0 or
    // less).
    static std::int32_t GetBattleDangerRow(float battlePower, float armyPower);

    // Indexed by PlayerAttribute.
    static const std::array<AttributeInfo, PlayerAttributeCount>& Attributes();
    static const AttributeInfo& GetAttribute(PlayerAttribute attribute);

    // The hero's level times MinBattleGoldPerLevel.
    static std::int32_t GetMinBattleGold(const Player& player);
};

// The names of the story flags: boolean keys of the save's story variables.
class Flags {
public:
    Flags() = delete;
    static const std::array<std::string_view, 20>& All();
    // The flags that the skill achievements count.
    static const std::array<std::string_view, 4>& StoryAbilities();
};

}  // namespace Kestrava::GameData
