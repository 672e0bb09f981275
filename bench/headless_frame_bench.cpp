// The cost of one headless frame: the examples' demo scene's with its screenshot (the game's frame, update, animation
// and draw lists, and the software renderer's picture of it), and a battle's as an unattended run plays it, with no
// picture asked for. Both at 1366×768 as the program runs by default.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "examples/demo_components.h"

namespace {

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Kestrava::App::Options options;
    options.headless = true;
    options.scene = "demo";
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrava-headless-frame-bench").string();
    Kestrava::App::Startup startup;
    if (auto error = Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup, KESTRAVA_EXAMPLES_SCENES)) {
        state.SkipWithError(error->c_str());
        return;
    }
    startup.seed = 1;
    startup.components = Kestrava::Examples::RegisterComponents;
    engine::HeadlessBackend backend(options.size);
    Kestrava::App::Session session(backend, options, startup);
    if (!session.Start()) {
        state.SkipWithError("the demo scene did not start");
        return;
    }
    // The scene loads, its textures and glyphs arrive and its animations start.
    for (int i = 0; i < 30; ++i) session.Frame();
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        session.Frame();
        engine::Image shot = session.output().renderSystem().Screenshot();
        benchmark::DoNotOptimize(shot.rgba.data());
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    state.counters["frame_ms"] = ns / static_cast<double>(state.iterations()) / 1e6;
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The summons mission played by the computer for both sides from its first frame to the end of the run, as
// `--autoplay` plays it headless: each iteration is one whole battle, and the time is the process's CPU time
// per frame, the computer player's decisions and the scene's loading included.
void BM_HeadlessBattleFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Kestrava::App::Options options;
    options.headless = true;
    options.autoplay = true;
    options.scene = "b1_mission_summons";
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrava-battle-frame-bench").string();
    constexpr long kFrameLimit = 40000;
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(options.dataDir);
        Kestrava::App::Startup startup;
        if (auto error = Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup)) {
            state.SkipWithError(error->c_str());
            break;
        }
        startup.seed = 3;
        engine::HeadlessBackend backend(options.size);
        const double begin = ProcessCpuSeconds();
        long played = 0;
        {
            Kestrava::App::Session session(backend, options, startup);
            if (!session.Start()) {
                state.SkipWithError("the summons mission did not start");
                break;
            }
            while (played < kFrameLimit && session.Frame()) ++played;
        }
        const double spent = ProcessCpuSeconds() - begin;
        if (played == kFrameLimit) {
            state.SkipWithError("the battle did not end");
            break;
        }
        state.SetIterationTime(spent / static_cast<double>(played));
        frames += played;
        seconds += spent;
    }
    state.counters["frames_per_battle"] =
        state.iterations() ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
    state.counters["frame_ms"] = frames ? seconds / static_cast<double>(frames) * 1e3 : 0;
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_HeadlessBattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
