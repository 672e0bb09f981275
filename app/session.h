// One run of the game on a backend: the engine, the drawing, input (with the script of --input) and sound,
// the game's components and the first scene. The program's main loop and the frame benchmark both use it.
#pragma once

#include <memory>
#include <string_view>

#include "app/options.h"
#include "app/startup.h"
#include "engine/core/backend.h"
#include "engine/core/connection.h"
#include "engine/core/engine.h"
#include "engine/graphics/render_system.h"

namespace engine {
class Audio;
class Input;
class InputScriptPlayer;
class SdlInput;
}  // namespace engine

namespace Kestrava::App {

class Autoplay;

class Session {
public:
    // Starts the platform services in the start-up's folders, reads content from its folder and seeds every
    // random stream with its seed; the platform services stop with the session. The backend outlives the
    // session. On an SDL backend the session draws, listens and plays through SDL;
    // on any other it draws through the software renderer and keeps a silent audio device.
    Session(engine::Backend& backend, const Options& options, const Startup& startup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the devices and loads the first scene; false (logged) when either fails.
    bool Start();
    // Runs one frame and shows it; false once the player asked to quit.
    bool Frame();

    engine::Engine& engine() { return engine_; }
    const engine::RenderOutput& output() const { return *renderer_; }
    engine::RenderOutput& output() { return *renderer_; }

    // The player preferences that keep the display mode from one run to the next.
    static constexpr std::string_view kDisplayWidthKey = "Display.Width";
    static constexpr std::string_view kDisplayHeightKey = "Display.Height";
    static constexpr std::string_view kDisplayFullScreenKey = "Display.FullScreen";
    static constexpr std::string_view kDisplayVSyncKey = "Display.VSync";

private:
    void RestoreDisplay();
    void KeepDisplay();

    engine::Backend& backend_;
    const Options& options_;
    const Startup& startup_;
    struct PlatformScope {
        explicit PlatformScope(const Startup& startup);
        ~PlatformScope();
        PlatformScope(const PlatformScope&) = delete;
        PlatformScope& operator=(const PlatformScope&) = delete;
    } platform_;
    // Members end in reverse order: the script and SDL's side before the input they feed, all before the engine.
    engine::Engine engine_;
    engine::Connection platformHook_;
    std::unique_ptr<engine::RenderOutput> renderer_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::SdlInput> sdlInput_;
    std::unique_ptr<engine::InputScriptPlayer> script_;
    std::unique_ptr<Autoplay> autoplay_;
};

}  // namespace Kestrava::App
