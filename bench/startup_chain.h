// What the start-up benchmarks share: the process's CPU clock, and the run from the first start-up screen to
// the main menu's first frame with frames so long (ten seconds of game time) that each authored wait of the
// screens (the splash's hold and cross-fades, the notice's pauses and fades, the curtain's fade) passes in the
// frame it begins.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/core/backend.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace benchsupport {

constexpr float kStartupFrameTime = 10.0f;  // seconds of game time per frame: longer than any authored wait
constexpr int kStartupFrameLimit = 600;     // a chain that has not reached the menu by then is broken

inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Starts the session (on a backend whose frames last kStartupFrameTime) and plays it to the main menu's first
// frame; the frames it took, or why it did not get there.
inline std::optional<std::string> PlayToMainMenu(Kestrava::App::Session& session, int& frames) {
    session.engine().time().maximumDeltaTime = kStartupFrameTime;
    if (!session.Start()) return "the first scene did not start";
    for (frames = 0; session.engine().activeScene().name() != "b1_mainmenu" && frames < kStartupFrameLimit; ++frames)
        session.Frame();
    if (frames == kStartupFrameLimit) return "the start-up chain did not reach the main menu";
    session.Frame();  // the main menu's first frame
    return std::nullopt;
}

// One benchmark iteration a run from the first start-up screen to the main menu's first frame, timed in the
// process's CPU seconds: each run prepares its content, takes a backend from `makeBackend` (which returns null
// and sets `why` when it cannot make one) and plays the chain; the content is unloaded between runs, as a new
// process would find it.
template <class MakeBackend>
void TimeStartupRuns(benchmark::State& state, const Kestrava::App::Options& options, int& frames,
                     MakeBackend makeBackend) {
    for (auto _ : state) {
        const double begin = ProcessCpuSeconds();
        Kestrava::App::Startup startup;
        if (auto error = Kestrava::App::PrepareRun(options, KESTRAVA_ASSETS_DIR, startup)) {
            state.SkipWithError(error->c_str());
            break;
        }
        startup.seed = 1;
        std::string why;
        std::unique_ptr<engine::Backend> backend = makeBackend(why);
        if (!backend) {
            state.SkipWithError(why.c_str());
            break;
        }
        {
            Kestrava::App::Session session(*backend, options, startup);
            if (auto error = PlayToMainMenu(session, frames)) {
                state.SkipWithError(error->c_str());
                break;
            }
            state.SetIterationTime(ProcessCpuSeconds() - begin);
        }
        state.PauseTiming();
        engine::Resources::UnloadUnused();
        state.ResumeTiming();
    }
}

}  // namespace benchsupport
