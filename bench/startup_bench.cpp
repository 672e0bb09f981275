// The cost of starting the game: the CPU time of the process from the start of a run to the main menu's first
// frame, headless, through every start-up screen (the book registry, the graphics warm-up, the splash, the
// autosave notice, the book screen and the loader scene with its services). The screens' authored waits (the
// splash's hold and cross-fades, the notice's pauses and fades, the curtain's fade) are not counted: every
// frame lasts ten seconds of game time, so each wait passes in the frame it begins. Reported beside it: the
// process's peak resident memory once the main menu shows.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "bench/startup_chain.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_StartupToMainMenu(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Kestrava::App::Options options;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / "kestrava-startup-bench").string();
    int frames = 0;
    benchsupport::TimeStartupRuns(state, options, frames, [&](std::string&) -> std::unique_ptr<engine::Backend> {
        return std::make_unique<engine::HeadlessBackend>(options.size, benchsupport::kStartupFrameTime);
    });
    state.counters["frames"] = frames;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    engine::Log::SetConsole(true);
}
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
