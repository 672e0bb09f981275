/*
 * Keeps a texture's pixels in one of two states: decoded in image_, or still encoded in pending_,
 * with decoded_ telling which. ReadTextureCopy takes only the size from the file's header and
 * parks the bytes, and the first call of image() has DecodePending turn them into pixels under the
 * lock. Fill, SetPixels and SetImage replace everything, so they drop parked bytes rather than
 * decode them. LoadTexture puts a cache by path in front of ReadTextureCopy.
 */
#include "engine/graphics/texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "engine/graphics/texture_sampler.h"

namespace engine {
namespace {

// The transparent comparator lets LoadTexture search with a string_view without building a string.
// An entry can outlast its texture, so a found key may still give null.
std::map<std::string, Ref<Texture>, std::less<>>& loadedTextures() {
    static RunScoped<std::map<std::string, Ref<Texture>, std::less<>>> cache;
    return cache.get();
}

}  // namespace

Texture* Texture::Create(int width, int height, std::string name) {
    Texture* t = CreateAsset<Texture>();
    // width_ and height_ are stored apart from the image because a texture waiting to be decoded
    // has a size but an empty image_.
    t->image_ = Image(std::max(width, 1), std::max(height, 1));
    t->width_ = t->image_.width;
    t->height_ = t->image_.height;
    t->SetName(std::move(name));
    return t;
}

Texture* Texture::Placeholder() {
    static RunScoped<Ref<Texture>> kept;
    Ref<Texture>& shared = kept.get();
    if (!shared) shared = Create(1, 1, "placeholder");
    return shared.get();
}

Texture* Texture::White() {
    static RunScoped<Ref<Texture>> kept;
    Ref<Texture>& shared = kept.get();
    if (!shared) {
        shared = Create(1, 1, "white");
        shared->Fill({255, 255, 255, 255});
    }
    return shared.get();
}

void Texture::SetFilterMode(FilterMode mode) {
    // Setting the mode it already has leaves the version alone, so no needless upload follows.
    if (filter_ != mode) ++version_;
    filter_ = mode;
}

void Texture::SetWrapMode(WrapMode mode) {
    if (wrap_ != mode) ++version_;
    wrap_ = mode;
}

void Texture::SetPending(std::vector<std::uint8_t> bytes, ImageSize size) {
    std::lock_guard lock(decoding_);
    image_ = Image();
    width_ = size.width;
    height_ = size.height;
    pending_ = std::move(bytes);
    ++version_;
    decoded_.store(false, std::memory_order_release);
}

void Texture::DecodePending() const {
    std::lock_guard lock(decoding_);
    // A thread that waited at the lock while another decoded finds the work done here. The mutex
    // already orders the two, so a relaxed load is enough.
    if (decoded_.load(std::memory_order_relaxed)) return;
    std::string error;
    auto decoded = DecodeImage(pending_, ImageLimits::Content(), &error);
    // The header's size was already given out through width() and height(), and the row flip
    // counts with it, so pixels of another size are not accepted.
    if (decoded && decoded->width == width_ && decoded->height == height_) {
        image_ = std::move(*decoded);
    } else {
        // The header was sound but the pixels are not: the texture keeps its size, transparent.
        Log::Error("cannot decode texture " + name() + ": " + (decoded ? std::string("its size changed") : error));
        image_ = Image(width_, height_);
    }
    pending_ = {};
    // Set last: a reader that sees true uses image_ without taking the lock.
    decoded_.store(true, std::memory_order_release);
}

// Leaves image_ empty yet marked as decoded, so the caller has to assign a new image straight
// afterwards.
void Texture::DropPending() {
    if (decoded()) return;
    std::lock_guard lock(decoding_);
    pending_ = {};
    decoded_.store(true, std::memory_order_release);
}

// Image rows run from the top: with height 4, y = 0 reads row 3.
Color32 Texture::GetPixel(int x, int y) const { return image().At(x, height_ - 1 - y); }

void Texture::SetPixel(int x, int y, Color32 c) {
    // Called for its effect: waiting bytes are decoded now, since a later decode would overwrite
    // the edit.
    image();
    image_.Set(x, height_ - 1 - y, c);
}

void Texture::Fill(Color32 c) {
    DropPending();
    image_ = Image(width_, height_, c);
    ++version_;
}

bool Texture::SetPixels(const std::vector<Color32>& pixels) {
    // The cast makes the product a size_t, so a large width times height does not overflow int.
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        Log::Error("SetPixels on " + name() + ": " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    DropPending();
    image_ = Image(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[static_cast<std::size_t>(y) * width_ + x]);
    ++version_;
    return true;
}

void Texture::Resize(int width, int height) { SetImage(Image(std::max(width, 1), std::max(height, 1))); }

void Texture::SetImage(Image image) {
    DropPending();
    if (image.empty()) image = Image(1, 1);
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    ++version_;
}

bool Texture::LoadImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits) {
    std::string error;
    auto decoded = DecodeImage(data, size, limits, &error);
    if (!decoded) {
        Log::Error("cannot decode texture " + name() + ": " + error);
        return false;
    }
    SetImage(std::move(*decoded));
    return true;
}

Color32 Texture::Sample(float u, float v) const {
    // Image rows go from the top; v from the bottom.
    return TextureSampler(image(), filter_, wrap_).AtTop(u, 1.0f - v);
}

Texture* LoadTexture(std::string_view path) {
    auto& cache = loadedTextures();
    if (auto it = cache.find(path); it != cache.end()) {
        if (Texture* t = it->second.get()) return t;
        // The texture was destroyed. The dead entry has to go, because emplace does not replace an
        // existing key.
        cache.erase(it);
    }
    Texture* t = ReadTextureCopy(path);
    if (t) cache.emplace(std::string(path), t);
    return t;
}

Texture* ReadTextureCopy(std::string_view path) {
    auto bytes = Resources::LoadBytes(path, {".png", ".jpg", ".jpeg"});
    if (!bytes) {
        Log::Error("texture not found: " + std::string(path));
        return nullptr;
    }
    std::string error;
    auto size = ReadImageSize(bytes->data(), bytes->size(), ImageLimits::Content(), &error);
    if (!size) {
        Log::Error("cannot decode texture " + std::string(path) + ": " + error);
        return nullptr;
    }
    Texture* t = Texture::Create(1, 1, std::string(path));
    t->SetPending(std::move(*bytes), *size);
    return t;
}

Texture* TextureFromOutsideBytes(const std::vector<std::uint8_t>& bytes, std::string name) {
    std::string error;
    // Decoded at once, not on first read, so a broken picture gives null here.
    auto image = DecodeImage(bytes, ImageLimits::Outside(), &error);
    if (!image) {
        Log::Error("refused picture " + name + ": " + error);
        return nullptr;
    }
    Texture* t = Texture::Create(1, 1, std::move(name));
    t->SetImage(std::move(*image));
    return t;
}

}  // namespace engine
