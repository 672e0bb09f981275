// Image decoding and writing: PNG and JPEG bytes, the size caps for outside bytes, and broken input.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/graphics/image.h"
#include "engine/graphics/texture.h"

namespace {

// Runs encoded pictures through the decoder, the header reader and textures, and checks both the
// pixels and the way bad input is refused. PNG input comes from the engine's own encoder, while
// JpegOf makes single-coloured JPEGs in memory with libjpeg; broken input is made by cutting or
// altering those bytes. Texture tests put the bytes under a resource path with Override, so
// loading by path needs no file on disk. Overrides and the console setting are shared beyond one
// test, so a test that changes them puts them back at its end.
std::vector<std::uint8_t> JpegOf(int w, int h, engine::Color32 c) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and leaves freeing it to
    // the caller.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already. The quality comes after it, because the defaults
    // would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row serves the whole picture, as every row is the same. It has three bytes per pixel;
    // the colour's alpha is dropped because JPEG has no place for it.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[static_cast<std::size_t>(x) * 3] = c.r;
        row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
        row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
    }
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and sets the final
    // pointer and size.
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release this buffer.
    std::free(out);
    return bytes;
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    // Width and height differ, so swapping them would show.
    engine::Image image(3, 2);
    image.Set(0, 0, {255, 0, 0, 255});
    // A nearly transparent pixel: its colour has to survive as it is, without being scaled by its
    // alpha.
    image.Set(2, 1, {1, 2, 3, 4});
    auto bytes = engine::EncodePng(image);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::SniffImageFormat(bytes->data(), bytes->size()), engine::ImageFormat::Png);
    auto back = engine::DecodeImage(*bytes, engine::ImageLimits::Content());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST(ImageTest, JpegDecodesToOpaquePixels) {
    auto bytes = JpegOf(16, 8, {200, 40, 90, 255});
    auto image = engine::DecodeImage(bytes, engine::ImageLimits::Content());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    // JPEG is lossy, so colours get a margin of 4. Alpha is filled in by the decoder and must be
    // exact.
    engine::Color32 c = image->At(5, 5);
    EXPECT_NEAR(c.r, 200, 4);
    EXPECT_NEAR(c.g, 40, 4);
    EXPECT_NEAR(c.b, 90, 4);
    EXPECT_EQ(c.a, 255);
}

TEST(ImageTest, OutsideBytesAreCapped) {
    // Wider than the outside limit, within the content one.
    auto wide = engine::EncodePng(engine::Image(5000, 1));
    ASSERT_TRUE(wide);
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(*wide, engine::ImageLimits::Outside(), &error));
    // The message shows that the size was the reason, not damaged data. The next check decodes the
    // same bytes under the wider limits.
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
    EXPECT_TRUE(engine::DecodeImage(*wide, engine::ImageLimits::Content()));
    auto jpeg = JpegOf(4100, 2, {0, 0, 0, 255});
    EXPECT_FALSE(engine::DecodeImage(jpeg, engine::ImageLimits::Outside()));
    engine::ImageLimits tiny;
    // Ten bytes is less than both the encoded file and its 5000 pixels.
    tiny.maxBytes = 10;
    EXPECT_FALSE(engine::DecodeImage(*wide, tiny, &error));
    engine::Log::SetConsole(false);
    EXPECT_EQ(engine::TextureFromOutsideBytes(*wide, "download"), nullptr);
    engine::Log::SetConsole(true);
}

TEST(ImageTest, BrokenBytesFailCleanly) {
    auto png = *engine::EncodePng(engine::Image(8, 8, {9, 9, 9, 255}));
    auto jpeg = JpegOf(8, 8, {9, 9, 9, 255});
    // Empty input, bytes with no known signature, and two cut files. Forty bytes of PNG hold the
    // signature and the IHDR chunk (8 + 25 = 33) and just the start of the next chunk.
    std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {1, 2, 3, 4},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20),
    };
    auto corrupt = png;
    // Leaves the signature and IHDR whole, as well as the 12 bytes of the closing IEND chunk, so
    // the damage lies between a good start and a good end.
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
    cases.push_back(corrupt);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string error;
        EXPECT_FALSE(engine::DecodeImage(cases[i], engine::ImageLimits::Content(), &error)) << i;
        EXPECT_FALSE(error.empty()) << i;
    }
}

