// The cost of one headless frame of the demo scene with its screenshot: the game's frame (update, animation,
// draw lists) and the software renderer's picture of it, at 1366×768 as the program runs by default.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"

namespace {

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    kestrava::Options options;
    options.headless = true;
    options.scene = "demo";
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrava-headless-frame-bench").string();
    kestrava::Startup startup;
    if (auto error = kestrava::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup)) {
        state.SkipWithError(error->c_str());
        return;
    }
    startup.seed = 1;
    engine::HeadlessBackend backend(options.size);
    kestrava::Session session(backend, options, startup);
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

}  // namespace

BENCHMARK_MAIN();
