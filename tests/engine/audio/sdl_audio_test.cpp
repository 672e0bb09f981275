// Desktop sound through SDL_mixer, on SDL's dummy audio driver: decoding, voices on channels, and the
// fallback when there is no device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_audio_device.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

// Runs the real SDL_mixer device against SDL's dummy driver, so decoding and channel handling are
// exercised without sound hardware. The device decodes bytes into a sound, and playing that sound
// returns a voice number, which the later calls take to query, adjust or stop it. The last test
// opens no device of its own and checks what happens when SDL finds no driver.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it opens audio, so it must be set before Open. The final 1
        // replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = engine::SdlAudioDevice::Open(error);
        ASSERT_TRUE(device) << error;
    }
    std::unique_ptr<engine::SdlAudioDevice> device;
};

TEST_F(SdlAudioTest, DecodesWavWithItsLength) {
    std::string error;
    auto sound = device->Decode(audiotest::WavOfSeconds(0.5), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_DOUBLE_EQ(sound->info.length(), 0.5);
    EXPECT_FALSE(device->Decode(audiotest::Bytes{'n', 'o', 'p', 'e'}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SdlAudioTest, VoicesPlayStopAndOutgrowTheChannels) {
    std::string error;
    auto sound = device->Decode(audiotest::WavOfSeconds(2), error);
    ASSERT_TRUE(sound) << error;
    std::vector<engine::AudioDevice::Voice> voices;
    for (int i = 0; i < 20; ++i) voices.push_back(device->Play(sound, {0.5f, 1.0f, true}));
    // SDL_mixer starts with 8 channels by default, so 20 voices at once fit only if the device
    // allocates more.
    EXPECT_GE(device->channelCount(), 20);
    for (auto v : voices) {
        // Zero is not a valid voice: a successful play must not return it, and asking about it
        // below answers false.
        EXPECT_NE(v, 0u);
        EXPECT_TRUE(device->IsPlaying(v));
    }
    device->SetVolume(voices[0], 0.2f);
    // A volume of -1 only reads the channel. SDL_mixer's full volume is 128, and 0.2 * 128 = 25.6
    // rounds to 26. The first voice sits on channel 0.
    EXPECT_EQ(Mix_Volume(0, -1), 26);
    device->Stop(voices[0]);
    EXPECT_FALSE(device->IsPlaying(voices[0]));
    EXPECT_TRUE(device->IsPlaying(voices[1]));

    auto high = device->Play(sound, {1.0f, 2.0f, false});  // a resampled copy
    EXPECT_TRUE(device->IsPlaying(high));
    // Stopping a sound must also reach the voice playing its resampled copy, not just those using
    // the original data.
    device->StopSound(*sound);
    for (auto v : voices) EXPECT_FALSE(device->IsPlaying(v));
    EXPECT_FALSE(device->IsPlaying(high));
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(SdlAudioTest, AReusedChannelDoesNotAnswerForAnOldVoice) {
    std::string error;
    auto sound = device->Decode(audiotest::WavOfSeconds(1), error);
    ASSERT_TRUE(sound);
    auto first = device->Play(sound, {});
    device->Stop(first);
    auto second = device->Play(sound, {});
    // Voice numbers are not channel numbers. A stopped voice's number must stay dead even when its
    // channel is playing something else.
    EXPECT_NE(first, second);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(first);  // stopping the old voice leaves the new one
    EXPECT_TRUE(device->IsPlaying(second));
}

// Uses the engine fixture for its captured log lines, and opens no device beforehand.
class NoAudioDeviceTest : public enginetest::EngineTest {};

TEST_F(NoAudioDeviceTest, FallsBackToSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::OpenDesktopAudio());
    // The second failed attempt is there to show that the notice is not logged again.
    EXPECT_FALSE(engine::OpenDesktopAudio());
    int told = 0;
    for (auto& line : logged)
        if (line.find("info: no audio device (") != std::string::npos) ++told;
    EXPECT_EQ(told, 1);
    for (auto& line : logged) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    // The environment belongs to the whole process, so the working driver name is put back for
    // whatever runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
