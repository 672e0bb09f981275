// Reading a campaign record into the game's save (the hero through the catalogues, the progress with its
// lists of names, the story variables and the world map), at the largest size the game lets a record reach:
// every creature kind in the army, every item owned twice, the spell slots full, and the lists of met kinds
// and shown lessons at their limit. Opening a slot must stay well under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"

namespace {

using namespace Kestrava::GameData;

Json LargestRecord() {
    Json record = Json::object();
    Json& player = record["player"];
    player["gold"] = 2'000'000'000;
    player["level"] = 11;
    Json army = Json::array();
    for (const CreatureMetadata* kind : CreatureMetadata::All())
        army.push_back(Json{{"creature", kind->name}, {"count", 999}});
    player["availableArmy"] = army;
    player["selectedArmy"] = Json::array({0, 1, 2, 3, 4});
    player["spells"] = Json::array({"FireArrow", "FireRain", "Haste", "Blessing", "Curse"});
    Json items = Json::array();
    for (int twice = 0; twice < 2; ++twice)
        for (const Item* item : Item::All()) items.push_back(Json{{"name", item->className}});
    player["items"] = items;
    Json names = Json::array();
    for (std::size_t i = 0; i < Progress::MaxNames; ++i) names.push_back("Kind" + std::to_string(i));
    record["progress"]["encounteredCreatures"] = names;
    record["progress"]["completedTutorials"] = names;
    for (int i = 0; i < 300; ++i)
        record["worldMap"]["nodes"]["node" + std::to_string(i)] = {{"enabled", i % 3 != 0},
                                                                   {"events", {{"battle", {{"enabled", false}}}}}};
    return record;
}

void BM_ReadLargestSaveRecord(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    const Json record = LargestRecord();
    for (auto _ : state) {
        Save save(true);
        save.FromElementary(record);
        benchmark::DoNotOptimize(save.Progress().encounteredCreatures.size());
    }
}
BENCHMARK(BM_ReadLargestSaveRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
