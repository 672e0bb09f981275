// Creature numbers and flags.
#include "model/catalogue/creature_attributes.h"

#include "model/catalogue/template_data.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Kestrava::GameData {

std::int32_t CreatureAttributes::effectiveSpeed() const {
    if (IsSet(CantMove) || IsSet(SkipTurn)) return 0;
    return std::max(1, speed);
}

void CreatureAttributes::Assign(const CreatureAttributes& source) {
    maxHitPoints = source.maxHitPoints;
    initiative = source.initiative;
    speed = source.speed;
    physicalDefense = source.physicalDefense;
    magicalDefense = source.magicalDefense;
    damageFactor = source.damageFactor;
    defenseFactor = source.defenseFactor;
    // A source whose custom is not an object gives an empty one, so after Assign this record's
    // flags are an object whatever the source held.
    custom = source.custom.is_object() ? source.custom : nlohmann::json::object();
}

bool CreatureAttributes::IsSet(std::string_view flag) const {
    if (!custom.is_object()) return false;
    auto it = custom.find(std::string(flag));
    if (it == custom.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Negative and fractional numbers count as set as well; text, null, arrays and objects fall
    // through to not set.
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

void CreatureAttributes::Raise(std::string_view flag) {
    if (!custom.is_object()) custom = nlohmann::json::object();
    nlohmann::json& counter = custom[std::string(flag)];
    // A missing flag is inserted as null and counts as 0, so the first raise gives 1. A stored
    // true counts as 1 and becomes 2, while a fraction or text restarts at 1.
    std::int64_t now = counter.is_number_integer() ? counter.get<std::int64_t>()
                                                   : (counter.is_boolean() && counter.get<bool>() ? 1 : 0);
    // At the largest value the counter stays put, since signed overflow is undefined behaviour.
    if (now < std::numeric_limits<std::int64_t>::max()) ++now;
    counter = now;
}

void CreatureAttributes::Fields(engine::FieldSet& f) {
    // The ranges of docs/creature-format.md: a value outside is refused and the field keeps its default.
    // The record is always a creature's "attributes".
    static const engine::FieldPath kAttributes{nullptr, "attributes"};
    f("maxHitPoints", maxHitPoints, 1, 1'000'000)("initiative", initiative, 0, 1000)("speed", speed, 0, 100)(
        "physicalDefense", physicalDefense, -1000, 1000)("magicalDefense", magicalDefense, -1000, 1000)("custom",
                                                                                                        custom);
    ReadWithin(f, "damageFactor", damageFactor, 0.0f, 1000.0f, &kAttributes);
    ReadWithin(f, "defenseFactor", defenseFactor, 0.0f, 1000.0f, &kAttributes);
    // The record may hold another kind of JSON value under "custom"; it is replaced by an empty
    // object so that later code finds named counters or none.
    if (!custom.is_object()) custom = nlohmann::json::object();
}

}  // namespace Kestrava::GameData
