// Images in memory (8-bit RGBA, top row first) and their PNG and JPEG forms, through libpng and libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows from the top

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});
    bool empty() const { return width <= 0 || height <= 0; }
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 c);
};

// What a decoder accepts. Bytes that came from outside (downloads, user files) use the tighter limits, so a
// hostile picture cannot make us allocate without bound.
struct ImageLimits {
    std::size_t maxBytes = 64u << 20;
    int maxDimension = 16384;
    std::size_t maxPixels = std::size_t{8192} * 8192;

    static ImageLimits Content() { return {}; }
    static ImageLimits Outside() { return {8u << 20, 4096, std::size_t{4096} * 4096}; }
};

enum class ImageFormat { Unknown, Png, Jpeg };
ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size);

// The size a picture's header gives, read without decoding its pixels, under the same limits as DecodeImage;
// on failure gives nothing and, when asked, the reason.
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> ReadImageSize(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                       std::string* error = nullptr);

// Decodes PNG or JPEG bytes; on failure gives nothing and, when asked, the reason.
std::optional<Image> DecodeImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                 std::string* error = nullptr);
inline std::optional<Image> DecodeImage(const std::vector<std::uint8_t>& bytes, const ImageLimits& limits,
                                        std::string* error = nullptr) {
    return DecodeImage(bytes.data(), bytes.size(), limits, error);
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error = nullptr);
// Writes a PNG file; false (with the reason) when the image is empty or the file cannot be written.
bool WritePng(const Image& image, const std::string& file, std::string* error = nullptr);
// Reads a whole file and decodes it; bytes above the limit are not read.
std::optional<Image> ReadImageFile(const std::string& file, const ImageLimits& limits, std::string* error = nullptr);

}  // namespace engine
