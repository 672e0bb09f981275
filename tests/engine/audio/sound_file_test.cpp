// Sound file headers: the lengths the silent device relies on, and files that are not what they claim.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/resample.h"
#include "engine/audio/sound_file.h"
#include "tests/engine/audio/sound_bytes.h"

namespace {

using audiotest::MakeOgg;
using audiotest::MakeWav;
using audiotest::WavShape;

// Feeds WAV and Ogg files built in memory to the header readers and checks the rate, channels and
// frame count they report, or the reason they refuse a file. WAV layouts are table-driven: a case
// pairs the shape to build with the values expected back, and one parameterized test runs them.
// Damaged files are made by cutting or patching a good one. The last tests check the resampler on
// arrays small enough to work out by hand.
struct WavCase {
    const char* name;
    WavShape shape;
    int rate, channels;
    std::int64_t frames;
    // GoogleTest finds this function by argument lookup and prints the name; without it, it would
    // dump the raw bytes of the struct.
    friend void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }
};

class WavInfo : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavInfo, ReadsRateChannelsAndFrames) {
    const WavCase& c = GetParam();
    auto info = engine::ReadWavInfo(MakeWav(c.shape));
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->frequency, c.rate) << c.name;
    EXPECT_EQ(info->channels, c.channels) << c.name;
    EXPECT_EQ(info->frames, c.frames) << c.name;
}

// Starts from the default shape, 16-bit mono PCM at 22050 Hz, so a case states only what differs.
WavShape Shape(auto change) {
    WavShape s;
    change(s);
    return s;
}

// The values after a shape are the expected rate, channels and frames. Test names use the index
// because GoogleTest does not accept the spaces and hyphens in the case names.
INSTANTIATE_TEST_SUITE_P(Shapes, WavInfo,
                         ::testing::Values(WavCase{"mono 16-bit", WavShape{}, 22050, 1, 11025},
                                           WavCase{"stereo 8-bit", Shape([](WavShape& s) {
                                                       // A frame takes 2 channels * 1 byte = 2 bytes, so
                                                       // 8000 data bytes are 4000 frames.
                                                       s.channels = 2;
                                                       s.bits = 8;
                                                       s.rate = 8000;
                                                       s.frames = 4000;
                                                   }),
                                                   8000, 2, 4000},
                                           WavCase{"float", Shape([](WavShape& s) {
                                                       s.format = 3;
                                                       s.bits = 32;
                                                       s.rate = 48000;
                                                       s.frames = 480;
                                                   }),
                                                   48000, 1, 480},
                                           WavCase{"extensible", Shape([](WavShape& s) {
                                                       s.format = 0xFFFE;
                                                       s.channels = 2;
                                                       s.frames = 100;
                                                   }),
                                                   22050, 2, 100},
                                           WavCase{"data before format", Shape([](WavShape& s) {
                                                       // The data size is met before the block size is
                                                       // known, so the reader must keep it until the format
                                                       // chunk arrives.
                                                       s.dataFirst = true;
                                                       s.frames = 10;
                                                   }),
                                                   22050, 1, 10},
                                           WavCase{"odd chunk padded", Shape([](WavShape& s) {
                                                       // The 3-byte chunk is followed by a padding byte. A
                                                       // reader that skips only 3 bytes looks for the next
                                                       // tag one byte too early and misses the data.
                                                       s.oddChunk = true;
                                                       s.frames = 7;
                                                   }),
                                                   22050, 1, 7},
                                           WavCase{"data cut short", Shape([](WavShape& s) {
                                                       s.frames = 50;
                                                       // The chunk holds 50 * 2 = 100 bytes but claims
                                                       // 1100. The count must come from the bytes present,
                                                       // giving 50 frames and not 550.
                                                       s.declaredExtra = 1000;
                                                   }),
                                                   22050, 1, 50},
                                           WavCase{"compressed with a fact chunk", Shape([](WavShape& s) {
                                                       s.format = 2;
                                                       s.bits = 8;
                                                       s.frames = 1000;
                                                       // Dividing 1000 data bytes by the block size of 1
                                                       // would give 1000 frames. For compressed data the
                                                       // fact chunk's 2000 must win.
                                                       s.factFrames = 2000;
                                                   }),
                                                   22050, 1, 2000}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(SoundFileTest, LengthInSeconds) {
    auto info = engine::ReadWavInfo(audiotest::WavOfSeconds(0.5));
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->length(), 0.5);
    // A default SoundInfo describes no sound, and its length must be 0 and not a NaN.
    EXPECT_DOUBLE_EQ(engine::SoundInfo{}.length(), 0.0);
}

TEST(SoundFileTest, BrokenWavFilesAreRefused) {
    // Each bad file is made from this one with a single thing wrong. Its layout is a 12-byte RIFF
    // header, the format chunk at 12 with its size at 16 and its fields from 20, and the data
    // chunk at 36.
    auto good = MakeWav(WavShape{});
    std::vector<audiotest::Bytes> bad;
    bad.push_back(audiotest::Bytes(good.begin(), good.begin() + 11));  // shorter than the RIFF header
    auto noWave = good;
    noWave[8] = 'X';
    bad.push_back(noWave);
    bad.push_back(audiotest::Bytes(good.begin(), good.begin() + 36));  // the format but no data chunk
    auto noChannels = good;
    // The low byte of the channel count; the high byte is already 0, so the file claims no
    // channels.
    noChannels[22] = 0;
    bad.push_back(noChannels);
    auto noBlock = good;
    // The low byte of the block size, which becomes 0. Dividing the data size by it would be a
    // division by zero.
    noBlock[32] = 0;
    bad.push_back(noBlock);
    auto hugeFormat = good;
    // The two low bytes make the size 65535, while the whole file has 44 + 22050 = 22094 bytes.
    hugeFormat[16] = 0xFF;  // a format chunk larger than the file
    hugeFormat[17] = 0xFF;
    bad.push_back(hugeFormat);
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(engine::ReadWavInfo(bad[i])) << i;
}

TEST(SoundFileTest, OggVorbisLengthIsItsLastGranule) {
    // MakeOgg also adds a page of another stream at 123456789 and a last page whose granule is all
    // ones. Neither may be taken for the end, which is 44100, or 1 s.
    auto info = engine::ReadOggInfo(MakeOgg("vorbis", 44100, 2, {0, 22050, 44100}));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frequency, 44100);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->frames, 44100);
    EXPECT_DOUBLE_EQ(info->length(), 1.0);
}

