/*
 * Decodes PNG and JPEG bytes into images of four bytes per pixel, rows from the top, and encodes
 * such images as PNG. DecodeImage and ReadImageSize take the same path: check the byte count,
 * recognise the format by its first bytes, then let libpng or libjpeg read the header, whose size
 * must pass the limits before memory for pixels is reserved. ReadImageFile and WritePng put file
 * access around this. Failures return an empty result or false and describe themselves in the
 * error string when one is given. Calls share no changing state.
 */
#include "engine/graphics/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

// jpeglib.h expects FILE and size_t to be declared first.
#include <jpeglib.h>

namespace engine {
namespace {

// Callers that do not want the reason pass null.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool WithinLimits(std::size_t w, std::size_t h, const ImageLimits& limits, std::string* error) {
    if (w == 0 || h == 0) {
        SetError(error, "image has no pixels");
        return false;
    }
    // The sides are compared first, so the product is formed only from two values that fit an int
    // and cannot overflow a 64-bit size.
    if (w > static_cast<std::size_t>(limits.maxDimension) || h > static_cast<std::size_t>(limits.maxDimension) ||
        w * h > limits.maxPixels) {
        SetError(error, "image of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than allowed");
        return false;
    }
    return true;
}

// Beginning the read parses only the header; finishing it decodes the pixels. Once the begin has
// succeeded, each way out has to free the png_image.
std::optional<Image> DecodePng(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                               std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    // libpng checks this field and refuses a structure without it.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        SetError(error, std::string("bad PNG: ") + png.message);
        return std::nullopt;
    }
    // Checked before the buffer is sized, so a small file that claims huge dimensions reserves no
    // memory for them.
    if (!WithinLimits(png.width, png.height, limits, error)) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Asks libpng to convert palette, grey and 16-bit images to 8-bit RGBA. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer from it.
    png.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("bad PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return out;
}

std::optional<ImageSize> PngSize(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                 std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        SetError(error, std::string("bad PNG: ") + png.message);
        return std::nullopt;
    }
    // Frees only libpng's inner reading state; the width and height used below stay in the
    // structure.
    png_image_free(&png);
    if (!WithinLimits(png.width, png.height, limits, error)) return std::nullopt;
    return ImageSize{static_cast<int>(png.width), static_cast<int>(png.height)};
}

// The libjpeg part must stay the first member: the library hands back a pointer to it alone, which
// JpegFail casts to the whole.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error exit does not return, and the default one ends the process. This
// one keeps the message and jumps back into ReadJpegInto.
extern "C" void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Drops warnings and trace messages, so a JPEG with damage that libjpeg can work around still
// decodes without output.
extern "C" void JpegQuiet(j_common_ptr, int) {}

