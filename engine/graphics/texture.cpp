#include "engine/graphics/texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/graphics/texture_sampler.h"

namespace engine {
namespace {

std::map<std::string, Ref<Texture>, std::less<>>& loaded() {
    static std::map<std::string, Ref<Texture>, std::less<>> cache;
    return cache;
}

}  // namespace

Texture* Texture::Create(int width, int height, std::string name) {
    Texture* t = CreateAsset<Texture>();
    t->image_ = Image(std::max(width, 1), std::max(height, 1));
    t->SetName(std::move(name));
    return t;
}

Texture* Texture::Placeholder() {
    static Ref<Texture> shared;
    if (!shared) shared = Create(1, 1, "placeholder");
    return shared.get();
}

Texture* Texture::White() {
    static Ref<Texture> shared;
    if (!shared) {
        shared = Create(1, 1, "white");
        shared->Fill({255, 255, 255, 255});
    }
    return shared.get();
}

void Texture::SetFilterMode(FilterMode mode) {
    if (filter_ != mode) ++version_;
    filter_ = mode;
}

void Texture::SetWrapMode(WrapMode mode) {
    if (wrap_ != mode) ++version_;
    wrap_ = mode;
}

Color32 Texture::GetPixel(int x, int y) const { return image_.At(x, image_.height - 1 - y); }

void Texture::SetPixel(int x, int y, Color32 c) { image_.Set(x, image_.height - 1 - y, c); }

void Texture::Fill(Color32 c) {
    image_ = Image(image_.width, image_.height, c);
    ++version_;
}

bool Texture::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(image_.width) * image_.height) {
        Log::Error("SetPixels on " + name() + ": " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(image_.width) + "x" + std::to_string(image_.height) + " texture");
        return false;
    }
    for (int y = 0; y < image_.height; ++y)
        for (int x = 0; x < image_.width; ++x) SetPixel(x, y, pixels[static_cast<std::size_t>(y) * image_.width + x]);
    ++version_;
    return true;
}

void Texture::Resize(int width, int height) {
    image_ = Image(std::max(width, 1), std::max(height, 1));
    ++version_;
}

void Texture::SetImage(Image image) {
    if (image.empty()) image = Image(1, 1);
    image_ = std::move(image);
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
    return TextureSampler(image_, filter_, wrap_).AtTop(u, 1.0f - v);
}

Texture* LoadTexture(std::string_view path) {
    auto& cache = loaded();
    if (auto it = cache.find(path); it != cache.end()) {
        if (Texture* t = it->second.get()) return t;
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
    auto image = DecodeImage(*bytes, ImageLimits::Content(), &error);
    if (!image) {
        Log::Error("cannot decode texture " + std::string(path) + ": " + error);
        return nullptr;
    }
    Texture* t = Texture::Create(1, 1, std::string(path));
    t->SetImage(std::move(*image));
    return t;
}

Texture* TextureFromOutsideBytes(const std::vector<std::uint8_t>& bytes, std::string name) {
    std::string error;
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