TEST(SoundFileTest, OggOpusCountsAt48kHzWithoutItsPreSkip) {
    // The last granule less the pre-skip is 48312 - 312 = 48000 frames. The 44100 in the header is
    // only the input rate, so the reported rate stays 48000.
    auto info = engine::ReadOggInfo(MakeOgg("opus", 44100, 1, {24000, 48312}, 312));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frequency, 48000);
    EXPECT_EQ(info->frames, 48000);
}

TEST(SoundFileTest, OtherFilesGiveAReason) {
    std::string error;
    EXPECT_FALSE(engine::ReadSoundInfo(MakeOgg("theora", 0, 0, {10}), error));
    EXPECT_EQ(error, "an Ogg file that is neither Vorbis nor Opus");
    EXPECT_FALSE(engine::ReadSoundInfo(audiotest::Bytes{'R', 'I', 'F', 'F', 0, 0}, error));
    EXPECT_EQ(error, "a WAV file without a usable format or data chunk");
    // These bytes begin an ID3 tag, as found on MP3 files, which the reader does not take.
    EXPECT_FALSE(engine::ReadSoundInfo(audiotest::Bytes{'I', 'D', '3', 4, 0}, error));
    EXPECT_EQ(error, "neither a WAV nor an Ogg file");
    EXPECT_FALSE(engine::ReadSoundInfo({}, error));
    auto cut = MakeOgg("vorbis", 44100, 2, {100});
    // The first page is 28 bytes of header and a 30-byte packet. Cutting at 40 leaves 12 packet
    // bytes: the codec name and channel count survive, but the sample rate is gone.
    cut.resize(40);  // the first page cut off
    EXPECT_FALSE(engine::ReadSoundInfo(cut, error));
    EXPECT_TRUE(engine::ReadSoundInfo(audiotest::WavOfSeconds(0.1), error));
}

TEST(ResampleTest, PitchTwoTakesEveryOtherFrame) {
    std::vector<short> in = {0, 100, 200, 300, 400, 500};
    // Six frames at pitch 2 give 6 / 2 = 3, read at positions 0, 2 and 4.
    auto out = engine::Resample<short>(in, 1, 2.0f);
    EXPECT_EQ(out, (std::vector<short>{0, 200, 400}));
}

TEST(ResampleTest, PitchHalfInterpolatesAndKeepsChannelsApart) {
    std::vector<float> in = {0, 10, 1, 20};  // two stereo frames
    auto out = engine::Resample<float>(in, 2, 0.5f);
    // Two frames at pitch 0.5 give four, read at positions 0, 0.5, 1 and 1.5. Position 0.5 mixes
    // left with left (0 and 1 give 0.5) and right with right (10 and 20 give 15). Position 1.5 has
    // no following frame, so the last one is repeated.
    EXPECT_EQ(out, (std::vector<float>{0, 10, 0.5f, 15, 1, 20, 1, 20}));
    EXPECT_TRUE(engine::Resample<float>({}, 2, 0.5f).empty());
    // Zero channels leave no frame size to divide by, so the result is empty, as it is for empty
    // input.
    EXPECT_TRUE(engine::Resample<float>(in, 0, 1.0f).empty());
}

}  // namespace
