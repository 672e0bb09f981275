// Draws each frame's camera lists in the SDL window with SDL_RenderGeometry (the transform to screen pixels
// is done on the CPU by the rendering layer). Textures are uploaded once per version and dropped when gone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/instance.h"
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
    // The screenshot is the last frame drawn by the software renderer from the same lists.
    const RenderSystem& renderSystem() const override { return system_; }

    // Keeps a copy of what the window shows at the next present (window tests compare it).
    void CaptureNextPresent() { captureRequested_ = true; }
    const std::optional<Image>& captured() const { return captured_; }
    std::size_t cachedTextures() const { return textures_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        Ref<Texture> source;
    };
    void Draw(SDL_Renderer* renderer);
    SDL_Texture* Upload(SDL_Renderer* renderer, Texture* texture);
    void DropDeadTextures();

    SdlBackend& backend_;
    RenderSystem system_;
    Connection presentHandler_;
    std::unordered_map<std::int64_t, Cached> textures_;
    bool captureRequested_ = false;
    std::optional<Image> captured_;
};

}  // namespace engine
