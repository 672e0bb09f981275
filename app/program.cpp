/*
 * Takes a run from the command line to its exit status: parse, prepare, open the log, pick a
 * backend, then loop over the session's frames. Errors found before the log opens go to stderr,
 * later ones to the log. PrepareRun fills most of the Startup, and the components and the seed are
 * added here before the session is built. The session keeps references to the backend, the options
 * and the Startup, so all three are declared outside its block.
 */
#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/backend/headless/headless_backend.h"
#ifdef KESTRAVA_WITH_SDL
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_platform_services.h"
#endif
#include "engine/core/log.h"

#ifndef KESTRAVA_DEFAULT_ASSETS
#define KESTRAVA_DEFAULT_ASSETS "assets"
#endif
#ifndef KESTRAVA_INSTALLED_ASSETS
// Joined to the folder the program lies in: /usr/bin/kestrava looks in /usr/share/kestrava/assets.
#define KESTRAVA_INSTALLED_ASSETS "../share/kestrava/assets"
#endif
#ifndef KESTRAVA_VERSION
#define KESTRAVA_VERSION "unknown"
#endif

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    std::error_code ec;
    // This link is a Linux feature. Where it cannot be read the path comes back empty, and
    // FindAssets then passes over the installed content.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

// The seed of this run: the one given, else a fresh one that the log keeps so the run can be replayed.
std::uint32_t RunSeed(const Kestrava::App::Options& options) {
    // Tests whether a seed was given, not its value, so --seed 0 is honoured.
    if (options.seed) return *options.seed;
    std::random_device device;
    return device();
}

}  // namespace

namespace Kestrava::App {

int RunProgram(int argc, char** argv, const Program& program) {
    const char* name = program.name;
    Kestrava::App::Options options;
    // The vector starts after the program's own name, so argc must be at least 1.
    if (auto error = Kestrava::App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name, error->c_str(), name);
        return 2;
    }
    if (options.help) {
        std::fputs(Kestrava::App::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", name, KESTRAVA_VERSION);
        return 0;
    }
    // Everything the run needs is checked before anything starts.
    Kestrava::App::Startup startup;
    if (auto error = Kestrava::App::PrepareRun(
            options,
            Kestrava::App::FindAssets(options, ProgramPath(), KESTRAVA_INSTALLED_ASSETS, KESTRAVA_DEFAULT_ASSETS),
            startup, options.assetsDir.empty() ? program.scenes : std::string())) {
        std::fprintf(stderr, "%s: %s\n", name, error->c_str());
        return 1;
    }
    startup.components = program.components;

#ifdef KESTRAVA_WITH_SDL
    engine::InstallSdlPlatformServices();
#endif
    // Saves, logs and preferences: the user's data and config folders, or the --data-dir folder.
    const fs::path dataDir = startup.folders.files;
    // A log file that cannot be opened costs a warning, not the run.
    if (!engine::Log::OpenFile((dataDir / (std::string(name) + ".log")).string()))
        engine::Log::Warning("cannot write the log file in " + dataDir.string());
    startup.seed = RunSeed(options);
    engine::Log::Info(std::string(name) + " " KESTRAVA_VERSION " starts: scene " + startup.scene + ", seed " +
                      std::to_string(startup.seed) + ", " + std::to_string(options.size.width) + "x" +
                      std::to_string(options.size.height) + (options.headless ? ", headless" : "") + ", content " +
                      startup.assets);

    std::unique_ptr<engine::Backend> backend;
#ifdef KESTRAVA_WITH_SDL
    if (!options.headless) {
        auto window = std::make_unique<engine::SdlBackend>(program.title, options.size);
        // A window that failed is destroyed at the end of this block and leaves backend null,
        // which leads to the headless one below.
        if (window->ok()) backend = std::move(window);
        else engine::Log::Warning("no window (" + window->error() + "); running headless");
    }
#else
    if (!options.headless) engine::Log::Warning("this build has no window backend; running headless");
#endif
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>(options.size);
    engine::Log::Info(std::string("backend: ") + backend->name());

    int status = 0;
    {
        // The inner block ends the session while the backend and the log file are still there, so
        // its destructor can use both. The screenshot has to be saved inside it, since the output
        // belongs to the session.
        Kestrava::App::Session session(*backend, options, startup);
        if (!session.Start()) {
            status = 1;
        } else {
            // With --frames 3 the loop runs frames 0, 1 and 2. A player who quits sooner also ends
            // it, and the screenshot is still written.
            for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame)
                if (!session.Frame()) break;
            if (!options.screenshot.empty() && !session.output().SaveScreenshot(options.screenshot)) status = 1;
        }
    }
    engine::Log::Info(std::string(name) + " ends with status " + std::to_string(status));
    engine::Log::CloseFile();
    return status;
}

}  // namespace Kestrava::App
