// The textures of the draw lists in the window's renderer: each is uploaded the first time it is drawn and
// again only when its pixels or modes change (its version moves), glyph atlases and merged split-alpha
// textures like any other. A texture that is gone takes its copy with it at the next sweep.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/instance.h"
#include "engine/graphics/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The renderer's copy of the texture, up to date; null when the renderer cannot hold it (logged once per
    // version of the texture).
    SDL_Texture* Get(const Texture& texture);
    // Drops the copies of textures that no longer exist.
    void Sweep();
    // Drops every copy (the renderer lost its textures); each is uploaded again when next drawn.
    void Clear();

    std::size_t size() const { return entries_.size(); }
    // Uploads so far (tests check that an unchanged texture is not sent again).
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        Ref<const Texture> source;
        SDL_Texture* copy = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    bool Upload(const Texture& texture, Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<std::int64_t, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
