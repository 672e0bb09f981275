// The hero's attributes and item slots, as the saves and the rule tables number them, and their lower-case
// names, which are the keys of the hero's JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kestrava::GameData {

enum class PlayerAttribute : std::int32_t {
    Leadership = 0,
    Attack = 1,
    Endurance = 2,
    Spirit = 3,
    Knowledge = 4,
    Wisdom = 5
};
inline constexpr int PlayerAttributeCount = 6;

enum class PlayerItemSlot : std::int32_t { Helmet = 0, Weapon = 1, Belt = 2, Armor = 3, Boots = 4, Accessory = 5 };
inline constexpr int PlayerItemSlotCount = 6;

// "leadership", "attack", ...; empty for a value outside the enumeration.
std::string_view AttributeKey(PlayerAttribute attribute);
// "helmet", "weapon", "belt", "armor", "boots", "accessory"; empty outside the enumeration.
std::string_view ItemSlotKey(PlayerItemSlot slot);
// The slot whose enumeration name is `name` ("Helmet" or "helmet"); nothing for an unknown name.
std::optional<PlayerItemSlot> ItemSlotFromName(std::string_view name);

}  // namespace Kestrava::GameData
