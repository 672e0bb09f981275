// The save record with the game's keys: any record reads without throwing, the hero's rules play on it (a
// win's gold and experience, creatures that join, a level gained, an item worn, a spell learned, time
// played), and what it then writes reads back and writes again to the very same record. Amounts stay in
// their ranges (docs/save-format.md).
#include <chrono>
#include <cstdlib>

#include "engine/core/resources.h"
#include "engine/platform/json.h"
#include "fuzz/fuzz_support.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/saves/save.h"

namespace {

using namespace Kestrava::GameData;

void Play(Kestrava::Tome1::GameData::Player& hero) {
    hero.AddGold(120);
    hero.AddXP(2500);
    hero.AdvancePlayTime(61.5f);
    hero.AddCreatures(CreatureMetadata::Find("Peasant"), 7);
    hero.AddCreatures(CreatureMetadata::Find("Archer"), 2'000'000'000);
    if (hero.ShouldLevelUp() > 0) hero.LevelUp(PlayerAttribute::Attack, 1);
    if (const Item* hat = Item::Find("HelmStrawHat")) {
        hero.Items().push_back(std::make_shared<PlayerItem>(PlayerItem{hat, true}));
        hero.SetEquippedItem(hat->slot, hat);
    }
    hero.AddSpell(SpellTemplate::Find("FireArrow"));
    (void)hero.ArmyPower();
    for (PlayerAttribute attribute : hero.Attributes()) (void)hero.GetAttributeValue(attribute);
    if (hero.gold() < 0 || hero.xp() < 0 || hero.PlayTime().count() < 0) std::abort();
    for (const auto& stack : hero.AvailableArmy())
        if (!stack->Creature || stack->Count < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool prepared = [] {
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Player::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 57)); });
        return true;
    }();
    (void)prepared;
    auto record = engine::ReadJson(fuzzing::AsText(data, size));
    if (!record) return 0;
    Save save(true);
    save.FromElementary(*record);
    Play(save.Player());
    const Json written = save.ToElementary();
    Save back(true);
    back.FromElementary(written);
    if (back.ToElementary() != written) std::abort();
    return 0;
}
