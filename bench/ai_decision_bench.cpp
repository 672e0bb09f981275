// The computer player's decision for one stack, as the battle asks for it at the start of a turn: the
// candidates with their scores, the abilities and the retreat, and the draw. Each battle is built in a bare
// engine, without the program or a shipped mission, runs to its first decision and is held there; each
// iteration decides afresh for the stack whose turn it is (or for the shooter a benchmark names).
//   BM_AiDecision         fourteen stacks (five of the hero's, nine of the enemy's) on a board of 7 rows of 11
//   BM_AiDecisionShooter  twenty-eight stacks on that board, an enemy archer deciding
//   BM_AiDecisionLarge    fifty-six stacks on a board of 13 rows of 21, an enemy archer deciding
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_hand_over.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "content/tome1/tome1.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "framework/storage/default_storage.h"
#include "model/board/board_geometry.h"
#include "model/board/creature_stack.h"
#include "model/books/products_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/battle/made_battle.h"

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

// The hero's five stacks on the left, the enemy's four kinds in two columns and one more on the right.
nlohmann::json FourteenStacks() {
    using madebattle::Stack;
    return madebattle::Mission({{"Peasant", 20, {2, 3}},
                                {"Archer", 8, {2, 4}},
                                {"Footman", 6, {1, 2}},
                                {"Knight", 2, {3, 5}},
                                {"Healer", 4, {1, 1}}},
                               {{"Orc", 6, {10, 3}},
                                {"Wolf", 4, {11, 4}},
                                {"Bandit", 5, {10, 2}},
                                {"ArcherBandit", 3, {11, 5}},
                                {"Orc", 6, {9, 3}},
                                {"Wolf", 4, {10, 4}},
                                {"Bandit", 5, {9, 2}},
                                {"ArcherBandit", 3, {10, 5}},
                                {"Orc", 6, {8, 3}}});
}

// Stacks of the given kinds, in turn, on the board's tiles from the first column of each row rightwards (the
// hero's side, `fromLeft`) or from its last column leftwards: row by row from the bottom, a column at a time.
std::vector<madebattle::Stack> Columns(const Kestrava::BoardShape& shape, const std::vector<const char*>& kinds,
                                       int count, bool fromLeft) {
    const Kestrava::BoardGeometry geometry(shape, madebattle::Origin());
    std::vector<std::vector<VoTech::IntVector2>> rows(static_cast<std::size_t>(shape.rows));
    for (const VoTech::IntVector2 tile : geometry.Tiles()) {
        const int row = tile.y;
        if (row >= 0 && row < shape.rows) rows[static_cast<std::size_t>(row)].push_back(tile);
    }
    std::vector<madebattle::Stack> stacks;
    for (std::size_t column = 0; static_cast<int>(stacks.size()) < count; ++column)
        for (const auto& row : rows) {
            if (static_cast<int>(stacks.size()) >= count || column >= row.size()) continue;
            const VoTech::IntVector2 tile = fromLeft ? row[column] : row[row.size() - 1 - column];
            stacks.push_back({kinds[stacks.size() % kinds.size()], 3 + static_cast<int>(stacks.size() % 5), tile});
        }
    return stacks;
}

nlohmann::json Crowd(const Kestrava::BoardShape& shape, int stacks) {
    const int hero = stacks / 3;
    return madebattle::Mission(Columns(shape, {"Peasant", "Archer", "Footman", "Knight", "Healer"}, hero, true),
                               Columns(shape, {"Orc", "Wolf", "Bandit", "ArcherBandit"}, stacks - hero, false), shape);
}

// Times the decision in the battle the mission describes; with `actingKind`, for the first live stack of that
// kind instead of the one whose turn came first.
void TimeDecision(benchmark::State& state, const nlohmann::json& mission, const char* actingKind) {
    engine::Log::SetConsole(false);
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "kestrava-ai-decision-bench";
    std::filesystem::remove_all(saves);
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    engine::Random::Seed(7);
    auto eng = std::make_unique<engine::Engine>();
    Kestrava::Tome1::RegisterTome1Components();
    engine::Screen::SetSize({1366, 768});
    Kestrava::GameData::ProductsManager::SetCurrentProductId(Kestrava::GameData::ProductsManager::Tome1);
    engine::Input input(*eng, engine::ScreenSize{1366, 768});
    engine::Audio audio(*eng, std::make_unique<engine::SilentAudioDevice>());
    Kestrava::GameData::SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(saves.string()));
    Kestrava::GameData::Save::Reload();
    for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit"})
        Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);

    Kestrava::BattleHandOver::autoplay() = true;
    Hold hold;
    eng->LoadSceneNow("made_battle", mission);
    Kestrava::BattleScene* battle = nullptr;
    for (int frame = 0; frame < 600 && hold.asks == 0; ++frame) {
        eng->Step(1.0f / 60.0f);
        if (!battle && (battle = eng->FindComponent<Kestrava::BattleScene>())) {
            battle->turns().computerState = &hold;
            battle->turns().humanState = &hold;
        }
    }
    Kestrava::BattleHandOver::autoplay() = false;
    if (!battle || hold.asks == 0) {
        state.SkipWithError("the battle did not come to its first decision");
        return;
    }
    if (actingKind) {
        Kestrava::CreatureStack* chosen = nullptr;
        for (Kestrava::CreatureStack* s : battle->aliveCreatures()) {
            const auto* kind = s->creature() ? s->creature()->metadata() : nullptr;
            if (kind && kind->className == actingKind) {
                chosen = s;
                break;
            }
        }
        if (!chosen) {
            state.SkipWithError("the battle has no stack of the acting kind");
            return;
        }
        battle->roster().currentStack = chosen;
        battle->search().CalculateActionMap(chosen->GetActionPoints());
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
    state.counters["hero_stacks"] =
        static_cast<double>(battle->userPlayer() ? battle->userPlayer()->aliveArmy().size() : 0);
    state.counters["candidates"] = static_cast<double>(ai.possibleActions().size());
    const Kestrava::CreatureStack* acting = battle->roster().currentStack.get();
    const auto* kind = acting && acting->creature() ? acting->creature()->metadata() : nullptr;
    state.SetLabel(std::string("made board, acting: ") + (kind ? kind->className : "?"));
    ai.NewCreature();
    ai.scene = nullptr;
    eng.reset();
    engine::Resources::ClearOverrides();
    std::filesystem::remove_all(saves);
    engine::Log::SetConsole(true);
}

void BM_AiDecision(benchmark::State& state) { TimeDecision(state, FourteenStacks(), nullptr); }
BENCHMARK(BM_AiDecision)->Unit(benchmark::kMicrosecond);

void BM_AiDecisionShooter(benchmark::State& state) {
    TimeDecision(state, Crowd(madebattle::Shape(), 28), "ArcherBandit");
}
BENCHMARK(BM_AiDecisionShooter)->Unit(benchmark::kMicrosecond);

void BM_AiDecisionLarge(benchmark::State& state) {
    TimeDecision(state, Crowd({100, 84, 44, 13, 21}, 56), "ArcherBandit");
}
BENCHMARK(BM_AiDecisionLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
