// The small holders of the hero record: a stack the hero owns, a known spell, an owned item, and the
// attribute map (one integer per attribute the hero has). Holders are shared objects: army slots and item
// lists hold the very objects of the lists, so identity matters.
#pragma once

#include <cstdint>
#include <span>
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
