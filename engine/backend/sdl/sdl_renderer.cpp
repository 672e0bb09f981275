/*
 * Turns the render system's last frame into SDL draw calls when the backend presents. The present
 * handler runs Draw, which builds a byte key of the frame and compares it with the previous key;
 * if nothing differs and no redraw or capture is pending, the backend is told to keep its picture.
 * Otherwise the passes are cleared and drawn in order, batch by batch, with textures taken from
 * the cache. The event handler shares the redraw flag with Draw and empties the cache when the
 * device is reset.
 */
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
// SDL is given only the addresses of x and u and reads y and v as the floats right behind them.
static_assert(offsetof(ScreenVertex, y) == offsetof(ScreenVertex, x) + sizeof(float) &&
              offsetof(ScreenVertex, v) == offsetof(ScreenVertex, u) + sizeof(float));

// Padding bytes have no fixed value, so with them two equal vertices could compare as different
// and unchanged frames would be drawn again.
static_assert(sizeof(ScreenVertex) == 4 * sizeof(float) + sizeof(Color32), "a vertex has no padding bytes to compare");

// Clamping comes first because a value outside 0 to 255 would not survive the cast to a byte. For
// example, 0.5 gives 127.5, which rounds to 128, and 1.7 gives 255.
std::uint8_t Channel(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Copies the value's raw bytes, so T must be plain data without pointers to content: a change
// behind a pointer would not show in the key.
template <class T>
void Append(std::vector<std::uint8_t>& key, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof(T));
}

template <class T>
void AppendAll(std::vector<std::uint8_t>& key, const std::vector<T>& values) {
    // The count goes in front so that bytes moving from the end of one list to the start of the
    // next still change the key.
    Append(key, values.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    key.insert(key.end(), bytes, bytes + values.size() * sizeof(T));
}

// The window events after which the window's picture may be gone or the wrong size.
bool SpoilsThePicture(const SDL_Event& event) {
    // These two are event types of their own, not kinds of SDL_WINDOWEVENT, so they are tested
    // before the window events are singled out.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: return true;
        default: return false;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SdlBackend& backend)
    : backend_(backend), system_([&backend] { return backend.screenSize(); }), textures_(backend.renderer()) {
    Screen::SetDeviceVersion("SDL " + backend.rendererName() + " renderer");
    // Both handlers capture this, so the renderer must stay at its address while they are
    // connected; it cannot be copied.
    presentHandler_ = backend.AddPresentHandler([this](SDL_Renderer* r) { Draw(r); });
    eventHandler_ = backend.AddEventHandler([this](const SDL_Event& event) {
        if (!SpoilsThePicture(event)) return;
        redraw_ = true;
        // A device reset loses the renderer's textures.
        if (event.type == SDL_RENDER_DEVICE_RESET) textures_.Clear();
    });
}

// Members end in reverse order of declaration, so the two connections go before the textures and
// the render system that their handlers use.
SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::Changed(const RenderFrame& frame) {
    key_.clear();
    Append(key_, frame.screen);
    for (const CameraPass& pass : frame.passes) {
        Append(key_, pass.clearFlags);
        Append(key_, pass.background);
        for (const engine::DrawBatch& batch : pass.batches) {
            const Texture* texture = batch.texture.get();
            // The id tells textures apart and the version tells when the same texture has new
            // content; the id alone would leave old pixels in the window.
            Append(key_, texture ? texture->instanceId() : std::int64_t{0});
            Append(key_, texture ? texture->version() : std::uint64_t{0});
            Append(key_, batch.blend);
            AppendAll(key_, batch.vertices);
            AppendAll(key_, batch.indices);
        }
    }
    const bool changed = key_ != lastKey_;
    // The new key becomes the last one, and the old buffer keeps its capacity for the next frame's
    // key.
    std::swap(key_, lastKey_);
    return changed;
}

void SdlRenderer::Draw(SDL_Renderer* renderer) {
    // Runs before the flags are looked at, so the stored key also follows frames that are drawn
    // because of a flag.
    const bool changed = Changed(system_.lastFrame());
    if (!changed && !redraw_ && !captureRequested_) {
        ++framesKept_;
        backend_.KeepLastFrame();
        return;
    }
    redraw_ = false;
    ++framesDrawn_;
    // The whole window: SDL sets its viewport when it handles the window's resize event, and the frame may have
    // been laid out at the new size before that.
    SDL_RenderSetViewport(renderer, nullptr);
    // The buffer's content is undefined after a present, so it starts black even when no pass has
    // a solid background.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const CameraPass& pass : system_.lastFrame().passes) {
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            SDL_SetRenderDrawColor(renderer, Channel(pass.background.r), Channel(pass.background.g),
                                   Channel(pass.background.b), 255);
            // SDL clears the whole target, including what earlier passes drew, so the order of the
            // passes matters.
            SDL_RenderClear(renderer);
        }
        for (const engine::DrawBatch& batch : pass.batches) DrawBatch(renderer, batch);
    }
    // Reached only on drawn frames; the copy of a vanished texture stays through the kept ones.
    textures_.Sweep();
    // Must come after the last batch and before the backend shows the frame, since the pixels
    // cannot be relied on after a present.
    if (captureRequested_) Capture(renderer);
}

