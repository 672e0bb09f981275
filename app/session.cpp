/*
 * Builds one run in two stages. The constructor starts the platform, sets up the engine and the
 * renderer and registers the components; Start then opens input and sound and loads the first
 * scene. Frame is to be called after a successful Start, until it returns false. The display mode
 * travels between runs through the preferences: Start reads it back and the destructor stores it.
 */
#include "app/session.h"

#include <string>

#include "app/autoplay.h"
#include "app/game_services.h"
#include "arena/screens/arena_screens.h"
#include "content/tome1/tome1.h"
#include "engine/audio/audio.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resource_overlay.h"
#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#ifdef KESTRAVA_WITH_SDL
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_renderer.h"
#else
namespace engine {
// unique_ptr needs a complete type to destroy what it holds, so the class forward-declared in the
// header gets an empty body here.
class SdlInput {};  // never made without SDL; the member stays empty
}  // namespace engine
#endif

namespace Kestrava::App {

// platform_ is declared ahead of engine_, so this runs before the engine is built, and the
// destructor stops the platform after the engine is gone. Moving the member would break that
// order.
Session::PlatformScope::PlatformScope(const Startup& startup) {
    engine::Platform::Start(startup.folders);
    engine::Resources::SetRoot(startup.assets);
    engine::SetResourceOverlay(startup.scenes);
    engine::Random::Seed(startup.seed);
}

Session::PlatformScope::~PlatformScope() { engine::Platform::Stop(); }

Session::Session(engine::Backend& backend, const Options& options, const Startup& startup)
    : backend_(backend), options_(options), startup_(startup), platform_(startup) {
    // Captures the backend's address, not this; the backend outlives the engine that keeps the
    // clock.
    engine_.SetRealtimeClock([b = &backend_] { return b->Now(); });
    engine_.SetBuildList(startup_.buildList);
    platformHook_ = engine::Platform::Attach(engine_);
#ifdef KESTRAVA_WITH_SDL
    // The cast gives null for a backend that is not SDL's, which leaves renderer_ empty for the
    // headless choice below.
    if (auto* window = dynamic_cast<engine::SdlBackend*>(&backend_))
        renderer_ = std::make_unique<engine::SdlRenderer>(*window);
#endif
    // Headless, a frame's picture is wanted only for the screenshot at the end of the run.
    if (!renderer_) renderer_ = std::make_unique<engine::HeadlessRenderer>(backend_, engine::DrawLists::WhenAsked);
    Kestrava::Tome1::RegisterTome1Components();
    Kestrava::RegisterArenaComponents();
    if (startup_.components) startup_.components();
}

Session::~Session() {
    // The body of a destructor runs before the members end, so the engine's vsync count can still
    // be read and the platform is still up. This happens even when Start failed.
    KeepDisplay();
    AutoplayBattles(false);
}

bool Session::Start() {
    // Input comes first because SDL's input, the script player and the autoplay are all built on a
    // reference to it.
    input_ = std::make_unique<engine::Input>(engine_, options_.size);
    std::unique_ptr<engine::AudioDevice> sound;
#ifdef KESTRAVA_WITH_SDL
    if (auto* window = dynamic_cast<engine::SdlBackend*>(&backend_)) {
        sdlInput_ = std::make_unique<engine::SdlInput>(*window, *input_);
        sound = engine::OpenDesktopAudio();
    }
#endif
    audio_ = std::make_unique<engine::Audio>(engine_, std::move(sound));
    engine::Log::Info(std::string("audio: ") + audio_->deviceName());
    if (!options_.inputScript.empty()) {
        auto script = engine::LoadInputScript(options_.inputScript);
        if (!script) return false;
        script_ = std::make_unique<engine::InputScriptPlayer>(*input_, std::move(*script));
        script_->SetAutoplayHandler(AutoplayBattles);
    }
    if (options_.autoplay) autoplay_ = std::make_unique<Autoplay>(engine_, *input_);
    StartGameServices();
    if (!options_.sizeGiven) RestoreDisplay();
    // A language asked for on the command line holds for this run; the player's own choice is kept.
    if (!options_.language.empty()) {
        VoTech::Localization::UseLocaleForRun(VoTech::Localization::ResolveCode(options_.language));
        engine::Log::Info("language: " + VoTech::Localization::GetLocaleCode(VoTech::Localization::currentLocale()) +
                          " for this run");
    }
    // The scene is loaded last, so the services, the display mode and the language are in place
    // when its objects start.
    return engine_.LoadScene(startup_.scene);
}

// The display mode the player kept is the one the next run starts in.
void Session::RestoreDisplay() {
    const int width = engine::Prefs::GetInt(kDisplayWidthKey), height = engine::Prefs::GetInt(kDisplayHeightKey);
    // Both sides must lie in the range that --size accepts; a kept 32x32 leaves the current mode
    // as it is.
    if (width < kMinScreenSide || height < kMinScreenSide || width > kMaxScreenSide || height > kMaxScreenSide) return;
    engine::Screen::SetResolution(width, height, engine::Prefs::GetInt(kDisplayFullScreenKey) != 0);
    engine::Screen::SetVSyncCount(engine::Prefs::GetInt(kDisplayVSyncKey, 1));
}

void Session::KeepDisplay() {
    const engine::Resolution mode = engine::Screen::currentResolution();
    // A mode without a real size is not stored, so the one kept earlier survives.
    if (mode.width <= 0 || mode.height <= 0) return;
    engine::Prefs::SetInt(kDisplayWidthKey, mode.width);
    engine::Prefs::SetInt(kDisplayHeightKey, mode.height);
    engine::Prefs::SetInt(kDisplayFullScreenKey, engine::Screen::fullScreen() ? 1 : 0);
    engine::Prefs::SetInt(kDisplayVSyncKey, engine_.time().vSyncCount);
}

bool Session::Frame() {
    // Events are read before the step, so a quit found here ends the run without another frame. A
    // quit requested during the step is seen at the next call, after that frame has been shown.
    if (!backend_.PollEvents() || engine_.quitRequested()) return false;
    engine_.Step(backend_.NextFrameTime());
    if (autoplay_) autoplay_->Frame();
    backend_.Present();
    return true;
}

}  // namespace Kestrava::App