// Reads a JPEG's header under the limits into `size` and, when `out` is given, its pixels into it. Everything
// that must survive a failure lives in the caller's frame (size, out) or in memory (info, errors).
bool ReadJpegInto(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, ImageSize& header, Image* out,
                  std::string* error) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegFail;
    errors.pub.emit_message = JpegQuiet;
    errors.message[0] = 0;
    // Gives 0 when first passed and 1 when JpegFail jumps here. It has to stand before the first
    // libjpeg call that can fail, or the jump would have no target.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        SetError(error, std::string("bad JPEG: ") + errors.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    header = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    const bool within = WithinLimits(info.image_width, info.image_height, limits, error);
    // The way out for a caller that wants only the size as well as for an image over the limits;
    // the return value tells them apart.
    if (!within || !out) {
        jpeg_destroy_decompress(&info);
        return within;
    }
    // Set after the header, which chooses defaults, and before decompression starts. libjpeg-turbo
    // then writes RGBA directly, with alpha 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->rgba.assign(static_cast<std::size_t>(out->width) * out->height * 4, 255);
    while (info.output_scanline < info.output_height) {
        // The library advances output_scanline as it delivers rows. At width 100, row 3 starts at
        // byte 3 * 100 * 4 = 1200.
        JSAMPROW row = out->rgba.data() + static_cast<std::size_t>(info.output_scanline) * out->width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

// A negative side becomes 0, which gives an image without pixels.
Image::Image(int w, int h, Color32 fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

// Outside the image the answer is transparent black, so callers may sample past the edges.
Color32 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Pixels outside are ignored, so a shape may reach over the edge.
void Image::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Goes by the leading bytes and not by a file name. Each length test stands before the read it
// guards, so short input is Unknown.
ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFormat::Png;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

namespace {

// What a decoder checks of the bytes before it reads them: that there are some, under the limit.
bool BytesWithinLimits(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, std::string* error) {
    if (!data || size == 0) {
        SetError(error, "no image bytes");
        return false;
    }
    if (size > limits.maxBytes) {
        SetError(error, "image of " + std::to_string(size) + " bytes is larger than allowed");
        return false;
    }
    return true;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                       std::string* error) {
    if (!BytesWithinLimits(data, size, limits, error)) return std::nullopt;
    switch (SniffImageFormat(data, size)) {
        case ImageFormat::Png: return PngSize(data, size, limits, error);
        case ImageFormat::Jpeg: {
            ImageSize out;
            // Without an image to fill, ReadJpegInto stops after the header.
            if (!ReadJpegInto(data, size, limits, out, nullptr, error)) return std::nullopt;
            return out;
        }
        case ImageFormat::Unknown: break;
    }
    SetError(error, "not a PNG or JPEG image");
    return std::nullopt;
}

std::optional<Image> DecodeImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                                 std::string* error) {
    if (!BytesWithinLimits(data, size, limits, error)) return std::nullopt;
    switch (SniffImageFormat(data, size)) {
        case ImageFormat::Png: return DecodePng(data, size, limits, error);
        case ImageFormat::Jpeg: {
            ImageSize header;
            Image out;
            // On failure, rows already decoded are dropped together with the local image.
            if (!ReadJpegInto(data, size, limits, header, &out, error)) return std::nullopt;
            return out;
        }
        case ImageFormat::Unknown: break;
    }
    SetError(error, "not a PNG or JPEG image");
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error) {
    // The encoder reads width * height * 4 bytes, and the pixel vector can be changed apart from
    // the sides, so its length must agree: 10 by 5 needs 200.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        SetError(error, "no image to write");
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With no buffer, this call only works out how many bytes are needed.
    if (!png_image_write_to_memory(&png, nullptr, &bytes, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("cannot encode PNG: ") + png.message);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(bytes);
    if (!png_image_write_to_memory(&png, out.data(), &bytes, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("cannot encode PNG: ") + png.message);
        return std::nullopt;
    }
    // The second call puts the number of bytes really written into the count, and the vector is
    // cut to it.
    out.resize(bytes);
    return out;
}

bool WritePng(const Image& image, const std::string& file, std::string* error) {
    // Encoding comes first because opening empties the file: an image that cannot be encoded
    // leaves an existing file as it was.
    auto bytes = EncodePng(image, error);
    if (!bytes) return false;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        SetError(error, "cannot write " + file);
        return false;
    }
    stream.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!stream) {
        SetError(error, "cannot write " + file);
        return false;
    }
    return true;
}

std::optional<Image> ReadImageFile(const std::string& file, const ImageLimits& limits, std::string* error) {
    // Opened at the end, so that the position is the file's size; the reader goes back to the
    // start before reading.
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream) {
        SetError(error, "cannot read " + file);
        return std::nullopt;
    }
    std::streamoff size = stream.tellg();
    // Stands before the buffer is made, so a file over the limit is never loaded. A size that
    // cannot be found is negative and refused here too.
    if (size < 0 || static_cast<std::size_t>(size) > limits.maxBytes) {
        SetError(error, file + " is larger than allowed");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.seekg(0);
    stream.read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that ends early also sets the stream's failure state, so a file that shrank meanwhile
    // is not decoded in part.
    if (!stream) {
        SetError(error, "cannot read " + file);
        return std::nullopt;
    }
    return DecodeImage(bytes, limits, error);
}

}  // namespace engine