void SdlRenderer::DrawBatch(SDL_Renderer* renderer, const engine::DrawBatch& batch) {
    // The white texture is SDL's untextured draw: the vertex colour alone, as white times the colour.
    const Texture* texture = batch.texture.get();
    const bool textured = texture && texture != Texture::White();
    SDL_Texture* copy = nullptr;
    // Without a copy the batch is left out; going on with a null texture would draw it as plain
    // colour.
    if (textured && !(copy = textures_.Get(*texture))) return;
    const SDL_BlendMode blend = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture if there is one, else from the renderer. It is set
    // for each batch because one texture may be drawn with both modes.
    if (copy) SDL_SetTextureBlendMode(copy, blend);
    else SDL_SetRenderDrawBlendMode(renderer, blend);

    const std::vector<ScreenVertex>* vertices = &batch.vertices;
    const std::vector<int>* indices = &batch.indices;
    // A batch that fits is used in place through the pointers; only one that does not is rewritten
    // into the reused buffers.
    if (!BatchFitsOneCopy(batch, textured)) {
        CutIntoCopies(batch, textured ? std::optional<WrapMode>(texture->wrapMode()) : std::nullopt, cutVertices_,
                      cutIndices_);
        vertices = &cutVertices_;
        indices = &cutIndices_;
    }
    // Cutting may leave nothing, and front() on an empty list is undefined.
    if (indices->empty()) return;
    const ScreenVertex& first = vertices->front();
    constexpr int stride = sizeof(ScreenVertex);
    // The draw call stands first in the condition, so it still runs for every batch after a
    // failure has been logged; only the message is held back.
    if (SDL_RenderGeometryRaw(renderer, copy, &first.x, stride, reinterpret_cast<const SDL_Color*>(&first.color),
                              stride, &first.u, stride, static_cast<int>(vertices->size()), indices->data(),
                              static_cast<int>(indices->size()), sizeof(int)) != 0 &&
        !drawFailed_) {
        drawFailed_ = true;
        Log::Error(std::string("window: a batch was not drawn: ") + SDL_GetError());
    }
}

void SdlRenderer::Capture(SDL_Renderer* renderer) {
    // Cleared before reading, so a failed capture is not tried again on each frame.
    captureRequested_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image image(w, h);
    // The row length is in bytes, four per pixel: 800 pixels make 3200. If the read fails,
    // captured_ keeps its earlier image.
    if (w > 0 && h > 0 &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) == 0)
        captured_ = std::move(image);
    else Log::Error(std::string("window: cannot read the pixels: ") + SDL_GetError());
}

}  // namespace engine
