// Progress and its JSON form.
#include "model/data/progress.h"

#include <algorithm>

#include "model/data/tables.h"

namespace Kestrava::GameData {
namespace {

std::int32_t ClampDifficulty(std::int32_t value) { return std::clamp(value, 0, Tables::DifficultiesCount - 1); }

// The non-blank names, or nothing at all when there are none.
void WriteNames(Json& out, const char* key, const NameSet& names) {
    Json array = Json::array();
    for (const std::string& name : names)
        if (!IsBlank(name)) array.push_back(name);
    if (!array.empty()) out[key] = std::move(array);
}

void ReadNames(const Json& data, const char* key, NameSet& names) {
    names.Clear();
    const Json& array = Member(data, key);
    if (!array.is_array()) return;
    for (const Json& name : array)
        if (name.is_string() && !IsBlank(name.get_ref<const std::string&>())) names.Add(name.get_ref<const std::string&>());
}

}  // namespace

void Progress::SetDifficulty(std::int32_t value) { difficulty_ = ClampDifficulty(value); }

void Progress::InitializeDifficulty(std::int32_t value) {
    difficulty_ = ClampDifficulty(value);
    minDifficulty_ = difficulty_;
}

bool Progress::UpdateMinDifficulty() {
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
    if (minDifficulty_) out["minDifficulty"] = *minDifficulty_;
    WriteNames(out, "encounteredCreatures", encounteredCreatures);
    WriteNames(out, "completedTutorials", completedTutorials);
    return out;
}

void Progress::FromElementary(const Json& data) {
    disableTutorial = ReadBool(data, "disableTutorial");
    consecutiveLosses = ReadInt(data, "consecutiveLosses");
    difficultyFallbackSkipped = ReadInt(data, "difficultyFallbackSkipped");
    chestsPicked = ReadInt(data, "chestsPicked");
    speedUsed = ReadInt(data, "speedUsed");
    armorUsed = ReadInt(data, "armorUsed");
    unitsInspired = ReadInt(data, "unitsInspired");
    fireArrowDamageDealt = ReadInt(data, "fireArrowDamageDealt");
    difficulty_ = ClampDifficulty(ReadInt(data, "difficulty", 1));
    const Json& lowest = Member(data, "minDifficulty");
    if (lowest.is_null()) minDifficulty_.reset();
    else minDifficulty_ = ClampDifficulty(ReadInt(data, "minDifficulty"));
    ReadNames(data, "encounteredCreatures", encounteredCreatures);
    ReadNames(data, "completedTutorials", completedTutorials);
}

}  // namespace Kestrava::GameData
