// Raw DEFLATE: a stream made independently (Python's zlib, window bits -15, level 9) inflates to its text,
// and our own streams round-trip at several sizes.
#include "engine/platform/compression.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/platform/crypto.h"

namespace {

using engine::Bytes;

// Checks raw DEFLATE from both sides: fixed streams from another implementation must inflate, and
// the engine's own output must come back unchanged. The remaining tests cover the form of the
// packed data, which must carry no container header, and the error texts for input that cannot be
// inflated. Results are asserted before they are dereferenced, because a failed inflate returns an
// empty optional.
TEST(DeflateTest, InflatesAStreamMadeElsewhere) {
    // zlib.compressobj(9, zlib.DEFLATED, -15) of b"hello hello hello hello"
    auto stream = engine::ParseHex("cb48cdc9c957c8402701");
    ASSERT_TRUE(stream);
    auto out = engine::InflateRaw(*stream);
    ASSERT_TRUE(out);
    EXPECT_EQ(engine::AsText(*out), "hello hello hello hello");
    // The same of b"": one empty final block.
    auto empty = engine::InflateRaw(*engine::ParseHex("0300"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(DeflateTest, RoundTripsSeveralSizes) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{65536 + 3}, std::size_t{1} << 20}) {
        Bytes text(size), noise(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The phrase is 17 characters long with its closing space, so the index never reaches
            // the terminating zero.
            text[i] = static_cast<std::uint8_t>("Kestrava tactics "[i % 17]);
            noise[i] = static_cast<std::uint8_t>(random());
        }
        for (const Bytes* input : {&text, &noise}) {
            Bytes packed = engine::DeflateRaw(*input);
            auto back = engine::InflateRaw(packed);
            ASSERT_TRUE(back) << size;
            EXPECT_EQ(*back, *input) << size;
        }
        // Only the repeating text has to shrink, since noise hardly can. At 65539 bytes the limit
        // is 6553; the small sizes are left out because the format's fixed cost would outweigh the
        // gain.
        if (size >= 1000) { EXPECT_LT(engine::DeflateRaw(text).size(), size / 10) << size; }
    }
}

TEST(DeflateTest, WritesNoZlibOrGzipHeader) {
    const std::string text(1000, 'x');
    Bytes packed = engine::DeflateRaw(engine::AsBytes(text));
    ASSERT_GE(packed.size(), 2u);
    EXPECT_NE(packed[0], 0x78);                            // a zlib header would start with 0x78 at window bits 15
    EXPECT_FALSE(packed[0] == 0x1f && packed[1] == 0x8b);  // gzip
}

TEST(DeflateTest, DamagedTruncatedOrOversizedStreamsAreErrors) {
    Bytes text(5000);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(i % 251);
    Bytes packed = engine::DeflateRaw(text);

    std::string error;
    EXPECT_FALSE(engine::InflateRaw(Bytes(packed.begin(), packed.begin() + packed.size() / 2),
                                    engine::kDefaultInflateLimit, &error));
    EXPECT_EQ(error, "the stream is truncated");
    EXPECT_FALSE(engine::InflateRaw(Bytes{}, engine::kDefaultInflateLimit, &error));
    // The low three bits of the first byte mark a final block of type 3, which DEFLATE reserves,
    // so decoding fails at once.
    EXPECT_FALSE(engine::InflateRaw(Bytes{0xff, 0xff, 0xff, 0xff}, engine::kDefaultInflateLimit, &error));
    EXPECT_EQ(error, "the stream is damaged");
    // The text is 5000 bytes, so 4999 is one too few, while the last check shows that a limit
    // equal to the size is enough.
    EXPECT_FALSE(engine::InflateRaw(packed, 4999, &error));
    EXPECT_EQ(error, "the output is larger than allowed");
    EXPECT_TRUE(engine::InflateRaw(packed, 5000));
}

}  // namespace