TEST(ImageTest, TextureLoadImageResizesAndKeepsPixelsOnFailure) {
    engine::Log::SetConsole(false);
    engine::Texture* t = engine::Texture::Create(1, 1, "t");
    auto png = *engine::EncodePng(engine::Image(4, 2, {10, 20, 30, 40}));
    // Taken before loading, to show that new pixels raise the version.
    auto v = t->version();
    ASSERT_TRUE(t->LoadImage(png));
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_GT(t->version(), v);
    // A failed load must leave the earlier picture in place, both its size and its pixels.
    EXPECT_FALSE(t->LoadImage(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->GetPixel(3, 1), (engine::Color32{10, 20, 30, 40}));
    engine::DestroyAsset(t);
    engine::Log::SetConsole(true);
}

TEST(ImageTest, HeaderGivesTheSizeUnderTheLimits) {
    auto png = *engine::EncodePng(engine::Image(7, 3));
    auto jpeg = JpegOf(9, 5, {1, 2, 3, 255});
    auto size = engine::ReadImageSize(png.data(), png.size(), engine::ImageLimits::Content());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 7);
    EXPECT_EQ(size->height, 3);
    size = engine::ReadImageSize(jpeg.data(), jpeg.size(), engine::ImageLimits::Content());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 9);
    EXPECT_EQ(size->height, 5);
    auto wide = *engine::EncodePng(engine::Image(5000, 1));
    std::string error;
    EXPECT_FALSE(engine::ReadImageSize(wide.data(), wide.size(), engine::ImageLimits::Outside(), &error));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
    const std::uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(engine::ReadImageSize(junk, sizeof junk, engine::ImageLimits::Content(), &error));
    // Twenty bytes are the signature (8), the chunk length and type (4 + 4) and the width (4), so
    // the height is missing.
    EXPECT_FALSE(engine::ReadImageSize(png.data(), 20, engine::ImageLimits::Content(), &error));
}

// Built from a pair of iterators, so zero bytes in the picture are kept and do not end the string.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A texture loaded by path has its size at once and its pixels only when they are first read.
TEST(TextureTest, ALoadedTextureDecodesOnItsFirstRead) {
    engine::Image picture(4, 2, {10, 20, 30, 255});
    // One odd pixel in row 0 of the image, which is the top. GetPixel counts from the bottom, so
    // with a height of 2 it is found at y = 1.
    picture.Set(0, 0, {200, 0, 0, 255});
    engine::Resources::Override("textures/test/lazy.png", AsText(*engine::EncodePng(picture)));
    engine::Texture* t = engine::ReadTextureCopy("textures/test/lazy.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    // Asking for the width and height above must not have triggered decoding.
    EXPECT_FALSE(t->decoded());
    const auto version = t->version();
    EXPECT_EQ(t->GetPixel(0, 1), (engine::Color32{200, 0, 0, 255}));  // the top row
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(t->image().rgba, picture.rgba);
    EXPECT_EQ(t->version(), version);  // the same pixels the version stood for

    // Replacing the pixels before they were read drops the file's.
    engine::Texture* filled = engine::ReadTextureCopy("textures/test/lazy.png");
    // Uses a second texture from the same path, because t has been decoded by now.
    filled->Fill({1, 1, 1, 1});
    EXPECT_TRUE(filled->decoded());
    EXPECT_EQ(filled->GetPixel(0, 1), (engine::Color32{1, 1, 1, 1}));
    // The size still comes from the file's header; Fill changes only the pixels.
    EXPECT_EQ(filled->width(), 4);

    // Threads that draw at once decode it once and all see the same pixels.
    engine::Texture* shared = engine::ReadTextureCopy("textures/test/lazy.png");
    std::vector<std::thread> readers;
    // Sized before the threads start, so each writes its own element and the vector never moves.
    std::vector<engine::Color32> seen(8);
    // The index is captured by value, since the loop changes it while threads are running.
    for (std::size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = shared->image().At(0, 0); });
    for (auto& r : readers) r.join();
    for (const auto& c : seen) EXPECT_EQ(c, (engine::Color32{200, 0, 0, 255}));
    for (engine::Texture* x : {t, filled, shared}) engine::DestroyAsset(x);
    engine::Resources::ClearOverrides();
}

