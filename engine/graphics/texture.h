// Textures: RGBA32 pixels with filter and wrap modes, made in code, decoded from PNG/JPEG bytes or loaded by
// resource path. Every change of the pixels or the modes bumps the version, so backends know to upload again.
// A texture loaded by path knows its size from the file's header at once and decodes its pixels the first
// time they are read (drawn, uploaded, sampled or edited), so a picture nothing shows costs no decoding.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/asset.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/image.h"

namespace engine {

class Texture final : public Asset {
public:
    // A new texture filled with transparent black; sizes below 1 become 1.
    static Texture* Create(int width, int height, std::string name = {});
    // The shared 1×1 transparent picture shown where a texture is missing, and the 1×1 white one that
    // untextured materials draw with. Both come back if someone destroys them.
    static Texture* Placeholder();
    static Texture* White();

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, decoded first if they were not yet. Safe to call from several threads at once.
    const Image& image() const {
        if (!decoded_.load(std::memory_order_acquire)) DecodePending();
        return image_;
    }
    // Whether the pixels are in memory (false while a loaded file waits to be decoded).
    bool decoded() const { return decoded_.load(std::memory_order_acquire); }
    std::uint64_t version() const { return version_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode);
    int anisoLevel() const { return aniso_; }
    void SetAnisoLevel(int level) { aniso_ = level; }

    // Pixels by texture coordinates: (0, 0) is the lower left corner.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    // Rows from the bottom, as GetPixel counts them; the count must be width × height.
    bool SetPixels(const std::vector<Color32>& pixels);
    // New size; the pixels become transparent black.
    void Resize(int width, int height);
    // Takes the image as it is (rows from the top).
    void SetImage(Image image);
    // Decodes PNG or JPEG bytes into this texture, resizing it. On failure the texture keeps its pixels and the
    // reason is logged.
    bool LoadImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits = ImageLimits::Content());
    bool LoadImage(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits = ImageLimits::Content()) {
        return LoadImage(bytes.data(), bytes.size(), limits);
    }
    // Marks the pixels as changed (code that edits through SetPixel calls it once at the end, as usual).
    void Apply() { ++version_; }

    // Samples like the software renderer does: u, v in 0..1 from the lower left, by the filter and wrap modes.
    Color32 Sample(float u, float v) const;

    // Made through Create (or CreateAsset), which hands it to the asset store.
    Texture() = default;

private:
    friend Texture* ReadTextureCopy(std::string_view path);

    // Keeps the file's bytes to decode on the first read; the size is the header's.
    void SetPending(std::vector<std::uint8_t> bytes, ImageSize size);
    void DecodePending() const;
    // Drops bytes still waiting: the pixels are about to be replaced.
    void DropPending();

    mutable Image image_{1, 1};
    int width_ = 1;
    int height_ = 1;
    mutable std::vector<std::uint8_t> pending_;
    mutable std::atomic<bool> decoded_{true};
    mutable std::mutex decoding_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    int aniso_ = 1;
    std::uint64_t version_ = 1;
};

// A texture by resource path (PNG or JPEG under assets/, extension optional), loaded once and shared until it
// is destroyed. A missing or broken file is logged and gives null.
Texture* LoadTexture(std::string_view path);
// A new texture of its own from the same file, never shared: whoever asked for it destroys it.
Texture* ReadTextureCopy(std::string_view path);
// A texture decoded from bytes that came from outside (a download or a user file), under the outside limits.
Texture* TextureFromOutsideBytes(const std::vector<std::uint8_t>& bytes, std::string name);

}  // namespace engine
