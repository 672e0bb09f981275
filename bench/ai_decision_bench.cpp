// The computer player's decision for one stack on the forest mission's board with fourteen stacks on it
// (the five a new hero leads and nine of the enemy), as the battle asks for it at the start of a turn: the candidates
// with their scores, the abilities and the retreat, and the draw. The battle runs headless to its first
// decision and is held there; each iteration decides afresh for the stack whose turn it is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "battle/ai/ai_logic_state.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "model/board/creature_stack.h"
#include "model/creatures/creature.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"

namespace {

// Holds the battle in the decision it asks for.
class Hold final : public Kestrava::BattleStateBase {
public:
    engine::Routine Logic() override {
        ++asks;
        for (;;) co_yield engine::NextFrame{};
    }
    int asks = 0;
};

// The forest mission with more enemy stacks, each one or two tiles left of a stack the mission authors.
std::string MissionWithMoreEnemies(int extraStacks) {
    std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/b1_mission_forest.json");
    nlohmann::json mission = nlohmann::json::parse(in);
    for (auto& root : mission["objects"]) {
        if (root["name"] != "Mission") continue;
        for (auto& side : root["children"]) {
            if (side["name"] != "Enemy") continue;
            const nlohmann::json authored = side["children"];
            for (int extra = 0; extra < extraStacks; ++extra) {
                const std::size_t i = static_cast<std::size_t>(extra) % authored.size();
                const int columns = 1 + extra / static_cast<int>(authored.size());
                nlohmann::json more = authored[i];
                more["name"] = more["name"].get<std::string>() + " " + std::to_string(columns + 1);
                more["position"][0] = more["position"][0].get<float>() - 100.0f * static_cast<float>(columns);
                side["children"].push_back(more);
            }
        }
    }
    return mission.dump();
}

void BM_AiDecision(benchmark::State& state) {
    engine::Log::SetConsole(false);
    kestrava::Options options;
    options.headless = true;
    options.scene = "b1_mission_forest";
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrava-ai-decision-bench").string();
    std::filesystem::remove_all(options.dataDir);
    kestrava::Startup startup;
    if (auto error = kestrava::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup)) {
        state.SkipWithError(error->c_str());
        return;
    }
    startup.seed = 7;
    engine::HeadlessBackend backend(options.size);
    kestrava::Session session(backend, options, startup);
    engine::Resources::Override("scenes/b1_mission_forest", MissionWithMoreEnemies(5));
    Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
    // A new hero's five army slots.
    const std::vector<std::pair<const char*, int>> army = {{"Peasant", 20}, {"Archer", 8}, {"Footman", 6}, {"Knight", 2}, {"Healer", 4}};
    for (std::size_t slot = 0; slot < army.size(); ++slot)
        save->Player().SetEquippedArmy(static_cast<std::int32_t>(slot),
                                       std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{
                                           Kestrava::GameData::CreatureMetadata::Find(army[slot].first), army[slot].second}));
    Kestrava::BattleScene::autoplay = true;
    Hold hold;
    if (!session.Start()) {
        state.SkipWithError("the mission did not start");
        return;
    }
    Kestrava::BattleScene* battle = nullptr;
    for (int frame = 0; frame < 600 && hold.asks == 0; ++frame) {
        session.Frame();
        if (!battle && (battle = Kestrava::BattleScene::current())) {
            battle->computerState = &hold;
            battle->humanState = &hold;
        }
    }
    Kestrava::BattleScene::autoplay = false;
    if (!battle || hold.asks == 0) {
        state.SkipWithError("the battle did not come to its first decision");
        return;
    }
    Kestrava::AILogicState& ai = Kestrava::AILogicState::instance();
    ai.scene = battle;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ai.NewCreature();
        ai.ClearCandidates();
        const Kestrava::PossibleAction chosen = ai.Decide();
        benchmark::DoNotOptimize(chosen.priority);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    state.counters["us_per_decision"] = ns / static_cast<double>(state.iterations()) / 1e3;
    state.counters["stacks"] = static_cast<double>(battle->aliveCreatures().size());
    state.counters["hero_stacks"] = static_cast<double>(battle->userPlayer() ? battle->userPlayer()->aliveArmy().size() : 0);
    state.counters["candidates"] = static_cast<double>(ai.possibleActions().size());
    const Kestrava::CreatureStack* acting = battle->currentStack.get();
    const auto* kind = acting && acting->creature() ? acting->creature()->metadata() : nullptr;
    state.SetLabel(std::string("b1_mission_forest, acting: ") + (kind ? kind->className : "?"));
    ai.NewCreature();
    ai.scene = nullptr;
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_AiDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
