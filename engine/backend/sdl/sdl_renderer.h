// Draws each frame's draw lists in the SDL window through SDL's renderer: one geometry call per batch (a run
// of draws that share a texture and a blend mode), the textures held in the renderer (SdlTextureCache). The
// software renderer draws the same lists for headless runs and screenshots; it is the reference picture, and
// the window tests hold the window's pixels to it within a small tolerance.
//
// A frame whose draw lists are the last drawn frame's to the byte (same batches, vertices, textures and their
// versions, clear colours and screen size) is not drawn again: the window keeps showing the last one. A window
// event that may have spoilt the window's picture (exposed, shown, resized, restored) or a renderer reset
// draws the next frame anew, and so does a capture.
#pragma once

#include <cstdint>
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
    // Draws the next frame even if it changed nothing (benchmarks measure the drawing so).
    void RedrawNextFrame() { redraw_ = true; }
    // Frames drawn, and frames that kept the last picture because nothing changed.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t framesKept() const { return framesKept_; }

    // Keeps a copy of what the window shows at the next present, read back from the window (window tests
    // compare it with the headless picture).
    void CaptureNextPresent() { captureRequested_ = true; }
    const std::optional<Image>& captured() const { return captured_; }

private:
    void Draw(SDL_Renderer* renderer);
    void DrawBatch(SDL_Renderer* renderer, const engine::DrawBatch& batch);
    void Capture(SDL_Renderer* renderer);
    // True when the frame differs from the last one drawn; keeps its key for the next frame.
    bool Changed(const RenderFrame& frame);

    SdlBackend& backend_;
    RenderSystem system_;
    SdlTextureCache textures_;
    Connection presentHandler_;
    Connection eventHandler_;
    std::vector<std::uint8_t> lastKey_, key_;  // every byte of the last drawn frame's lists, and this frame's
    bool redraw_ = true;
    std::uint64_t framesDrawn_ = 0, framesKept_ = 0;
    std::vector<ScreenVertex> cutVertices_;  // a batch cut at its texture's edges, reused from batch to batch
    std::vector<int> cutIndices_;
    bool drawFailed_ = false;  // a refused geometry call is logged once
    bool captureRequested_ = false;
    std::optional<Image> captured_;
};

}  // namespace engine
