// The arena's fixed tables: for each of the ten waves, the enemy army's shape (WaveInfo) and the lobby
// shop's (ShopInfo), and the six battle scenes a wave is fought on.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/saves/arena_session.h"

namespace Kestrava::Arena {

struct WaveInfo {
    std::int32_t Count = 0;          // enemy stacks
    std::int32_t MaxLevel = 0;       // highest creature level drawn
    std::int32_t MaxStars = 0;       // cap of the sum of the enemy levels; 0 = no cap
    std::int32_t MinShooters = 0;    // wanted ranged stacks (both minimums 0 = no rule)
    std::int32_t MinMelee = 0;       // wanted stacks that do not shoot
    std::int32_t MinLeadership = 0;  // each stack's leadership budget from here (0 = the hero's leadership)
    std::int32_t MaxLeadership = 0;  // to here, inclusive
    float GoldFactor = 0;            // factor of the gold paid for the enemy's losses
};

struct ShopInfo {
    std::int32_t Units = 0;            // creature offers
    std::int32_t MaxLevel = 0;         // highest level of a new kind's offer; 0 = any
    std::int32_t Abilities = 0;        // ability offers
    std::int32_t Spells = 0;           // spell offers
    std::int32_t SpellsSelection = 0;  // how many of the authored spell offers, from the first, may be drawn
};

inline constexpr std::int32_t WaveCount = GameData::ArenaSession::WaveCount;

// Indexed by wave. The first wave's shop does not use its row: it has a rule of its own.
extern const std::array<WaveInfo, WaveCount> Waves;
extern const std::array<ShopInfo, WaveCount> Shops;
// The battle scenes a wave may be fought on.
inline constexpr std::array<std::string_view, 6> Arenas{"arena_battle_1", "arena_battle_2", "arena_battle_3",
                                                        "arena_battle_4", "arena_battle_5", "arena_battle_6"};

// The rows of a wave index, clamped to the tables.
const WaveInfo& WaveAt(std::int32_t wave);
const ShopInfo& ShopAt(std::int32_t wave);
// The gold factor of the session's current wave.
float GoldFactor(const GameData::ArenaSession& session);

}  // namespace Kestrava::Arena
