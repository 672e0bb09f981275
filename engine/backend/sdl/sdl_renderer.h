// Draws each frame's draw lists in the SDL window through SDL's renderer: one geometry call per batch (a run
// of draws that share a texture and a blend mode), the textures held in the renderer (SdlTextureCache). The
// software renderer draws the same lists for headless runs and screenshots; it is the reference picture, and
// the window tests hold the window's pixels to it within a small tolerance.
#pragma once

#include <optional>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_texture_cache.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/render_system.h"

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
    const SdlTextureCache& textures() const { return textures_; }

    // Keeps a copy of what the window shows at the next present, read back from the window (window tests
    // compare it with the headless picture).
    void CaptureNextPresent() { captureRequested_ = true; }
    const std::optional<Image>& captured() const { return captured_; }

private:
    void Draw(SDL_Renderer* renderer);
    void DrawBatch(SDL_Renderer* renderer, const engine::DrawBatch& batch);
    void Capture(SDL_Renderer* renderer);

    RenderSystem system_;
    SdlTextureCache textures_;
    Connection presentHandler_;
    std::vector<ScreenVertex> cutVertices_;  // a batch cut at its texture's edges, reused from batch to batch
    std::vector<int> cutIndices_;
    bool drawFailed_ = false;  // a refused geometry call is logged once
    bool captureRequested_ = false;
    std::optional<Image> captured_;
};

}  // namespace engine
