// Shows each frame in the SDL window: the software renderer draws the frame's camera lists into a picture and
// the window shows that picture pixel for pixel, so the window and a headless screenshot of the same frame
// are the same pixels, drawn by one path.
#pragma once

#include <optional>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/render_system.h"

struct SDL_Texture;

namespace engine {

class SdlRenderer final : public RenderOutput {
public:
    // Create it after the engine, end it before (it also ends before the backend).
    explicit SdlRenderer(SdlBackend& backend);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    RenderSystem& system() { return system_; }
    const RenderFrame& lastFrame() const { return system_.lastFrame(); }
    const RenderSystem& renderSystem() const override { return system_; }

    // Keeps a copy of what the window shows at the next present, read back from the window (window tests
    // compare it with the headless picture).
    void CaptureNextPresent() { captureRequested_ = true; }
    const std::optional<Image>& captured() const { return captured_; }

private:
    void Draw(SDL_Renderer* renderer);

    RenderSystem system_;
    Connection presentHandler_;
    Image picture_;                       // the last frame's pixels, reused from frame to frame
    SDL_Texture* texture_ = nullptr;      // the picture in the window's renderer
    int textureWidth_ = 0, textureHeight_ = 0;
    bool captureRequested_ = false;
    std::optional<Image> captured_;
};

}  // namespace engine