// A file whose header reads but whose pixels do not is logged when it is first drawn and stays transparent at
// its size; one whose header does not read is refused at once.
TEST(TextureTest, BrokenPixelsAreLoggedAtTheFirstReadAndBrokenHeadersAtLoad) {
    std::vector<std::string> errors;
    engine::Log::SetConsole(false);
    // The view is copied into a string to keep the text after the call. The list is declared
    // before the subscription and so outlives it.
    auto sub = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    auto png = *engine::EncodePng(engine::Image(8, 8, {9, 9, 9, 255}));
    // The pixel data spoilt, the chunks before it whole.
    auto corrupt = png;
    const std::string idat = "IDAT";
    const auto at = std::search(corrupt.begin(), corrupt.end(), idat.begin(), idat.end());
    ASSERT_NE(at, corrupt.end());
    // Skips the four letters of the chunk type and stops 16 bytes from the end: 4 for the data's
    // checksum and 12 for IEND.
    for (auto i = at + 4; i < corrupt.end() - 16; ++i) *i ^= 0x5a;
    engine::Resources::Override("textures/test/corrupt.png", AsText(corrupt));
    // Cut before the height, so even the header cannot be read.
    engine::Resources::Override("textures/test/cut.png", AsText({png.begin(), png.begin() + 20}));
    EXPECT_EQ(engine::ReadTextureCopy("textures/test/cut.png"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot decode texture textures/test/cut.png"), std::string::npos) << errors[0];
    engine::Texture* t = engine::ReadTextureCopy("textures/test/corrupt.png");
    ASSERT_NE(t, nullptr);
    // Still only the error from the cut file: loading the corrupt one reads its header and reports
    // nothing.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(t->image().width, 8);
    EXPECT_EQ(t->GetPixel(3, 3), (engine::Color32{0, 0, 0, 0}));
    // Two reads have happened since loading, yet just one error was added, so a failed decode is
    // not tried and logged again.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("cannot decode texture textures/test/corrupt.png"), std::string::npos) << errors[1];
    engine::DestroyAsset(t);
    engine::Resources::ClearOverrides();
    engine::Log::SetConsole(true);
}

TEST(ImageTest, WritesAPngFile) {
    auto file = std::filesystem::temp_directory_path() / "kestrava-image-test.png";
    ASSERT_TRUE(engine::WritePng(engine::Image(2, 2, {1, 2, 3, 255}), file.string()));
    auto back = engine::ReadImageFile(file.string(), engine::ImageLimits::Content());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->At(1, 1), (engine::Color32{1, 2, 3, 255}));
    std::filesystem::remove(file);
    // An image without pixels cannot be written, and the call says so by its result.
    EXPECT_FALSE(engine::WritePng(engine::Image(), file.string()));
}

TEST(TextureTest, PixelsCountFromTheBottomAndSamplingFollowsTheModes) {
    engine::Texture* t = engine::Texture::Create(2, 2, "s");
    t->SetPixel(0, 0, {255, 0, 0, 255});  // lower left
    t->SetPixel(1, 1, {0, 0, 255, 255});  // upper right
    // The same pixel seen both ways: y = 0 in the texture is row 1 of a two-row image.
    EXPECT_EQ(t->image().At(0, 1), (engine::Color32{255, 0, 0, 255}));
    t->SetFilterMode(engine::FilterMode::Point);
    // With two texels across, 0.25 and 0.75 are their centres.
    EXPECT_EQ(t->Sample(0.25f, 0.25f), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(t->Sample(0.75f, 0.75f), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(t->Sample(1.25f, 1.25f), (engine::Color32{255, 0, 0, 255}));  // repeat
    t->SetWrapMode(engine::WrapMode::Clamp);
    // Clamping holds 1.25 at the edge, which is the upper right texel; repeating took it back to
    // 0.25.
    EXPECT_EQ(t->Sample(1.25f, 1.25f), (engine::Color32{0, 0, 255, 255}));
    t->SetFilterMode(engine::FilterMode::Bilinear);
    engine::Color32 mid = t->Sample(0.5f, 0.5f);
    // The middle weighs all four texels by a quarter. Red and blue each come from one texel, 255 /
    // 4 = 63.75, and alpha from the two opaque ones, 510 / 4 = 127.5.
    EXPECT_NEAR(mid.r, 64, 1);
    EXPECT_NEAR(mid.b, 64, 1);
    EXPECT_NEAR(mid.a, 128, 1);
    engine::DestroyAsset(t);
}

}  // namespace
