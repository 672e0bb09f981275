// The small holders of the hero record: a stack the hero owns, a known spell, an owned item, and the
// attribute map (one integer per attribute the hero has). Holders are shared objects: army slots and item
// lists hold the very objects of the lists, so identity matters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/data/player_types.h"
#include "model/data/record_json.h"
#include "model/model_types.h"

namespace Kestrava::GameData {

struct PlayerArmy {
    const CreatureMetadata* Creature = nullptr;
    std::int32_t Count = 0;
};

struct PlayerSpell {
    const SpellTemplate* Spell = nullptr;
};

struct PlayerItem {
    const GameData::Item* Item = nullptr;
    bool IsNew = false;  // not yet seen in the hero screen
};

// What a read record names but the content lacks (a creature kind, an item or a spell whose template is
// missing or cannot be read): each entry is kept exactly as it was read and written back unchanged, so a
// broken content file never costs the player a stack, an item or a spell. The hero cannot field, equip or
// cast them until the content is mended; then the next read finds them again.
struct UnresolvedEntries {
    struct Kept {
        Json entry;                // the "availableArmy" (or older "slots") or "items" entry as read
        std::size_t position = 0;  // where it stood among the entries that were read
        std::int32_t slot = -1;    // for a stack: the army slot it was selected in, -1 for none
    };
    std::vector<Kept> army;
    std::vector<Kept> items;
    std::vector<std::string> equipped;  // by position in the hero's item slots; empty for none
    std::vector<Json> spells;           // by spell slot; null for none

    void Reset(std::size_t itemSlots, std::size_t spellSlots) {
        army.clear();
        items.clear();
        equipped.assign(itemSlots, std::string());
        spells.assign(spellSlots, Json());
    }
    bool empty() const;
    // The entries written for the known ones with the kept ones put back where they stood (as far as the
    // list now reaches); `from` tells, for each entry of the result, the index of the known entry it came
    // from, or nothing for a kept one.
    static Json Merge(std::vector<Json> known, const std::vector<Kept>& kept,
                      std::vector<std::optional<std::size_t>>* from = nullptr);
};

class PlayerAttributes {
public:
    PlayerAttributes() = default;
    explicit PlayerAttributes(std::span<const PlayerAttribute> attributes)
        : attributes_(attributes.begin(), attributes.end()), attrs_(attributes.size(), 0) {}

    // The value of an attribute the owner has; 0 for any other.
    std::int32_t Get(PlayerAttribute attribute) const;
    // Ignored for an attribute the owner does not have.
    void Set(PlayerAttribute attribute, std::int32_t value);
    // By position in the owner's attribute list; out of range reads 0 and is ignored on write.
    std::int32_t GetAt(std::size_t index) const { return index < attrs_.size() ? attrs_[index] : 0; }
    void SetAt(std::size_t index, std::int32_t value);
    void Clear();

    std::span<const PlayerAttribute> attributes() const { return attributes_; }
    bool operator==(const PlayerAttributes& o) const { return attributes_ == o.attributes_ && attrs_ == o.attrs_; }

    // Set after construction and after every change; the attribute formula clears it.
    bool IsDirty = true;

private:
    std::vector<PlayerAttribute> attributes_;
    std::vector<std::int32_t> attrs_;
};

// {"leadership": 3, "attack": 0, ...}: one member per attribute the map has, in its order.
Json AttributesToJson(const PlayerAttributes& attributes);
// Missing or mistyped members read 0; IsDirty is set.
void AttributesFromJson(const Json& data, PlayerAttributes& attributes);

// What the hero record reports to the achievements: spells learned, and the equipment achievements with
// their progress. The achievement manager installs one; without it nothing is reported.
class HeroAchievements {
public:
    virtual ~HeroAchievements() = default;
    virtual void LearnSpell(const SpellTemplate& spell) = 0;
    virtual void Report(std::string_view id, float progress) = 0;

    static HeroAchievements* current();
    static void Install(HeroAchievements* achievements);
};

}  // namespace Kestrava::GameData
