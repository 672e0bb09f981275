#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

SdlBackend::SdlBackend(const std::string& title, ScreenSize size) {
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
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    start_ = last_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool SdlBackend::PollEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) running = false;
        eventHandlers_.Raise(event);
    }
    return running;
}

void SdlBackend::Present() {
    if (!renderer_) return;
    presentHandlers_.Raise(renderer_);
    SDL_RenderPresent(renderer_);
}

ScreenSize SdlBackend::screenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

float SdlBackend::NextFrameTime() {
    unsigned long long now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, 0.25));
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

Connection SdlBackend::AddEventHandler(EventHandler handler) { return eventHandlers_.Connect(std::move(handler)); }

Connection SdlBackend::AddPresentHandler(PresentHandler handler) { return presentHandlers_.Connect(std::move(handler)); }

}  // namespace engine
