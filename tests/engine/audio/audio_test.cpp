// Audio on the silent device: sources keep the time their clips last, clips load by resource path, and
// sources fall silent with their objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::AudioSource;

// Plays generated WAV clips through engine::Audio on a SilentAudioDevice, where a sound ends
// because engine frames pass and not because hardware finished it. The helpers build a clip,
// attach it to a source on a new object and count frames until the source stops. Tests look at the
// result from two sides: the source's own state, and the voices and volumes held by the device.
// The engine must exist before the audio and outlive it, which SetUp and TearDown arrange.
class AudioTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto device = std::make_unique<engine::SilentAudioDevice>();
        // The raw pointer is taken before the move because Audio then owns the device. It is valid
        // only while audio lives.
        silent = device.get();
        audio = std::make_unique<engine::Audio>(eng(), std::move(device));
    }
    void TearDown() override {
        // Audio was built on the engine, so it goes first. A test may already have reset it, and
        // resetting an empty pointer does nothing.
        audio.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::AudioClip> Clip(double seconds) {
        return audio->MakeClip("clip", audiotest::WavOfSeconds(seconds));
    }
    AudioSource* Source(std::shared_ptr<engine::AudioClip> clip) {
        auto* source = engine::Object::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // Frames until the source stops, at most `limit`.
    int FramesUntilSilent(AudioSource* source, int limit = 1000) {
        // A result equal to the limit means the source may still be playing; the limit keeps a
        // looping source from hanging the test.
        int n = 0;
        while (source->isPlaying() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    engine::SilentAudioDevice* silent = nullptr;
    std::unique_ptr<engine::Audio> audio;
};

TEST_F(AudioTest, AHalfSecondClipPlaysForHalfASecondOfGameTime) {
    auto clip = Clip(0.5);
    ASSERT_TRUE(clip);
    // The clip has 0.5 * 22050 = 11025 frames, and 11025 / 22050 is exactly 0.5.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    AudioSource* source = Source(clip);
    Frames(1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(source), 30);  // 30 frames of 1/60 s
}

TEST_F(AudioTest, PitchAndLoopDecideHowLongItPlays) {
    AudioSource* source = Source(Clip(0.5));
    source->SetPitch(2);
    source->Play();
    // At double pitch the half second lasts 0.25 s, which is 15 frames of 1/60 s.
    EXPECT_EQ(FramesUntilSilent(source), 15);

    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    // 100 frames are about 1.67 s, more than three passes of the clip, so only looping can keep it
    // playing.
    Frames(100);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SoundsKeepRealTimeWhenTheGameIsPaused) {
    AudioSource* source = Source(Clip(0.5));
    // With the time scale at 0 game time stands still, yet the count below must be the same 30
    // frames as in a running game.
    eng().time().timeScale = 0;
    source->Play();
    EXPECT_EQ(FramesUntilSilent(source), 30);
}

TEST_F(AudioTest, PlayingAgainStartsFromTheBeginning) {
    AudioSource* source = Source(Clip(0.5));
    source->Play();
    Frames(20);
    // Ten frames of the first play were left. Counting 30 after this call shows a restart, and the
    // voice count of 0 shows that the first voice did not stay behind.
    source->Play();
    EXPECT_EQ(FramesUntilSilent(source), 30);
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioTest, VolumesReachTheDevice) {
    AudioSource* source = Source(Clip(1));
    source->SetVolume(0.5f);
    source->Play();
    auto shot = Clip(1);
    source->PlayOneShot(shot, 0.5f);
    // No frame has run, so both one-second voices are still there. The device numbers them from 1
    // in the order they were started.
    ASSERT_EQ(silent->voiceCount(), 2u);
    EXPECT_FLOAT_EQ(silent->VolumeOf(1), 0.5f);
    // A one-shot's volume is multiplied by the source's: 0.5 * 0.5 = 0.25. It keeps its own
    // factor, so raising the source to 1 below moves it to 0.5 while it plays.
    EXPECT_FLOAT_EQ(silent->VolumeOf(2), 0.25f);
    source->SetVolume(2);  // clamped
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(silent->VolumeOf(1), 1.0f);
    EXPECT_FLOAT_EQ(silent->VolumeOf(2), 0.5f);
    engine::AudioListener::SetVolume(0.3f);
    // The listener's volume goes to the device's master volume, apart from the volumes of single
    // voices.
    EXPECT_FLOAT_EQ(silent->masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_F(AudioTest, AOneShotPlaysBesideTheClipWithoutReplacingIt) {
    auto main = Clip(1);
    AudioSource* source = Source(main);
    source->PlayOneShot(Clip(0.1));
    EXPECT_EQ(source->clip(), main);
    // Play was not called yet: a one-shot alone makes the source count as playing, for 6 frames of
    // 1/60 s, or 0.1 s.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(source), 6);
    source->Play();
    source->PlayOneShot(Clip(0.1));
    // Stop ends the clip and the one-shot together, which the voice count of 0 confirms.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioTest, ASourceFallsSilentWhenDisabledDestroyedOrItsClipChanges) {
    AudioSource* source = Source(Clip(5));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // not while disabled
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("warning: cannot play a disabled audio source on speaker"));

    source->SetEnabled(true);
    source->Play();
    source->SetClip(Clip(5));
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    engine::Destroy(source->object());
    // A frame is run after Destroy so that the removal has taken effect before the voices are
    // counted.
    Frames(1);
    EXPECT_EQ(silent->voiceCount(), 0u);
}

TEST_F(AudioTest, AnUnloadedClipStopsAndPlaysNothing) {
    auto clip = Clip(5);
    AudioSource* a = Source(clip);
    AudioSource* b = Source(clip);
    a->Play();
    b->Play();
    // Two sources share the clip, but it counts once. Unloading it must silence both of them.
    EXPECT_EQ(audio->loadedClipCount(), 1u);
    clip->Unload();
    EXPECT_FALSE(clip->loaded());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(audio->loadedClipCount(), 0u);
    EXPECT_DOUBLE_EQ(clip->length(), 5.0);  // what it was stays known
}

TEST_F(AudioTest, ClipsLoadByResourcePathAndAreSharedWhileHeld) {
    engine::Resources::Override("Sounds/ui/click", audiotest::AsText(audiotest::WavOfSeconds(0.2)));
    auto first = audio->LoadClip("Sounds/ui/click");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Sounds/ui/click");
    // The 0.2 s become 4410 frames at 22050 Hz; the tolerance allows for rounding in the division.
    EXPECT_NEAR(first->length(), 0.2, 1e-9);
    EXPECT_EQ(audio->LoadClip("Sounds/ui/click"), first);
    first->Unload();
    auto again = audio->LoadClip("Sounds/ui/click");
    ASSERT_TRUE(again);
    // The first clip is still held here, so the new one cannot have reused its address. An
    // unloaded clip must not be handed out again, even while someone holds it.
    EXPECT_NE(again, first);
    EXPECT_TRUE(again->loaded());
}

TEST_F(AudioTest, MissingOrBrokenClipsAreLoggedErrors) {
    EXPECT_FALSE(audio->LoadClip("Sounds/nothing/here"));
    EXPECT_TRUE(Logged("error: no audio clip at Sounds/nothing/here"));
    engine::Resources::Override("Sounds/broken", "not a sound at all");
    EXPECT_FALSE(audio->LoadClip("Sounds/broken"));
    EXPECT_TRUE(Logged("error: cannot decode the audio clip Sounds/broken: neither a WAV nor an Ogg file"));
    EXPECT_FALSE(audio->LoadClip("../outside"));
    AudioSource* source = Source(nullptr);
    source->Play();  // no clip: nothing, no crash
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SceneFilesPlaceSourcesThatPlayOnAwake) {
    // The component types are registered before the scene is loaded, since the JSON names them as
    // strings. The clip must also be in place by then.
    engine::RegisterAudioComponents();
    engine::Resources::Override("Sounds/theme", audiotest::AsText(audiotest::WavOfSeconds(1)));
    eng().builder().LoadSceneNow("music", nlohmann::json::parse(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioListener"},
        {"type": "AudioSource", "clip": "Sounds/theme", "volume": 0.5, "loop": true, "playOnAwake": true}]}]})"));
    auto* source = eng().FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "Sounds/theme");
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->loop());
    // No frame has run since the load, so playOnAwake takes effect during loading itself.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(eng().FindComponent<engine::AudioListener>(), nullptr);

    // A copy carries the clip and the settings.
    engine::Object* copy = eng().Instantiate(*source->object());
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(copied->clip());
    // The copy shares the same clip object; the sound is not loaded a second time.
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_TRUE(copied->loop());
}

TEST_F(AudioTest, ClipsThatOutliveTheAudioAreLetGo) {
    auto clip = Clip(1);
    AudioSource* source = Source(clip);
    source->Play();
    // Audio goes away while the test holds the clip and the source still exists. Both must cope:
    // the clip becomes unloaded, and the source stops and ignores later plays.
    audio.reset();
    EXPECT_FALSE(clip->loaded());
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // without audio: nothing
    Frames(1);
}

}  // namespace
