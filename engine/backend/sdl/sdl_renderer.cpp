#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/texture.h"

namespace engine {

SdlRenderer::SdlRenderer(SdlBackend& backend) : backend_(backend), system_([&backend] { return backend.screenSize(); }) {
    if (SDL_Renderer* r = backend.renderer()) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) Screen::SetDeviceVersion(std::string("SDL ") + info.name);
    }
    presentHandler_ = backend.AddPresentHandler([this](SDL_Renderer* r) { Draw(r); });
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

SDL_Texture* SdlRenderer::Upload(SDL_Renderer* renderer, Texture* texture) {
    Cached& c = textures_[texture->instanceId()];
    const Image& image = texture->image();
    if (c.texture && c.version == texture->version()) return c.texture;
    int w = 0, h = 0;
    if (c.texture) SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
    if (!c.texture || w != image.width || h != image.height) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!c.texture) {
            Log::Error(std::string("cannot make a texture for ") + texture->name() + ": " + SDL_GetError());
            textures_.erase(texture->instanceId());
            return nullptr;
        }
    }
    SDL_UpdateTexture(c.texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureScaleMode(c.texture, texture->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    c.version = texture->version();
    c.source = texture;
    return c.texture;
}

void SdlRenderer::DropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::Draw(SDL_Renderer* renderer) {
    const RenderFrame& frame = system_.lastFrame();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Vertex> vertices;
    for (const CameraPass& pass : frame.passes) {
        if (pass.clearFlags == CameraClearFlags::SolidColor) {
            auto to8 = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
            SDL_SetRenderDrawColor(renderer, to8(pass.background.r), to8(pass.background.g), to8(pass.background.b), 255);
            SDL_RenderClear(renderer);
        }
        for (const DrawBatch& batch : pass.batches) {
            Texture* source = batch.texture.get();
            if (!source) source = Texture::White();
            SDL_Texture* texture = Upload(renderer, source);
            if (!texture) continue;
            SDL_SetTextureBlendMode(texture, batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            vertices.resize(batch.vertices.size());
            for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
                const ScreenVertex& v = batch.vertices[i];
                vertices[i] = SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
            }
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
        }
    }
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
    DropDeadTextures();
}

}  // namespace engine
