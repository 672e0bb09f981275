// CreatureAttributes: a creature's numbers: hit points, initiative, speed, the two defences, the damage and
// defence factors, and `custom`, named counters that effects and scripts raise (a flag is set while its
// counter is non-zero; `true` counts as set too). A creature template holds its base record; every stack
// works on a copy that its effects change.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"

namespace Kestrava::GameData {

class CreatureAttributes {
public:
    static constexpr std::string_view SkipTurn = "skipTurn";
    static constexpr std::string_view CantMove = "cantMove";
    static constexpr std::string_view NoEnemyRetaliation = "noEnemyRetaliation";
    static constexpr std::string_view AlwaysRetaliate = "alwaysRetaliate";
    static constexpr std::string_view Silence = "silence";
    static constexpr std::string_view CantRetaliate = "cantRetaliate";

    std::int32_t maxHitPoints = 0;
    std::int32_t initiative = 0;
    std::int32_t speed = 0;
    std::int32_t physicalDefense = 0;
    std::int32_t magicalDefense = 0;
    float damageFactor = 1.0f;
    float defenseFactor = 1.0f;
    nlohmann::json custom = nlohmann::json::object();

    // 0 with "cantMove" or "skipTurn" set, else the speed but at least 1.
    std::int32_t effectiveSpeed() const;
    // Copies the numbers and replaces the flags with a copy of the source's.
    void Assign(const CreatureAttributes& source);

    bool IsSet(std::string_view flag) const;
    // Adds 1 to the flag's counter.
    void Raise(std::string_view flag);

    void Fields(engine::FieldSet& f);
    bool operator==(const CreatureAttributes&) const = default;
};

}  // namespace Kestrava::GameData
