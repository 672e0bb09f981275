#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/software_rasterizer.h"

namespace engine {

SdlRenderer::SdlRenderer(SdlBackend& backend) : system_([&backend] { return backend.screenSize(); }) {
    if (SDL_Renderer* r = backend.renderer()) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0)
            Screen::SetDeviceVersion(std::string("Kestrava software renderer in an SDL ") + info.name + " window");
    }
    presentHandler_ = backend.AddPresentHandler([this](SDL_Renderer* r) { Draw(r); });
}

SdlRenderer::~SdlRenderer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void SdlRenderer::Draw(SDL_Renderer* renderer) {
    RasterizeFrameInto(picture_, system_.lastFrame());
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (picture_.empty()) return;
    if (!texture_ || textureWidth_ != picture_.width || textureHeight_ != picture_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, picture_.width, picture_.height);
        if (!texture_) {
            Log::Error(std::string("cannot make the window's picture: ") + SDL_GetError());
            return;
        }
        textureWidth_ = picture_.width;
        textureHeight_ = picture_.height;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(texture_, nullptr, picture_.rgba.data(), picture_.width * 4);
    // The picture has the renderer's output size (read at the start of the frame); a window resized since
    // then stretches this one frame until the next is drawn at the new size.
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
    if (captureRequested_) {
        captureRequested_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Image image(w, h);
        if (w > 0 && h > 0 && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) == 0)
            captured_ = std::move(image);
        else
            Log::Error(std::string("cannot read the window's pixels: ") + SDL_GetError());
    }
}

}  // namespace engine
