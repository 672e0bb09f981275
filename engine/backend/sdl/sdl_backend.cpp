/*
 * Opens a window and renderer, then serves the engine's frame loop: events in, picture out, time
 * measured. PollEvents drains SDL's queue into the connected event handlers, and Present lets the
 * present handlers draw before it shows the frame and sleeps off spare time. The vertical sync
 * count and the display's refresh rate together set the frame length that Present waits for.
 * NextFrameTime and Now read the same performance counter for the game's clock. Construction may
 * stop halfway, so the window and renderer pointers are tested before use in the methods that need
 * them.
 */
#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Each failure stores SDL's message and returns early. The display is installed last, so Screen is
// not given a backend whose window or renderer failed to open.
SdlBackend::SdlBackend(const std::string& title, ScreenSize size, SdlRendering rendering) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    if (!OpenRenderer(rendering)) return;
    SDL_DisplayMode mode{};
    // A failed display lookup returns a negative index, hence the max with 0. Some displays report
    // a rate of 0; refreshRate_ then stays 60, as FrameSeconds divides by it.
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    start_ = last_ = frameDue_ = SDL_GetPerformanceCounter();
    display_ = Screen::InstallDisplay(this);
}

// Tries renderers from best to plainest, each step running only if the one before left renderer_
// null. The last drops vertical sync, which a software renderer may be unable to provide; Pace
// then times the frames alone.
bool SdlBackend::OpenRenderer(SdlRendering rendering) {
    if (rendering == SdlRendering::Accelerated) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_)
            Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() +
                         "); drawing with SDL's software renderer");
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "unknown";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("window: renderer " + rendererName_ + (software_ ? " (software)" : " (accelerated)") +
              ", vertical sync " + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? "on" : "off") + ", textures up to " +
              std::to_string(info.max_texture_width) + "x" + std::to_string(info.max_texture_height));
    return true;
}

SdlBackend::~SdlBackend() {
    // Disconnected first, so Screen no longer points at this object while it is taken apart. The
    // renderer goes before the window it draws to.
    display_.Disconnect();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool SdlBackend::PollEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A quit request does not end the loop: the remaining events, and the quit itself, still
        // reach the handlers.
        if (event.type == SDL_QUIT) running = false;
        eventHandlers_.Raise(event);
    }
    return running;
}

void SdlBackend::Present() {
    if (!renderer_) return;
    presentHandlers_.Raise(renderer_);
    // KeepLastFrame is called from within the handlers above, so the flag is read after them and
    // reset for the next frame. A kept frame is still paced below, or the loop would spin.
    if (!keepLastFrame_) SDL_RenderPresent(renderer_);
    keepLastFrame_ = false;
    if (pacing_) Pace();
}

// A count of 2 at 60 Hz gives 2 / 60, about 33 ms; counts above 4 act as 4. With sync off, the
// target rate is held between 1 and 1000 so that a zero cannot divide.
double SdlBackend::FrameSeconds() const {
    if (vSyncCount_ > 0) return static_cast<double>(std::min(vSyncCount_, 4)) / refreshRate_;
    const Engine* engine = Engine::instance();
    const float rate = engine ? engine->time().targetFrameRate : 60.0f;
    return 1.0 / std::clamp(static_cast<double>(rate), 1.0, 1000.0);
}

// Sleeps until the frame's time is up. A frame that ran late starts the next one's time afresh, so a slow
// frame is not followed by a burst of quick ones.
void SdlBackend::Pace() {
    const unsigned long long frequency = SDL_GetPerformanceFrequency();
    const auto period = static_cast<unsigned long long>(FrameSeconds() * static_cast<double>(frequency));
    // The deadline advances from the previous deadline, not from now, so a sleep that overshoots
    // by 1 ms shortens the next wait instead of slowing every frame.
    frameDue_ += period;
    const unsigned long long now = SDL_GetPerformanceCounter();
    if (now >= frameDue_) {
        frameDue_ = now;
        return;
    }
    const double wait = static_cast<double>(frameDue_ - now) / static_cast<double>(frequency);
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

ScreenSize SdlBackend::screenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

float SdlBackend::NextFrameTime() {
    unsigned long long now = SDL_GetPerformanceCounter();
    if (fixedFrameTime_ > 0) {
        // Kept current in fixed mode too, so that a return to measured time does not begin with
        // one huge step.
        last_ = now;
        return fixedFrameTime_;
    }
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    // A long stall, such as a dragged window, counts as a quarter second at most: 3 s away yields
    // a step of 0.25.
    return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::vector<Resolution> SdlBackend::resolutions() const {
    std::vector<Resolution> modes;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    const int count = SDL_GetNumDisplayModes(std::max(display, 0));
    // On error the count is negative and the list stays empty. One size can appear several times
    // with different refresh rates.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(std::max(display, 0), i, &mode) == 0)
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
}

Resolution SdlBackend::currentResolution() const {
    Resolution out;
    if (!window_) return out;
    // This is the window's size in screen units, which on a high-density display can be smaller
    // than the pixel count from screenSize.
    SDL_GetWindowSize(window_, &out.width, &out.height);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0)
        out.refreshRate = mode.refresh_rate;
    return out;
}

// The desktop full-screen flag contains this bit as well, so both kinds count.
bool SdlBackend::fullScreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlBackend::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    if (!window_ || width <= 0 || height <= 0) return;
    if (fullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = refreshRate;
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        // Chosen before going full screen, which switches to the window's stored mode. With no
        // match the stored mode is left as it was.
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
        SDL_SetWindowSize(window_, width, height);
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
            Log::Warning(std::string("display: no full screen (") + SDL_GetError() + ")");
    } else {
        // Full screen is left first, so that size and position apply to the ordinary window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// SDL's switch here is only on or off, so a count of 2 turns sync on and leaves the longer wait to
// Pace. The count is kept even if SDL refuses, and pacing still follows it.
void SdlBackend::SetVSyncCount(int count) {
    vSyncCount_ = std::max(count, 0);
    if (renderer_ && SDL_RenderSetVSync(renderer_, vSyncCount_ > 0 ? 1 : 0) != 0)
        Log::Warning(std::string("display: vertical sync not changed (") + SDL_GetError() + ")");
}

Connection SdlBackend::AddEventHandler(EventHandler handler) { return eventHandlers_.Connect(std::move(handler)); }

Connection SdlBackend::AddPresentHandler(PresentHandler handler) {
    return presentHandlers_.Connect(std::move(handler));
}

}  // namespace engine
