#include "engine/graphics/texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

int WrapIndex(int i, int n, WrapMode mode) {
    if (mode == WrapMode::Clamp) return std::clamp(i, 0, n - 1);
    int m = i % n;
    return m < 0 ? m + n : m;
}

std::uint8_t Lerp8(std::uint8_t a, std::uint8_t b, float t) {
    // Both ends lie in 0..255, so adding a half and truncating rounds to nearest.
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
}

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
    const int w = image_.width, h = image_.height;
    // Image rows go from the top; v from the bottom.
    float fx = u * static_cast<float>(w);
    float fy = (1.0f - v) * static_cast<float>(h);
    if (filter_ == FilterMode::Point || (w == 1 && h == 1)) {
        int x = WrapIndex(static_cast<int>(std::floor(fx)), w, wrap_);
        int y = WrapIndex(static_cast<int>(std::floor(fy)), h, wrap_);
        return image_.At(x, y);
    }
    // Bilinear taps clamp at the texture's edges, as a window's renderer does: a repeating texture wraps the
    // sample position, but the rows and columns at an edge never blend with the opposite edge.
    if (wrap_ == WrapMode::Repeat) {
        if (fx < 0 || fx >= static_cast<float>(w)) fx -= std::floor(fx / static_cast<float>(w)) * static_cast<float>(w);
        if (fy < 0 || fy >= static_cast<float>(h)) fy -= std::floor(fy / static_cast<float>(h)) * static_cast<float>(h);
    }
    fx -= 0.5f;
    fy -= 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    int xa = WrapIndex(x0, w, WrapMode::Clamp), xb = WrapIndex(x0 + 1, w, WrapMode::Clamp);
    int ya = WrapIndex(y0, h, WrapMode::Clamp), yb = WrapIndex(y0 + 1, h, WrapMode::Clamp);
    Color32 c00 = image_.At(xa, ya), c10 = image_.At(xb, ya), c01 = image_.At(xa, yb), c11 = image_.At(xb, yb);
    auto mix = [&](std::uint8_t Color32::*ch) {
        std::uint8_t top = Lerp8(c00.*ch, c10.*ch, tx);
        std::uint8_t bottom = Lerp8(c01.*ch, c11.*ch, tx);
        return Lerp8(top, bottom, ty);
    };
    return {mix(&Color32::r), mix(&Color32::g), mix(&Color32::b), mix(&Color32::a)};
}

Texture* LoadTexture(std::string_view path) {
    auto& cache = loaded();
    if (auto it = cache.find(path); it != cache.end()) {
        if (Texture* t = it->second.get()) return t;
        cache.erase(it);
    }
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
    cache.emplace(std::string(path), t);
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
