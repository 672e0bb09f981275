// The desktop backend: an SDL window with a renderer, and the display the window stands on: its modes, the
// window's size, full screen and the renderer's vertical sync. Other parts of the backend (drawing, input, audio) hang
// off it: they register for the SDL events they handle and for the frame's present step.
//
// The renderer is the first accelerated one SDL offers, with vertical sync; without one, SDL's software
// renderer. Which one is logged. A frame that is done before its time (vertical sync that does not wait, as
// under a virtual display, or vertical sync off) sleeps out the rest of its time at present: a frame lasts a
// refresh of the display for each vertical sync count, else 1 / the engine's target frame rate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/connection.h"
#include "engine/graphics/screen.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Which of SDL's renderers the window draws with.
enum class SdlRendering { Accelerated, Software };

class SdlBackend final : public Backend, public Display {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;
    using PresentHandler = std::function<void(SDL_Renderer*)>;

    // Opens the window; check ok() after. Accelerated falls back to the software renderer when SDL has no
    // accelerated one; Software asks for the software renderer alone.
    SdlBackend(const std::string& title, ScreenSize size, SdlRendering rendering = SdlRendering::Accelerated);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return window_ != nullptr && renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    const char* name() const override { return "sdl"; }
    bool PollEvents() override;
    void Present() override;
    ScreenSize screenSize() const override;
    float NextFrameTime() override;
    double Now() const override;

    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override;
    bool fullScreen() const override;
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    void SetVSyncCount(int count) override;

    // Handlers run in the order added, each until its connection ends.
    [[nodiscard]] Connection AddEventHandler(EventHandler handler);
    [[nodiscard]] Connection AddPresentHandler(PresentHandler handler);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's name as SDL gives it ("opengl", "software", ...), and whether it is SDL's software one.
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRenderer() const { return software_; }

    // Frames of a fixed length in seconds instead of measured ones (0: measured), for runs that must play the
    // same in a window as headless: benchmarks and picture checks.
    void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    // Whether a frame done early sleeps out its time (on by default; benchmarks measure without).
    void SetFramePacing(bool on) { pacing_ = on; }
    // Called by a present handler that drew nothing new: the window keeps showing the last frame, and this
    // frame is not presented.
    void KeepLastFrame() { keepLastFrame_ = true; }

private:
    bool OpenRenderer(SdlRendering rendering);
    void Pace();
    double FrameSeconds() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
    std::string rendererName_;
    bool software_ = false;
    int vSyncCount_ = 1;
    int refreshRate_ = 60;
    float fixedFrameTime_ = 0;
    bool pacing_ = true;
    bool keepLastFrame_ = false;
    unsigned long long frameDue_ = 0;  // the performance counter at which the next frame may start
    unsigned long long start_ = 0;
    unsigned long long last_ = 0;
    CallbackList<const SDL_Event&> eventHandlers_;
    CallbackList<SDL_Renderer*> presentHandlers_;
    Connection display_;
};

}  // namespace engine
