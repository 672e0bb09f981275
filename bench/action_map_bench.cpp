// The acting stack's action map on the largest board the game's scenes author, with fourteen stacks on it
// (seven a side, at the ends of the rows, as armies stand when a battle opens): once over the live board's
// tiles in a headless engine, as a battle computes it before every decision, and once over the same board
// as a plain grid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/rules/action_map.h"
#include "battle/rules/board_view.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "model/board/board.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"

namespace {

// The field is a copy of the Field component's JSON, so it outlives the parsed scene it came from;
// tiles is the count that ranks one board against another.
struct AuthoredBoard {
    std::string scene;
    nlohmann::json field;
    int tiles = 0;
};

// Walks the whole tree depth first and carries the winner in best, which the caller passes again
// for each scene, so a single optional ranks the boards of all of them. A Field lacking rows or
// columns is passed over, though its children are still searched.
void FindFields(const nlohmann::json& node, const std::string& scene, std::optional<AuthoredBoard>& best) {
    if (node.is_object()) {
        const auto type = node.find("type");
        if (type != node.end() && *type == "Field" && node.contains("rows") && node.contains("columns")) {
            const int rows = node["rows"].get<int>(), columns = node["columns"].get<int>();
            // One tile comes off for every second row, rounded up: 7 rows of 11 give 77 - 4 = 73.
            const int tiles = rows * columns - (rows + 1) / 2;
            // Only a strictly larger board replaces the best, so among equals the first one met
            // stays, and directory iteration promises no particular order.
            if (!best || tiles > best->tiles) best = AuthoredBoard{scene, node, tiles};
        }
        for (const auto& [key, value] : node.items()) FindFields(value, scene, best);
    } else if (node.is_array()) {
        for (const auto& value : node) FindFields(value, scene, best);
    }
}

// The Field of the scene with the most tiles.
std::optional<AuthoredBoard> LargestAuthoredBoard() {
    std::optional<AuthoredBoard> best;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KESTRAVA_ASSETS_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The false turns parse exceptions off: a malformed file gives a discarded value, which
        // the next line skips, instead of ending the benchmark.
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        if (!scene.is_discarded()) FindFields(scene, entry.path().stem().string(), best);
    }
    return best;
}

// The first and the last tile of every row: fourteen on a seven-row board.
std::vector<VoTech::IntVector2> ArmyTiles(const Kestrava::BoardGeometry& geometry) {
    std::vector<VoTech::IntVector2> out;
    const std::vector<VoTech::IntVector2> tiles = geometry.Tiles();
    for (int y = 0; y < geometry.tilesHeight(); ++y) {
        std::vector<VoTech::IntVector2> row;
        for (VoTech::IntVector2 t : tiles)
            if (t.y == y) row.push_back(t);
        // Calling front() on an empty row would be undefined, so such a row adds nothing; a row of
        // one tile adds it once, which keeps two stacks off the same tile.
        if (row.empty()) continue;
        out.push_back(row.front());
        if (row.size() > 1) out.push_back(row.back());
    }
    return out;
}

// Missing keys become zero rather than an error. FindFields has already made sure of rows and
// columns, so only the tile measures can fall back.
Kestrava::BoardShape ShapeOf(const nlohmann::json& field) {
    return {field.value("tileWidth", 0.0f), field.value("tileHeight", 0.0f), field.value("tileThickness", 0.0f),
            field.value("rows", 0), field.value("columns", 0)};
}

// Both benchmarks time through this one loop with the same arguments to Calculate, so their
// figures differ by the board behind the BoardView. The map is made before the clock starts, and
// its construction is not counted.
void Measure(benchmark::State& state, const Kestrava::BoardView& board, VoTech::IntVector2 acting, int stacks,
             const std::string& scene) {
    Kestrava::ActionMap map;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        map.Calculate(board, acting, 5);
        // Reading one result through DoNotOptimize keeps the compiler from dropping the
        // calculation as unused.
        benchmark::DoNotOptimize(map.at(acting).value);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    // Nanoseconds over iterations, then thousandths: 2,000,000 ns in 1,000 iterations is 2 us per
    // map.
    state.counters["us_per_map"] = ns / static_cast<double>(state.iterations()) / 1e3;
    state.counters["stacks"] = stacks;
    state.SetLabel(scene + ", " + std::to_string(board.width()) + "x" + std::to_string(board.height()));
}

// The library may call this several times while it settles on an iteration count, so each call
// builds its own engine and board and leaves the global settings as the next call expects. The
// early return comes before the console is silenced, so it has nothing to restore.
void BM_ActionMap(benchmark::State& state) {
    const std::optional<AuthoredBoard> authored = LargestAuthoredBoard();
    if (!authored) {
        state.SkipWithError("no scene authors a board");
        return;
    }
    engine::Log::SetConsole(false);
    {
        engine::Engine engine;
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Kestrava::RegisterBoardComponents();
        // Bare tiles: the searches read only what stands on them.
        engine::Resources::Override("Bench/FieldTile", R"({"name": "Tile", "components": [{"type": "FieldTile"}]})");
        // A copy takes the edits, since the authored board is const. The prototype name must match
        // the override registered above, which has to exist before the scene loads.
        nlohmann::json field = authored->field;
        field["tilePrototype"] = "Bench/FieldTile";
        field.erase("pregenerated");
        engine.builder().LoadSceneNow("board",
                                      nlohmann::json{{"objects", {{{"name", "Board"}, {"components", {field}}}}}});
        Kestrava::Field* board = engine.FindObject("Board")->GetComponent<Kestrava::Field>();
        const std::vector<VoTech::IntVector2> army = ArmyTiles(board->geometry());
        for (VoTech::IntVector2 at : army) {
            auto* stack = engine::Object::Create("Stack")->AddComponent<Kestrava::CreatureStack>();
            // Stacks go onto their tiles before the timing starts, so every iteration searches the
            // same occupied board.
            board->AssignStackToTile(stack, board->GetTileAtIndex(at));
        }
        const Kestrava::FieldBoardView view(board);
        Measure(state, view, army.front(), static_cast<int>(army.size()), authored->scene);
    }
    // The inner block has ended, so the engine and its objects are gone before the overrides they
    // were built from are cleared.
    engine::Resources::ClearOverrides();
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_ActionMap)->Unit(benchmark::kMicrosecond);

void BM_ActionMapGrid(benchmark::State& state) {
    const std::optional<AuthoredBoard> authored = LargestAuthoredBoard();
    if (!authored) {
        state.SkipWithError("no scene authors a board");
        return;
    }
    const Kestrava::BoardShape shape = ShapeOf(authored->field);
    Kestrava::BoardGrid grid(shape);
    // The army comes from the same ArmyTiles rule as on the live board, and its first tile is
    // again the acting one, which keeps the two measurements comparable.
    const std::vector<VoTech::IntVector2> army = ArmyTiles(Kestrava::BoardGeometry(shape, {}));
    for (VoTech::IntVector2 at : army) grid.PutStack(at);
    Measure(state, grid, army.front(), static_cast<int>(army.size()), authored->scene);
}
BENCHMARK(BM_ActionMapGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
