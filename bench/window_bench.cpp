// The game in a window: the CPU time of the whole process (the window renderer's threads included) for one
// frame of the main menu and one of a battle, side by side with an empty SDL loop's frame (events, clear,
// present) in the same window, and the run from the first start-up screen to the main menu's first frame. Run
// it under a display; under a virtual one (Xvfb) the window's renderer draws on the CPU as well, so its
// drawing is counted too. Frames are of a fixed length and not paced: only CPU time is compared.
//
// Counters: cpu_ms (process CPU per frame), x_empty (that over the empty loop's), rss_mb (resident memory now)
// and rss_above_empty_mb (over the empty window's after its frames); for a scene also the textures uploaded
// and the frames drawn while it was measured (a frame that changed nothing is not drawn again), and its last
// frame's batches and triangles.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "bench/startup_chain.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEmptyFrames = 300;
constexpr int kFrames = 200;  // measured frames of a scene, after its warm-up
constexpr int kWarmUp = 120;

using benchsupport::ProcessCpuSeconds;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void EmptyFrame(engine::SdlBackend& backend) {
    backend.PollEvents();
    SDL_SetRenderDrawColor(backend.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(backend.renderer());
    backend.Present();
}

// The one window of the run, with the empty loop's CPU per frame and resident memory measured once it opened.
struct Window {
    std::unique_ptr<engine::SdlBackend> backend;
    double emptyCpuMs = 0;
    double emptyRssMb = 0;
};

Window& TheWindow() {
    static Window window = [] {
        Window w;
        engine::Log::SetConsole(false);
        w.backend = std::make_unique<engine::SdlBackend>("Kestrava bench", engine::ScreenSize{1366, 768});
        engine::Log::SetConsole(true);
        if (!w.backend->ok()) return w;
        w.backend->SetFramePacing(false);
        w.backend->SetFixedFrameTime(1.0f / 60.0f);
        for (int i = 0; i < 30; ++i) EmptyFrame(*w.backend);
        const double begin = ProcessCpuSeconds();
        for (int i = 0; i < kEmptyFrames; ++i) EmptyFrame(*w.backend);
        w.emptyCpuMs = (ProcessCpuSeconds() - begin) * 1000.0 / kEmptyFrames;
        w.emptyRssMb = ResidentMegabytes();
        return w;
    }();
    return window;
}

void BM_WindowEmptyFrame(benchmark::State& state) {
    Window& w = TheWindow();
    if (!w.backend || !w.backend->ok()) {
        state.SkipWithError("no display for the SDL window");
        return;
    }
    const double begin = ProcessCpuSeconds();
    for (auto _ : state) EmptyFrame(*w.backend);
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - begin) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_WindowEmptyFrame)->MeasureProcessCPUTime()->Iterations(kEmptyFrames)->Unit(benchmark::kMillisecond);

// A scene of the build list in the window, its frames measured after the warm-up; with `redraw` every frame
// is drawn, changed or not.
void SceneFrames(benchmark::State& state, const char* scene, bool redraw) {
    Window& w = TheWindow();
    if (!w.backend || !w.backend->ok()) {
        state.SkipWithError("no display for the SDL window");
        return;
    }
    engine::Log::SetConsole(false);
    Kestrava::App::Options options;
    options.scene = scene;
    options.sizeGiven = true;
    options.dataDir = (fs::temp_directory_path() / "kestrava-window-bench").string();
    Kestrava::App::Startup startup;
    if (auto error = Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup)) {
        state.SkipWithError(error->c_str());
        return;
    }
    startup.seed = 1;
    {
        Kestrava::App::Session session(*w.backend, options, startup);
        if (!session.Start()) {
            state.SkipWithError("the scene did not start");
            return;
        }
        for (int i = 0; i < kWarmUp; ++i) session.Frame();
        auto* window = dynamic_cast<engine::SdlRenderer*>(&session.output());
        const auto uploads = window ? window->textures().uploads() : 0;
        const auto drawn = window ? window->framesDrawn() : 0;
        const double begin = ProcessCpuSeconds();
        for (auto _ : state) {
            if (redraw && window) window->RedrawNextFrame();
            session.Frame();
        }
        const double cpuMs = (ProcessCpuSeconds() - begin) * 1000.0 / static_cast<double>(state.iterations());
        if (window) {
            state.counters["uploads"] = static_cast<double>(window->textures().uploads() - uploads);
            state.counters["drawn"] = static_cast<double>(window->framesDrawn() - drawn);
            state.counters["batches"] = 0;
            for (const auto& pass : window->lastFrame().passes)
                state.counters["batches"] += static_cast<double>(pass.batches.size());
            state.counters["triangles"] = static_cast<double>(window->lastFrame().triangleCount());
        }
        state.counters["cpu_ms"] = cpuMs;
        state.counters["x_empty"] = cpuMs / w.emptyCpuMs;
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["rss_above_empty_mb"] = ResidentMegabytes() - w.emptyRssMb;
    }
    engine::Resources::UnloadUnused();
    engine::Log::SetConsole(true);
}

void BM_WindowMenuFrame(benchmark::State& state) { SceneFrames(state, "b1_mainmenu", false); }
BENCHMARK(BM_WindowMenuFrame)->MeasureProcessCPUTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_WindowBattleFrame(benchmark::State& state) { SceneFrames(state, "b1_mission_proving", false); }
BENCHMARK(BM_WindowBattleFrame)->MeasureProcessCPUTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The same with every frame drawn: the cost of a frame that changes.
void BM_WindowMenuFrameRedrawn(benchmark::State& state) { SceneFrames(state, "b1_mainmenu", true); }
BENCHMARK(BM_WindowMenuFrameRedrawn)->MeasureProcessCPUTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_WindowBattleFrameRedrawn(benchmark::State& state) { SceneFrames(state, "b1_mission_proving", true); }
BENCHMARK(BM_WindowBattleFrameRedrawn)->MeasureProcessCPUTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// From the first start-up screen to the main menu's first frame in a window of its own (its opening counted).
// The screens' authored waits are not (see startup_chain.h).
void BM_WindowStartupToMainMenu(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Kestrava::App::Options options;
    options.sizeGiven = true;
    options.dataDir = (fs::temp_directory_path() / "kestrava-window-startup-bench").string();
    int frames = 0;
    benchsupport::TimeStartupRuns(state, options, frames, [&](std::string& why) -> std::unique_ptr<engine::Backend> {
        auto backend = std::make_unique<engine::SdlBackend>("Kestrava bench", options.size);
        if (!backend->ok()) {
            why = "no display for the SDL window";
            return nullptr;
        }
        backend->SetFramePacing(false);
        backend->SetFixedFrameTime(benchsupport::kStartupFrameTime);
        return backend;
    });
    state.counters["frames"] = frames;
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_WindowStartupToMainMenu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
