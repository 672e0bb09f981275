#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_cells.h"

namespace engine {
namespace {

// The draw lists' vertices go to SDL as they are: positions, colours and coordinates read with a stride.
static_assert(sizeof(Color32) == sizeof(SDL_Color) && offsetof(Color32, r) == offsetof(SDL_Color, r) &&
              offsetof(Color32, a) == offsetof(SDL_Color, a));
static_assert(offsetof(ScreenVertex, y) == offsetof(ScreenVertex, x) + sizeof(float) &&
              offsetof(ScreenVertex, v) == offsetof(ScreenVertex, u) + sizeof(float));

std::uint8_t Channel(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SdlRenderer::SdlRenderer(SdlBackend& backend)
    : system_([&backend] { return backend.screenSize(); }), textures_(backend.renderer()) {
    Screen::SetDeviceVersion("SDL " + backend.rendererName() + " renderer");
    presentHandler_ = backend.AddPresentHandler([this](SDL_Renderer* r) { Draw(r); });
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Draw(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const CameraPass& pass : system_.lastFrame().passes) {
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            SDL_SetRenderDrawColor(renderer, Channel(pass.background.r), Channel(pass.background.g), Channel(pass.background.b), 255);
            SDL_RenderClear(renderer);
        }
        for (const engine::DrawBatch& batch : pass.batches) DrawBatch(renderer, batch);
    }
    textures_.Sweep();
    if (captureRequested_) Capture(renderer);
}

void SdlRenderer::DrawBatch(SDL_Renderer* renderer, const engine::DrawBatch& batch) {
    // The white texture is SDL's untextured draw: the vertex colour alone, as white times the colour.
    const Texture* texture = batch.texture.get();
    const bool textured = texture && texture != Texture::White();
    SDL_Texture* copy = nullptr;
    if (textured && !(copy = textures_.Get(*texture))) return;
    const SDL_BlendMode blend = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (copy) SDL_SetTextureBlendMode(copy, blend);
    else SDL_SetRenderDrawBlendMode(renderer, blend);

    const std::vector<ScreenVertex>* vertices = &batch.vertices;
    const std::vector<int>* indices = &batch.indices;
    if (!BatchFitsOneCopy(batch, textured)) {
        CutIntoCopies(batch, textured ? std::optional<WrapMode>(texture->wrapMode()) : std::nullopt, cutVertices_, cutIndices_);
        vertices = &cutVertices_;
        indices = &cutIndices_;
    }
    if (indices->empty()) return;
    const ScreenVertex& first = vertices->front();
    constexpr int stride = sizeof(ScreenVertex);
    if (SDL_RenderGeometryRaw(renderer, copy, &first.x, stride, reinterpret_cast<const SDL_Color*>(&first.color), stride,
                              &first.u, stride, static_cast<int>(vertices->size()), indices->data(),
                              static_cast<int>(indices->size()), sizeof(int)) != 0 &&
        !drawFailed_) {
        drawFailed_ = true;
        Log::Error(std::string("window: a batch was not drawn: ") + SDL_GetError());
    }
}

void SdlRenderer::Capture(SDL_Renderer* renderer) {
    captureRequested_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image image(w, h);
    if (w > 0 && h > 0 && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) == 0)
        captured_ = std::move(image);
    else
        Log::Error(std::string("window: cannot read the pixels: ") + SDL_GetError());
}

}  // namespace engine
