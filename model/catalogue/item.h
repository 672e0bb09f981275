// Item: an item template's data (the fields of its "Item" component) and the item catalogue of the current
// book, whose templates lie at the book's resource folder + "Items/" + the item's name, for example
// "Tome 1/Items/HelmStrawHat" (docs/item-format.md). Entries are read once and live for the rest of the
// program; pointers to them stay valid. The battle effects an item template carries are read by the battle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "model/data/player_types.h"

namespace Kestrava::GameData {

struct ItemAttributeBonus {
    PlayerAttribute attribute = PlayerAttribute::Leadership;
    std::int32_t value = 0;
    void Fields(engine::FieldSet& f) { f("attribute", attribute)("value", value, -1'000'000, 1'000'000); }
    bool operator==(const ItemAttributeBonus&) const = default;
};

// One attribute bonus as the item card shows it.
struct ItemAttributeIcon {
    std::string icon;
    std::string value;
    float extraOffset = 0;
};

class Item {
public:
    std::string iconBundle;  // resource path of the icon's sprite bundle
    std::string iconSprite;
    std::int32_t cost = 0;
    PlayerItemSlot slot = PlayerItemSlot::Helmet;
    std::vector<ItemAttributeBonus> attributeBonuses;
    bool isTopClass = false;
    std::string stateTag;  // a key the hero's state carries while the item is equipped; empty for none
    std::int32_t minLevel = 0;

    // The template's name, the item's key in save data, and its resource path.
    std::string className;
    std::string templatePath;

    std::string titleKey() const { return "Items." + className + ".Title"; }
    std::string title() const;
    std::string description() const;
    // One entry per attribute bonus, in order: the attribute's icon, the value ("+3", "-2", "0"), and an
    // extra offset of 35 for leadership.
    void FillAttributeIcons(std::vector<ItemAttributeIcon>& list) const;

    void Fields(engine::FieldSet& f);

    // The item of that name in the current book; null for an empty name, a name that is not one of the
    // templates the book's item folder lists, or a template without an "Item" component. A name that could not be a
    // template's ("/", "\", "..") is refused with a logged warning before any resource is touched.
    static const Item* Find(std::string_view name);
    // Every item template of the current book, in the order the folder lists them.
    static std::vector<const Item*> All();
    // Forgets what was read (tests and content tools only: entries found before are gone).
    static void UnloadCatalogue();

    // One entry from a template description; null (and logged) when it carries no "Item" component.
    static std::unique_ptr<Item> FromTemplate(const nlohmann::json& templateObject, std::string_view path);
};

}  // namespace Kestrava::GameData
