// Names of the hero's attributes and item slots.
#include "model/data/player_types.h"

#include <array>
#include <cctype>

namespace Kestrava::GameData {
namespace {

// AttributeKey indexes this table with the enumeration's value, so the order must follow
// PlayerAttribute. The texts are also the keys of saved records: a changed one would no longer
// find its stored value.
constexpr std::array<std::string_view, PlayerAttributeCount> kAttributeKeys{"leadership", "attack",    "endurance",
                                                                            "spirit",     "knowledge", "wisdom"};
constexpr std::array<std::string_view, PlayerItemSlotCount> kSlotKeys{"helmet", "weapon", "belt",
                                                                      "armor",  "boots",  "accessory"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view AttributeKey(PlayerAttribute attribute) {
    auto i = static_cast<std::int32_t>(attribute);
    // The range is tested on the signed number, so a value cast from outside the enumeration
    // cannot index past the table.
    return i >= 0 && i < PlayerAttributeCount ? kAttributeKeys[static_cast<std::size_t>(i)] : std::string_view{};
}

std::string_view ItemSlotKey(PlayerItemSlot slot) {
    auto i = static_cast<std::int32_t>(slot);
    return i >= 0 && i < PlayerItemSlotCount ? kSlotKeys[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<PlayerItemSlot> ItemSlotFromName(std::string_view name) {
    // The index becomes the slot directly, which holds only while kSlotKeys is in enumeration
    // order: "BOOTS" matches entry 4, which is Boots.
    for (std::size_t i = 0; i < kSlotKeys.size(); ++i)
        if (SameIgnoringCase(kSlotKeys[i], name)) return static_cast<PlayerItemSlot>(i);
    return std::nullopt;
}

}  // namespace Kestrava::GameData
