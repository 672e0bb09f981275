// Progress: a campaign's settings and counters besides the hero: the chosen and the lowest difficulty, the
// tutorial switch and the tutorials already shown, the creature kinds met, the run of lost battles and the
// counters behind some achievements. The save record keeps it under "progress".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/data/name_set.h"
#include "model/data/record_json.h"

namespace Kestrava::GameData {

class Progress {
public:
    static constexpr std::string_view Id = "Progress";
    // The most names one list of the record (tutorials, creature kinds met) keeps; more are not read.
    static constexpr std::size_t MaxNames = 10'000;

    virtual ~Progress() = default;

    std::string_view DataId() const { return Id; }

    // 0 the easiest to 2 the hardest; the setter clamps.
    std::int32_t difficulty() const { return difficulty_; }
    void SetDifficulty(std::int32_t value);
    // The lowest difficulty at which a battle was won, or the current difficulty while none is stored.
    std::int32_t minDifficulty() const { return minDifficulty_.value_or(difficulty_); }
    bool hasMinDifficulty() const { return minDifficulty_.has_value(); }

    // A new campaign: the difficulty and the lowest difficulty both become `value` (clamped).
    void InitializeDifficulty(std::int32_t value);
    // After a victory: stores the current difficulty as the lowest when it is below the stored one or none
    // is stored. False when nothing changed.
    bool UpdateMinDifficulty();

    virtual Json ToElementary() const;
    // Null reads as a new record, except that the difficulty is 1 (normal).
    virtual void FromElementary(const Json& data);

    bool disableTutorial = false;
    NameSet completedTutorials;
    NameSet encounteredCreatures;
    std::int32_t consecutiveLosses = 0;
    std::int32_t difficultyFallbackSkipped = 0;
    std::int32_t chestsPicked = 0;
    std::int32_t speedUsed = 0;
    std::int32_t armorUsed = 0;
    std::int32_t unitsInspired = 0;
    std::int32_t fireArrowDamageDealt = 0;

private:
    std::int32_t difficulty_ = 0;
    std::optional<std::int32_t> minDifficulty_;
};

}  // namespace Kestrava::GameData
