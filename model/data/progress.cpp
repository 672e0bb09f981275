// Progress and its JSON form.
#include "model/data/progress.h"

#include <algorithm>

#include "engine/core/log.h"
#include "model/data/tables.h"

namespace Kestrava::GameData {
namespace {

// Difficulties are indexes from 0 to DifficultiesCount - 1, so a stored -3 becomes 0.
std::int32_t ClampDifficulty(std::int32_t value) { return std::clamp(value, 0, Tables::DifficultiesCount - 1); }

// The non-blank names, or nothing at all when there are none.
void WriteNames(Json& out, const char* key, const NameSet& names) {
    Json array = Json::array();
    for (const std::string& name : names)
        if (!IsBlank(name)) array.push_back(name);
    // Leaving the key out loses nothing, because ReadNames clears the set before it looks for the
    // member.
    if (!array.empty()) out[key] = std::move(array);
}

// A counter of the record: a whole number from 0 up; a negative one reads as 0.
std::int32_t ReadCount(const Json& data, const char* key) { return std::max(0, ReadInt(data, key)); }

void ReadNames(const Json& data, const char* key, NameSet& names) {
    names.Clear();
    const Json& array = Member(data, key);
    if (!array.is_array()) return;
    if (array.size() > Progress::MaxNames)
        engine::Log::Error("Progress record: " + std::string(key) + " holds " + std::to_string(array.size()) +
                           " names; the first " + std::to_string(Progress::MaxNames) + " are read");
    // The limit counts array entries and not accepted names, so blank entries and those that are
    // not strings use it up too.
    for (std::size_t i = 0; i < std::min(array.size(), Progress::MaxNames); ++i) {
        const Json& name = array[i];
        if (name.is_string() && !IsBlank(name.get_ref<const std::string&>()))
            names.Add(name.get_ref<const std::string&>());
    }
}

}  // namespace

// The lowest difficulty is left alone here; it changes only when UpdateMinDifficulty or
// InitializeDifficulty is called, or a record is read.
void Progress::SetDifficulty(std::int32_t value) { difficulty_ = ClampDifficulty(value); }

void Progress::InitializeDifficulty(std::int32_t value) {
    difficulty_ = ClampDifficulty(value);
    // As a value is stored from the start, UpdateMinDifficulty returns false until the difficulty
    // is set below this one.
    minDifficulty_ = difficulty_;
}

bool Progress::UpdateMinDifficulty() {
    // With 2 stored and the difficulty at 1, the first call stores 1 and returns true, and a
    // second returns false. Going back up to 2 changes nothing.
    if (minDifficulty_ && difficulty_ >= *minDifficulty_) return false;
    minDifficulty_ = difficulty_;
    return true;
}

Json Progress::ToElementary() const {
    Json out = Json::object();
    out["disableTutorial"] = disableTutorial;
    out["consecutiveLosses"] = consecutiveLosses;
    out["difficulty"] = difficulty_;
    out["difficultyFallbackSkipped"] = difficultyFallbackSkipped;
    out["chestsPicked"] = chestsPicked;
    out["speedUsed"] = speedUsed;
    out["armorUsed"] = armorUsed;
    out["unitsInspired"] = unitsInspired;
    out["fireArrowDamageDealt"] = fireArrowDamageDealt;
    // Written only when it is really stored. The minDifficulty() getter would give the current
    // difficulty instead, and writing that would turn a passing fallback into a stored value.
    if (minDifficulty_) out["minDifficulty"] = *minDifficulty_;
    WriteNames(out, "encounteredCreatures", encounteredCreatures);
    WriteNames(out, "completedTutorials", completedTutorials);
    return out;
}

void Progress::FromElementary(const Json& data) {
    disableTutorial = ReadBool(data, "disableTutorial");
    consecutiveLosses = ReadCount(data, "consecutiveLosses");
    difficultyFallbackSkipped = ReadCount(data, "difficultyFallbackSkipped");
    chestsPicked = ReadCount(data, "chestsPicked");
    speedUsed = ReadCount(data, "speedUsed");
    armorUsed = ReadCount(data, "armorUsed");
    unitsInspired = ReadCount(data, "unitsInspired");
    fireArrowDamageDealt = ReadCount(data, "fireArrowDamageDealt");
    // A missing difficulty is read as 1 and then clamped like any stored number.
    difficulty_ = ClampDifficulty(ReadInt(data, "difficulty", 1));
    const Json& lowest = Member(data, "minDifficulty");
    // A missing member must clear the value and not read as 0, which would count as a win at the
    // easiest difficulty and keep UpdateMinDifficulty from ever storing another.
    if (lowest.is_null()) minDifficulty_.reset();
    else minDifficulty_ = ClampDifficulty(ReadInt(data, "minDifficulty"));
    ReadNames(data, "encounteredCreatures", encounteredCreatures);
    ReadNames(data, "completedTutorials", completedTutorials);
}

}  // namespace Kestrava::GameData
