// The item catalogue.
#include "model/catalogue/item.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "framework/localization/localization.h"
#include "model/catalogue/book_resources.h"
#include "model/catalogue/template_data.h"
#include "model/data/tables.h"

namespace Kestrava::GameData {
namespace {

struct ItemCatalogue {
    // By resource path; a null entry remembers a path that has no item.
    std::map<std::string, std::unique_ptr<Item>, std::less<>> byPath;
};

ItemCatalogue& itemCatalogue() {
    static engine::RunScoped<ItemCatalogue> c;
    return c.get();
}

const Item* Load(const std::string& path) {
    ItemCatalogue& c = itemCatalogue();
    if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second.get();
    std::unique_ptr<Item> item;
    if (auto description = engine::Resources::LoadJson(path)) item = Item::FromTemplate(*description, path);
    const Item* found = item.get();
    c.byPath.emplace(path, std::move(item));
    return found;
}

}  // namespace

std::string Item::title() const { return VoTech::Localization::GetMessage(titleKey()); }

std::string Item::description() const {
    return VoTech::Localization::GetMessage("Items." + className + ".Description");
}

void Item::FillAttributeIcons(std::vector<ItemAttributeIcon>& list) const {
    for (const ItemAttributeBonus& bonus : attributeBonuses) {
        ItemAttributeIcon icon;
        icon.icon = std::string(Tables::GetAttribute(bonus.attribute).Icon);
        icon.value = (bonus.value > 0 ? "+" : "") + std::to_string(bonus.value);
        icon.extraOffset = bonus.attribute == PlayerAttribute::Leadership ? 35.0f : 0.0f;
        list.push_back(std::move(icon));
    }
}

void Item::Fields(engine::FieldSet& f) {
    // The ranges of docs/item-format.md: a value outside is refused and the field keeps its default.
    f("iconBundle", iconBundle)("iconSprite", iconSprite)("cost", cost, 0, 1'000'000'000)("slot", slot)(
        "attributeBonuses", attributeBonuses)("isTopClass", isTopClass)("stateTag", stateTag)("minLevel", minLevel, 0,
                                                                                              1000);
}

std::unique_ptr<Item> Item::FromTemplate(const nlohmann::json& templateObject, std::string_view path) {
    const nlohmann::json* component = FindTemplateComponent(templateObject, "Item");
    if (!component) {
        engine::Log::Error("item template " + std::string(path) + " has no Item component");
        return nullptr;
    }
    auto item = std::make_unique<Item>();
    ReadTemplateFields(*component, *item, path);
    item->className = TemplateName(templateObject, path);
    // An enumerated value outside its list names nothing: the slot falls back to the helmet's, and a bonus
    // of no attribute is left out.
    if (static_cast<std::int32_t>(item->slot) < 0 || static_cast<std::int32_t>(item->slot) >= PlayerItemSlotCount) {
        engine::Log::Error(std::string(path) + ": /slot: " + std::to_string(static_cast<std::int32_t>(item->slot)) +
                           " names no item slot; read as the helmet's");
        item->slot = PlayerItemSlot::Helmet;
    }
    std::erase_if(item->attributeBonuses, [&](const ItemAttributeBonus& bonus) {
        const auto attribute = static_cast<std::int32_t>(bonus.attribute);
        if (attribute >= 0 && attribute < PlayerAttributeCount) return false;
        engine::Log::Error(std::string(path) + ": /attributeBonuses: " + std::to_string(attribute) +
                           " names no attribute; the bonus is left out");
        return true;
    });
    item->templatePath = std::string(path);
    return item;
}

const Item* Item::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (!IsCatalogueName(name)) {
        engine::Log::Warning("refused item name: " + std::string(name));
        return nullptr;
    }
    const std::string folder = BookResources::path() + "Items";
    const std::string path = folder + "/" + std::string(name);
    if (!itemCatalogue().byPath.contains(path)) {
        // Only the catalogue's own entries: a name that is no template of the book's item folder is none.
        // A name found to be none is remembered as none, so that a save naming it many times lists the folder
        // once.
        const std::vector<std::string> names = engine::Resources::List(folder);
        if (!std::binary_search(names.begin(), names.end(), name)) {
            itemCatalogue().byPath.emplace(path, nullptr);
            return nullptr;
        }
    }
    return Load(path);
}

std::vector<const Item*> Item::All() {
    std::vector<const Item*> out;
    for (const std::string& name : engine::Resources::List(BookResources::path() + "Items"))
        if (const Item* item = Find(name)) out.push_back(item);
    return out;
}

void Item::UnloadCatalogue() { itemCatalogue().byPath.clear(); }

}  // namespace Kestrava::GameData
