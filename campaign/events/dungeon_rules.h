// The dungeon's rules, as plain functions over plain values: the enemy set drawn for a visit (never the set
// of the last won battle while there is another), whether a dungeon is empty (its once-per-battle rule) or
// cleaned (its entry limit), the count after a victory and the danger icon's opacity.
#pragma once

#include <cstdint>

#include "model/data/tables.h"

namespace Kestrava::DungeonRules {

// A set index from 0 to setCount - 1, drawn with the global random source: with two sets or more and a last
// won set among them, any set but that one, each as likely; otherwise any set (a last index out of range is
// ignored). -1 when there is no set.
std::int32_t DrawSet(std::int32_t setCount, std::int32_t lastSetIndex);

// The level row of a dungeon for the hero's level (clamped to its rows), none when it has no rows.
const GameData::DungeonLevelInfo* LevelFor(const GameData::DungeonInfo& dungeon, std::int32_t heroLevel);

// Closed until the next ordinary battle is won: a once-per-battle dungeon after a victory in any such one.
bool IsEmpty(const GameData::DungeonInfo& dungeon, bool dungeonEventsWait);
// Closed for good: as many victories as its entry limit allows (a limit of 0 or less: never).
bool IsCleaned(const GameData::DungeonInfo& dungeon, std::int32_t enterCount);
// Whether the danger icon fades with these rules: a dungeon with neither rule keeps it as a battle does.
bool IconFollowsRules(const GameData::DungeonInfo& dungeon);
// The danger icon's opacity: 0 while empty or cleaned, else 1.
float IconOpacity(const GameData::DungeonInfo& dungeon, bool dungeonEventsWait, std::int32_t enterCount);

}  // namespace Kestrava::DungeonRules
