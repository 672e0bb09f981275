// The attribute map and the achievement hook.
#include "model/data/player_parts.h"

#include <algorithm>
#include <string>

#include "engine/core/run_context.h"

namespace Kestrava::GameData {

// After Reset, `equipped` and `spells` have full length but hold blanks, so their contents are
// tested and not their sizes.
bool UnresolvedEntries::empty() const {
    return army.empty() && items.empty() &&
           std::all_of(equipped.begin(), equipped.end(), [](const std::string& n) { return n.empty(); }) &&
           std::all_of(spells.begin(), spells.end(), [](const Json& s) { return s.is_null(); });
}

Json UnresolvedEntries::Merge(std::vector<Json> known, const std::vector<Kept>& kept,
                              std::vector<std::optional<std::size_t>>* from) {
    Json out = Json::array();
    std::size_t next = 0, k = 0;
    // Each turn puts out one entry. A kept one goes out when the output has reached its position
    // or the known ones have run out: with one known entry A and X kept at position 3, the result
    // is [A, X].
    while (next < known.size() || k < kept.size()) {
        // Kept entries are in the order they were read, so their positions only grow.
        if (k < kept.size() && (kept[k].position <= out.size() || next == known.size())) {
            out.push_back(kept[k++].entry);
            if (from) from->push_back(std::nullopt);
        } else {
            // The index has to be recorded before the next line moves the entry out and advances
            // `next`.
            if (from) from->push_back(next);
            out.push_back(std::move(known[next++]));
        }
    }
    return out;
}

// attributes_ and attrs_ are parallel lists, so the place where the attribute is found is also the
// place of its value.
std::int32_t PlayerAttributes::Get(PlayerAttribute attribute) const {
    auto it = std::find(attributes_.begin(), attributes_.end(), attribute);
    return it == attributes_.end() ? 0 : attrs_[static_cast<std::size_t>(it - attributes_.begin())];
}

void PlayerAttributes::Set(PlayerAttribute attribute, std::int32_t value) {
    auto it = std::find(attributes_.begin(), attributes_.end(), attribute);
    if (it == attributes_.end()) return;
    attrs_[static_cast<std::size_t>(it - attributes_.begin())] = value;
    IsDirty = true;
}

void PlayerAttributes::SetAt(std::size_t index, std::int32_t value) {
    // An index out of range returns before IsDirty is set; an index in range sets it even when the
    // value stays the same.
    if (index >= attrs_.size()) return;
    attrs_[index] = value;
    IsDirty = true;
}

void PlayerAttributes::Clear() {
    std::fill(attrs_.begin(), attrs_.end(), 0);
    IsDirty = true;
}

Json AttributesToJson(const PlayerAttributes& attributes) {
    Json out = Json::object();
    for (std::size_t i = 0; i < attributes.attributes().size(); ++i)
        out[std::string(AttributeKey(attributes.attributes()[i]))] = attributes.GetAt(i);
    return out;
}

void AttributesFromJson(const Json& data, PlayerAttributes& attributes) {
    for (std::size_t i = 0; i < attributes.attributes().size(); ++i)
        attributes.SetAt(i, ReadInt(data, AttributeKey(attributes.attributes()[i])));
    // SetAt has set the flag already unless the map has no attributes, in which case the loop
    // never runs.
    attributes.IsDirty = true;
}

namespace {
// Returns a reference, so that Install writes the same pointer that current() reads. Install only
// replaces the pointer and deletes nothing, so ownership stays outside.
HeroAchievements*& installed() {
    static engine::RunScoped<HeroAchievements*> achievements;
    return achievements.get();
}
}  // namespace

HeroAchievements* HeroAchievements::current() { return installed(); }

void HeroAchievements::Install(HeroAchievements* achievements) { installed() = achievements; }

}  // namespace Kestrava::GameData
