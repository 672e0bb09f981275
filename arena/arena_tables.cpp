/*
 * Holds the per-wave numbers and looks them up by a zero-based wave index. The rows are filled by
 * position, so a change to the field order of WaveInfo or ShopInfo needs the same change in each
 * row.
 */
#include "arena/arena_tables.h"

#include <algorithm>

namespace Kestrava::Arena {

// Count, MaxLevel, MaxStars, MinShooters, MinMelee, MinLeadership, MaxLeadership, GoldFactor.
const std::array<WaveInfo, WaveCount> Waves{{
    {2, 2, 0, 0, 0, 150, 170, 2.0f},
    {3, 2, 0, 1, 1, 150, 170, 2.0f},
    {3, 3, 0, 1, 1, 220, 250, 2.0f},
    {4, 3, 10, 2, 2, 220, 250, 2.0f},
    {4, 4, 12, 2, 2, 250, 300, 2.0f},
    {4, 4, 14, 2, 2, 330, 400, 1.9f},
    {5, 5, 16, 2, 3, 330, 400, 1.8f},
    {5, 5, 17, 2, 3, 450, 550, 1.6f},
    {5, 5, 18, 3, 3, 700, 770, 1.4f},
    {5, 5, 20, 3, 3, 1000, 1100, 1.4f},
}};

// Units, MaxLevel, Abilities, Spells, SpellsSelection.
const std::array<ShopInfo, WaveCount> Shops{{
    {0, 0, 0, 0, 0},
    {2, 2, 1, 0, 0},
    {2, 3, 0, 1, 2},
    {2, 4, 1, 0, 0},
    {2, 5, 0, 1, 3},
    {2, 5, 1, 0, 0},
    {2, 5, 0, 1, 4},
    {2, 5, 1, 0, 0},
    {2, 5, 0, 1, 5},
    {3, 5, 0, 0, 0},
}};

// Clamped while still signed: -1 reads row 0 and 12 reads row 9, where a cast first would make -1
// a huge index.
const WaveInfo& WaveAt(std::int32_t wave) {
    return Waves[static_cast<std::size_t>(std::clamp(wave, 0, WaveCount - 1))];
}
const ShopInfo& ShopAt(std::int32_t wave) {
    return Shops[static_cast<std::size_t>(std::clamp(wave, 0, WaveCount - 1))];
}

// Read from the session's wave at the time of the call, so it changes as soon as the wave does.
float GoldFactor(const GameData::ArenaSession& session) { return WaveAt(session.Wave()).GoldFactor; }

}  // namespace Kestrava::Arena
