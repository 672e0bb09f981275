// The numbers of a hit: what an action deals (ActionDamage), what the damage rules work on once effects may
// bend it (DamageInput), the range the whole attacking stack can deal (DamageData), and the ways healing
// refills a stack.
#pragma once

#include <cstdint>

#include "engine/core/field_set.h"

namespace Kestrava {

enum class ActionDamageType : std::int32_t { None = -1, Physical = 0, Magical = 1, Raw = 2 };

struct DamageInput {
    ActionDamageType type = ActionDamageType::None;
    std::int32_t minValue = 0;
    std::int32_t maxValue = 0;
    std::int32_t criticalPercent = 0;
    bool criticalAllowed = false;
    float damageFactor = 1;
};

// Authored on actions and traps: the damage of one creature.
struct ActionDamage {
    ActionDamageType type = ActionDamageType::None;
    std::int32_t minValue = 0;
    std::int32_t maxValue = 0;
    std::int32_t criticalPercent = 0;

    DamageInput CreateDamageInput(float damageFactor) const {
        return {type, minValue, maxValue, criticalPercent, true, damageFactor};
    }
    void Fields(engine::FieldSet& f) {
        f("type", type)("minValue", minValue)("maxValue", maxValue)("criticalPercent", criticalPercent);
    }
};

struct DamageData {
    bool hasDamage = false;
    float minValue = 0;
    float maxValue = 0;
    std::int32_t criticalPercent = 0;
    float average() const { return minValue + (maxValue - minValue) * 0.5f; }
};

enum class CreatureStackHealing : std::int32_t { HitPointsOnly = 0, Resurrect = 1, SpawnMore = 2 };

}  // namespace Kestrava
