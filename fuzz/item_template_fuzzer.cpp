// An item template: any file reads through the item catalogue (with logged errors) or is no item, never
// throws, keeps its numbers in their documented ranges (docs/item-format.md), and once the hero wears it her
// attributes add up without wrapping and the battle's copy of it (the one its effects are read from) builds
// in the headless engine.
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "fuzz/fuzz_support.h"
#include "model/board/board.h"
#include "model/catalogue/item.h"
#include "model/items/item_effects.h"
#include "model/tome1/creature_kind_item_effects.h"
#include "model/tome1/tome1_player.h"

namespace {

using Kestrava::GameData::Item;
using Kestrava::GameData::PlayerAttribute;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool registered = [] {
        Kestrava::RegisterBoardComponents();
        Kestrava::Tome1::RegisterItemEffectComponents();
        return true;
    }();
    (void)registered;
    engine::Resources::SetRoot("/nonexistent/kestrava-fuzz-items");
    engine::Resources::ClearOverrides();
    engine::Resources::Override("Tome 1/Items/Fuzzed", std::string(fuzzing::AsText(data, size)));
    Item::UnloadCatalogue();
    const Item* item = Item::Find("Fuzzed");
    if (!item) return 0;
    if (item->cost < 0 || item->cost > 1'000'000'000 || item->minLevel < 0 || item->minLevel > 1000) std::abort();
    const auto slot = static_cast<int>(item->slot);
    if (slot < 0 || slot >= Kestrava::GameData::PlayerItemSlotCount) std::abort();
    for (const auto& bonus : item->attributeBonuses) {
        const auto attribute = static_cast<int>(bonus.attribute);
        if (attribute < 0 || attribute >= Kestrava::GameData::PlayerAttributeCount) std::abort();
        if (bonus.value < -1'000'000 || bonus.value > 1'000'000) std::abort();
    }
    std::vector<Kestrava::GameData::ItemAttributeIcon> icons;
    item->FillAttributeIcons(icons);

    Kestrava::Tome1::GameData::Player hero;
    hero.NewGame();
    hero.AttributeBonuses().Set(PlayerAttribute::Leadership, 1'000'000);
    hero.Items().push_back(
        std::make_shared<Kestrava::GameData::PlayerItem>(Kestrava::GameData::PlayerItem{item, true}));
    hero.SetEquippedItem(item->slot, item);
    for (PlayerAttribute attribute : hero.Attributes()) (void)hero.GetAttributeValue(attribute);
    (void)hero.GetAttributeItemBonus(PlayerAttribute::Leadership);
    (void)hero.ArmyPower();

    engine::Engine engine;
    (void)Kestrava::ItemEffects::Of(*item);
    engine.Step(1.0f / 60.0f);
    return 0;
}
