/*
 * Draws a wave's enemy army in stages and converts armies to and from Json records. DrawEnemyArmy
 * filters the kinds into a pool and fills the army with stacks of no creatures; the two caps then
 * exchange kinds in place, and the counts come last because they depend on the final kind. Both
 * caps keep a running sum of levels instead of adding it up again after each exchange. Stacks
 * point at the caller's kinds, so those must outlive the army. Adding, removing or moving a draw
 * changes the army that a given source yields.
 */
#include "arena/enemy_army.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/data/quantity.h"

namespace Kestrava::Arena {

namespace {

using GameData::CreatureMetadata;
using GameData::Json;

// Needs a stack with its kind set. Stacks drawn from the pool meet this, since EnemyPool leaves
// null kinds out.
std::int32_t Level(const GameData::PlayerArmy& stack) { return stack.Creature->level; }

std::int32_t LevelSum(const EnemyArmy& army) {
    std::int32_t sum = 0;
    for (const auto& stack : army) sum = GameData::Quantity::Add(sum, Level(stack));
    return sum;
}

// The stacks that satisfy `keep`, by index in army order.
template <class Keep>
std::vector<std::size_t> StacksWhere(const EnemyArmy& army, Keep keep) {
    std::vector<std::size_t> stacks;
    for (std::size_t i = 0; i < army.size(); ++i)
        if (keep(army[i])) stacks.push_back(i);
    return stacks;
}

}  // namespace

std::vector<const CreatureMetadata*> EnemyPool(EnemyKinds kinds, const WaveInfo& wave) {
    std::vector<const CreatureMetadata*> pool;
    for (const CreatureMetadata* kind : kinds)
        if (kind && kind->level <= wave.MaxLevel) pool.push_back(kind);
    return pool;
}

void CapStars(EnemyArmy& army, EnemyKinds pool, const WaveInfo& wave, ArenaDraws& draws) {
    if (wave.MaxStars <= 0) return;
    std::int32_t sum = LevelSum(army);
    std::vector<const CreatureMetadata*> lower;
    while (sum > wave.MaxStars) {
        // Gathered anew in each round, because a stack that was lowered may still be above level 1
        // and can be lowered again.
        std::vector<std::size_t> candidates = StacksWhere(army, [](const auto& s) { return Level(s) > 1; });
        std::size_t picked = 0;
        lower.clear();
        while (lower.empty()) {
            if (candidates.empty()) return;
            // The search relies on Take removing what it picks: a stack with no lower kind is then
            // not tried again in this round, and the list runs out at last.
            picked = draws.Take(candidates);
            for (const CreatureMetadata* kind : pool)
                if (kind->level < Level(army[picked])) lower.push_back(kind);
        }
        const CreatureMetadata* kind = lower[draws.Index(lower.size())];
        // With levels 5, 4 and 3 and a cap of 10, turning the 5 into a 2 brings the sum from 12 to
        // 9 and ends the loop. Each exchange lowers the sum by at least 1.
        sum = GameData::Quantity::Add(sum, kind->level - Level(army[picked]));
        army[picked].Creature = kind;
    }
}

void CapMinimums(EnemyArmy& army, EnemyKinds pool, const WaveInfo& wave, ArenaDraws& draws) {
    if (wave.MinShooters <= 0 && wave.MinMelee <= 0) return;
    const auto n = static_cast<std::int32_t>(army.size());
    const auto shooters = static_cast<std::int32_t>(
        std::count_if(army.begin(), army.end(), [](const auto& s) { return s.Creature->isShooter; }));
    // With 6 stacks, at least 1 shooter and at least 2 melee, the range is 1 to 4. When both
    // minimums can't fit, the shooters' one wins: 3 stacks with minimums of 2 and 2 give an upper
    // bound of 2.
    const std::int32_t upper = std::max(wave.MinShooters, n - wave.MinMelee);
    if (wave.MinShooters <= shooters && shooters <= upper) return;
    const std::int32_t target = draws.Between(wave.MinShooters, upper);
    // The present number lies outside the range and the target inside it, so they differ and at
    // least one swap is wanted. Five shooters and a target of 3 mean two shooters are to be
    // replaced.
    const bool tooMany = target < shooters;
    std::int32_t total = LevelSum(army);
    // Gathered once for all swaps: a swapped stack is of the other sort and must not come up
    // again.
    std::vector<std::size_t> candidates =
        StacksWhere(army, [tooMany](const auto& s) { return s.Creature->isShooter == tooMany; });
    std::vector<const CreatureMetadata*> replacements;
    for (std::int32_t swap = std::abs(target - shooters); swap > 0; --swap) {
        std::size_t picked = 0;
        replacements.clear();
        while (replacements.empty()) {
            if (candidates.empty()) return;
            picked = draws.Take(candidates);
            // The cap is the level at which the total just meets MaxStars: a stack of level 3 in
            // an army of 12 under a cap of 14 may go up to 5. The floor of 1 still admits kinds of
            // level 1 when the army is over its cap.
            const std::int32_t cap =
                wave.MaxStars <= 0 ? wave.MaxLevel : std::max(1, Level(army[picked]) + wave.MaxStars - total);
            std::int32_t best = 0;
            for (const CreatureMetadata* kind : pool) {
                if (kind->isShooter == tooMany || kind->level > cap) continue;
                // A higher level empties the list and an equal one joins it, so levels 2, 4, 3, 4
                // leave both kinds of level 4. The first fitting kind enters whatever its level.
                if (replacements.empty() || kind->level > best) {
                    replacements.clear();
                    best = kind->level;
                }
                if (kind->level == best) replacements.push_back(kind);
            }
        }
        const CreatureMetadata* kind = replacements[draws.Index(replacements.size())];
        total = GameData::Quantity::Add(total, kind->level - Level(army[picked]));
        army[picked].Creature = kind;
    }
}

std::int32_t CountFor(const CreatureMetadata& kind, std::int32_t budget) {
    // The division drops the remainder: a budget of 100 at leadership 30 gives 3 creatures, and a
    // budget of 20 gives none.
    return kind.leadership > 0 ? budget / kind.leadership : 0;
}

EnemyArmy DrawEnemyArmy(EnemyKinds kinds, const WaveInfo& wave, std::int32_t heroLeadership, ArenaDraws& draws) {
    const std::vector<const CreatureMetadata*> pool = EnemyPool(kinds, wave);
    EnemyArmy army;
    if (pool.empty()) return army;
    army.reserve(static_cast<std::size_t>(std::max(0, wave.Count)));
    for (std::int32_t i = 0; i < wave.Count; ++i) army.push_back({pool[draws.Index(pool.size())], 0});
    CapStars(army, pool, wave, draws);
    CapMinimums(army, pool, wave, draws);
    // Going backwards, an erase shifts just the stacks already handled. It also fixes the order of
    // the budget draws.
    for (std::size_t i = army.size(); i-- > 0;) {
        std::int32_t budget = heroLeadership;
        if (wave.MinLeadership > 0) {
            budget = draws.Between(wave.MinLeadership, wave.MaxLeadership);
            // A drawn budget of 0 or less falls back to the hero's leadership, as does a wave
            // without a minimum, which makes no draw here.
            if (budget <= 0) budget = heroLeadership;
        }
        army[i].Count = CountFor(*army[i].Creature, budget);
        if (army[i].Count <= 0) army.erase(army.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return army;
}

Json EnemyRecord(const EnemyArmy& army) {
    // Made an array from the start, so an empty army is recorded as an empty list, not as null.
    Json record = Json::array();
    for (const auto& stack : army) {
        Json entry = Json::object();
        entry["name"] = stack.Creature->className;
        entry["count"] = stack.Count;
        record.push_back(std::move(entry));
    }
    return record;
}

EnemyArmy RestoreEnemyArmy(const Json& record, EnemyKinds kinds) {
    EnemyArmy army;
    if (!record.is_array()) return army;
    for (const Json& entry : record) {
        const std::string name = GameData::ReadString(entry, "name");
        const std::int32_t count = GameData::ReadInt(entry, "count");
        if (name.empty() || count <= 0) continue;
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const CreatureMetadata* k) { return k && k->className == name; });
        if (kind == kinds.end()) continue;
        army.push_back({*kind, count});
    }
    return army;
}

}  // namespace Kestrava::Arena
