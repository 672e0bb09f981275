// The kestrava program: picks a backend, starts the first scene of the build list and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/demo/demo_components.h"
#include "app/options.h"
#include "engine/audio/audio.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/headless/headless_renderer.h"
#ifdef KESTRAVA_WITH_SDL
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_platform_services.h"
#include "engine/backend/sdl/sdl_renderer.h"
#endif
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/platform.h"

#ifndef KESTRAVA_DEFAULT_ASSETS
#define KESTRAVA_DEFAULT_ASSETS "assets"
#endif

namespace {

namespace fs = std::filesystem;

std::string AssetsDir(const kestrava::Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("KESTRAVA_ASSETS"); env && *env) return env;
    return KESTRAVA_DEFAULT_ASSETS;
}

// Input (with the script of --input) and sound of one run; on the desktop through SDL, else headless and
// silent. Members end in reverse order: the script and SDL's side before the input they feed.
struct Devices {
    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::Audio> audio;
#ifdef KESTRAVA_WITH_SDL
    std::unique_ptr<engine::SdlInput> sdlInput;
#endif
    std::unique_ptr<engine::InputScriptPlayer> script;
};

// False (logged) when the input script cannot be read.
bool OpenDevices(engine::Engine& engine, engine::Backend& backend, const kestrava::Options& options, Devices& out) {
    out.input = std::make_unique<engine::Input>(engine, options.size);
    std::unique_ptr<engine::AudioDevice> sound;
#ifdef KESTRAVA_WITH_SDL
    if (auto* window = dynamic_cast<engine::SdlBackend*>(&backend)) {
        out.sdlInput = std::make_unique<engine::SdlInput>(*window, *out.input);
        sound = engine::OpenDesktopAudio();
    }
#else
    (void)backend;
#endif
    out.audio = std::make_unique<engine::Audio>(engine, std::move(sound));
    engine::Log::Info(std::string("audio: ") + out.audio->deviceName());
    if (options.inputScript.empty()) return true;
    auto script = engine::LoadInputScript(options.inputScript);
    if (!script) return false;
    out.script = std::make_unique<engine::InputScriptPlayer>(*out.input, std::move(*script));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    kestrava::Options options;
    if (auto error = kestrava::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "kestrava: %s\n%s", error->c_str(), kestrava::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(kestrava::Usage(), stdout);
        return 0;
    }

#ifdef KESTRAVA_WITH_SDL
    engine::InstallSdlPlatformServices();
#endif
    // Saves, logs and preferences: the user's data and config folders, or the --data-dir folder.
    const engine::AppFolders folders = engine::ResolveAppFolders(options.dataDir);
    const fs::path dataDir = folders.files;
    engine::EnsureFolder(dataDir);
    if (!engine::Log::OpenFile((dataDir / "kestrava.log").string()))
        engine::Log::Warning("cannot write the log file in " + dataDir.string());
    engine::Platform::Start(folders);

    engine::Resources::SetRoot(AssetsDir(options));
    if (options.seed) engine::Random::Seed(*options.seed);

    std::unique_ptr<engine::Backend> backend;
#ifdef KESTRAVA_WITH_SDL
    if (!options.headless) {
        auto window = std::make_unique<engine::SdlBackend>("Kestrava", options.size);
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
        engine::Engine engine;
        engine.SetRealtimeClock([b = backend.get()] { return b->Now(); });
        engine::Connection platformHook = engine::Platform::Attach(engine);
        // Drawing: in the window when there is one, else through the software renderer.
        std::unique_ptr<engine::RenderOutput> renderer;
#ifdef KESTRAVA_WITH_SDL
        if (auto* window = dynamic_cast<engine::SdlBackend*>(backend.get())) renderer = std::make_unique<engine::SdlRenderer>(*window);
#endif
        if (!renderer) renderer = std::make_unique<engine::HeadlessRenderer>(*backend);
        Devices devices;
        kestrava::demo::RegisterComponents();
        if (!OpenDevices(engine, *backend, options, devices)) {
            status = 1;
        } else if (!options.scene.empty() && engine.BuildIndexOf(options.scene) < 0) {
            engine::Log::Error("no scene " + options.scene + " in the build list");
            status = 1;
        } else if (engine.buildList().empty() || !(options.scene.empty() ? engine.LoadScene(0) : engine.LoadScene(options.scene))) {
            engine::Log::Error("no first scene to start");
            status = 1;
        } else {
            for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
                if (!backend->PollEvents() || engine.quitRequested()) break;
                engine.Step(backend->NextFrameTime());
                backend->Present();
            }
            if (!options.screenshot.empty() && !renderer->SaveScreenshot(options.screenshot)) status = 1;
        }
    }
    engine::Platform::Stop();
    engine::Log::CloseFile();
    return status;
}
