// One arena wave's lobby as the lobby draws it: the shop (creature, ability and spell offers) and the enemy
// army, for the first wave and the last, over the game's whole creature catalogue, with a hero of five stacks
// for the last wave. Each iteration drops the wave's records, so both are drawn anew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena_run.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"

namespace {

using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::CreatureMetadata;
namespace Arena = Kestrava::Arena;

void BM_ArenaArmy(benchmark::State& state) {
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    engine::Prefs::Install(nullptr);
    engine::Engine eng;
    std::vector<const CreatureMetadata*> kinds = CreatureMetadata::All();
    std::sort(kinds.begin(), kinds.end(), [](auto* a, auto* b) { return a->className < b->className; });
    std::vector<Arena::CreatureOffer> creatures;
    for (const CreatureMetadata* kind : kinds) creatures.push_back({kind->className, kind->leadership, kind->level});
    const std::vector<Arena::AbilityOffer> abilities{{"ArcherSpecialEnabled", true, "Archer"},
                                                     {"WolfSpecialEnabled", true, "Wolf"}};
    const std::vector<Arena::SpellOffer> spells{{"Haste"}, {"Blessing"}, {"StoneSkin"}, {"FireArrow"}, {"Curse"}};
    const Arena::ShopOffers offers{creatures, abilities, spells};

    ArenaSession* run = ArenaSession::StartNew();
    const auto wave = static_cast<std::int32_t>(state.range(0));
    run->SetWave(wave);
    if (wave > 0)
        for (const char* name : {"Archer", "Wolf", "Footman", "Knight", "Healer"})
            run->save().Player().AddCreatures(CreatureMetadata::Find(name), 3);
    engine::TwisterRandom random(1);
    for (auto _ : state) {
        run->Variables().erase("shop");
        run->Variables().erase("enemies");
        std::vector<Arena::ShopPick> shop = Arena::FillShop(*run, offers, random);
        const Arena::ArmyOutcome army = Arena::GenerateEnemyArmy(*run, kinds, random);
        benchmark::DoNotOptimize(shop.data());
        benchmark::DoNotOptimize(army);
    }
    ArenaSession::Stop(false);
}
BENCHMARK(BM_ArenaArmy)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
