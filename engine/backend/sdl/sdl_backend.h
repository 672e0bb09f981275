// The desktop backend: an SDL window with a renderer, and the display the window stands on: its modes, the
// window's size, full screen and the renderer's vertical sync. Other parts of the backend (drawing, input, audio) hang
// off it: they register for the SDL events they handle and for the frame's present step.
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

class SdlBackend final : public Backend, public Display {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;
    using PresentHandler = std::function<void(SDL_Renderer*)>;

    // Opens the window; check ok() after.
    SdlBackend(const std::string& title, ScreenSize size);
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

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
    unsigned long long start_ = 0;
    unsigned long long last_ = 0;
    CallbackList<const SDL_Event&> eventHandlers_;
    CallbackList<SDL_Renderer*> presentHandlers_;
    Connection display_;
};

}  // namespace engine
