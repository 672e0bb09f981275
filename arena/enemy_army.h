// The rules of a wave's enemy army, over plain values: the kinds are the lobby's authored list of creature
// kinds (empty entries are ignored), the stacks are {kind, count} in placement order, and every random choice
// comes from the ArenaDraws given, in a fixed order, so one source gives one army.
//
// One draw: the pool is the kinds not above the wave's MaxLevel; the wave's Count stacks each take a random
// kind of the pool (kinds may repeat); CapStars lowers stacks while the levels add up to more than MaxStars;
// CapMinimums swaps stacks to bring the number of shooters between the wave's minimums; then, from the last
// stack to the first, each stack draws its own leadership budget and takes budget / the kind's leadership
// creatures, and a stack of none is dropped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "arena/arena_draws.h"
#include "arena/arena_tables.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player_parts.h"
#include "model/data/record_json.h"

namespace Kestrava::Arena {

using EnemyKinds = std::span<const GameData::CreatureMetadata* const>;
using EnemyArmy = std::vector<GameData::PlayerArmy>;

// The kinds a wave draws from: the set ones not above its MaxLevel, in authored order.
std::vector<const GameData::CreatureMetadata*> EnemyPool(EnemyKinds kinds, const WaveInfo& wave);

// While the levels add up to more than the wave's MaxStars (when it has a cap): a random stack above level 1
// takes a random kind of the pool of a lower level (a stack with no lower kind is passed over). Stops when no
// stack can be lowered.
void CapStars(EnemyArmy& army, EnemyKinds pool, const WaveInfo& wave, ArenaDraws& draws);
// When the wave wants shooters or melee stacks and the number of shooters is outside MinShooters ..
// max(MinShooters, stacks - MinMelee): a target number is drawn in that range and stacks of the surplus sort
// take a kind of the other sort, of the highest level the wave (or its star cap) allows. Stops when no stack
// can be swapped.
void CapMinimums(EnemyArmy& army, EnemyKinds pool, const WaveInfo& wave, ArenaDraws& draws);

// The creatures a stack takes from a leadership budget: budget / the kind's leadership, 0 for a kind whose
// leadership is 0 or less.
std::int32_t CountFor(const GameData::CreatureMetadata& kind, std::int32_t budget);

// One draw of the wave's army; empty for an empty pool (without a draw), or when every stack came to 0.
EnemyArmy DrawEnemyArmy(EnemyKinds kinds, const WaveInfo& wave, std::int32_t heroLeadership, ArenaDraws& draws);

// The record: one {"name": class name, "count": n} per stack, in army order.
GameData::Json EnemyRecord(const EnemyArmy& army);
// The stacks a record names, in its order: an entry without a name, of a class no authored kind has (the
// whole list is searched, not the wave's pool) or with a count of 0 or less is skipped; the first kind of the
// class is used.
EnemyArmy RestoreEnemyArmy(const GameData::Json& record, EnemyKinds kinds);

}  // namespace Kestrava::Arena
