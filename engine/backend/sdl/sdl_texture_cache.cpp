/*
 * Keeps one SDL texture per engine texture, found by instance id. Get compares the stored version
 * with the texture's and calls Upload only when they differ or the entry is new. The cache owns
 * the SDL textures and destroys them in Clear, in Sweep or when Upload replaces them, so pointers
 * from Get must not be kept across these calls.
 */
#include "engine/backend/sdl/sdl_texture_cache.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

SdlTextureCache::~SdlTextureCache() { Clear(); }

void SdlTextureCache::Clear() {
    for (auto& [id, entry] : entries_)
        if (entry.copy) SDL_DestroyTexture(entry.copy);
    entries_.clear();
}

SDL_Texture* SdlTextureCache::Get(const Texture& texture) {
    // Creates an empty entry for an unknown id. Its source is null, so the next test fails and the
    // texture is uploaded even if its version is 0.
    Entry& entry = entries_[texture.instanceId()];
    if (entry.version == texture.version() && entry.source) return entry.copy;
    entry.source = &texture;
    // Stored before the upload, so a failure is remembered too: until the version moves, Get
    // returns at once without another attempt or log line.
    entry.version = texture.version();
    if (!Upload(texture, entry)) {
        Log::Error("window: texture " + texture.name() + " (" + std::to_string(texture.width()) + "x" +
                   std::to_string(texture.height()) + ") cannot be uploaded: " + SDL_GetError());
    }
    return entry.copy;
}

bool SdlTextureCache::Upload(const Texture& texture, Entry& entry) {
    const Image& image = texture.image();
    if (image.empty()) return false;
    // With the same size the SDL texture is reused and only its pixels are replaced; a new size
    // needs a new one.
    if (!entry.copy || entry.width != image.width || entry.height != image.height) {
        if (entry.copy) SDL_DestroyTexture(entry.copy);
        entry.copy =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        entry.width = entry.copy ? image.width : 0;
        entry.height = entry.copy ? image.height : 0;
        if (!entry.copy) return false;
    }
    ++uploads_;
    SDL_SetTextureScaleMode(entry.copy,
                            texture.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(entry.copy, nullptr, image.rgba.data(), image.width * 4) != 0) {
        SDL_DestroyTexture(entry.copy);
        // Nulled so that neither Get nor Clear touches the destroyed texture; the next version
        // creates a new one.
        entry.copy = nullptr;
        entry.width = entry.height = 0;
        return false;
    }
    return true;
}

void SdlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.source) {
            if (it->second.copy) SDL_DestroyTexture(it->second.copy);
            // erase returns the following entry, so the loop advances only in the other branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
