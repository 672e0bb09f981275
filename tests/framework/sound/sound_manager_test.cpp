// The sound manager on the silent device: alias tables, counted handles and shared clips, loading one clip a
// frame, the source pool, music with its fades, and the persistent volumes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/vo_audio_clip_alias.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

using VoTech::VoSound;
using VoTech::VoSoundManager;

class SoundTest : public soundtest::SoundManagerTest {
protected:
    // The alias file of most tests and the clips it names.
    void StandardContent() {
        AliasFile("sounds", "a = ui/tap\nb = ui/tap\n@prefix = ui_\nclick = ui/click\nmissing = ui/none\n");
        Clip("Sounds/ui/tap", 0.5);
        Clip("Sounds/ui/click", 0.3);
    }
    // Makes the manager and runs the frame in which its helper reads the alias files.
    void Begin() {
        manager();
        Step();
    }
    // Steps until nothing waits to be loaded.
    void LoadAll() {
        for (int i = 0; i < 20 && manager().isLoading(); ++i) Step();
    }
};

TEST_F(SoundTest, AliasFilesFeedOneTableEachStartingWithoutAPrefix) {
    engine::Resources::Override("Configuration/VoSoundConfiguration",
                                R"({"_configurationFiles": ["sounds", "absent", "battle"]})");
    AliasFile("sounds", "@prefix = ui_\r\nclick = ui/click\r\nmiss = ui/miss\r\n");
    AliasFile("battle", "miss = battle/miss // the swing\nui_click = ui/click2\n");
    EXPECT_TRUE(manager().isLoading());
    Step();
    EXPECT_TRUE(manager().isInitialized());
    EXPECT_EQ(manager().AliasPath("ui_click"), "ui/click2");  // a later file replaces
    EXPECT_EQ(manager().AliasPath("ui_miss"), "ui/miss");
    EXPECT_EQ(manager().AliasPath("miss"), "battle/miss");  // the second file starts without the prefix
    EXPECT_EQ(manager().AliasPath("click"), std::nullopt);
    EXPECT_FALSE(manager().isLoading());
}

TEST_F(SoundTest, WithoutConfigurationTheFileSoundsIsRead) {
    AliasFile("sounds", "a = ui/tap");
    Begin();
    EXPECT_EQ(manager().configuration().configurationFiles(), std::vector<std::string>{"sounds"});
    EXPECT_EQ(manager().configuration().musicVolumeKey, "MusicVolume");
    EXPECT_EQ(manager().configuration().soundVolumeKey, "SoundVolume");
    EXPECT_EQ(manager().AliasPath("a"), "ui/tap");
}

TEST_F(SoundTest, TwoAliasesOfOneClipShareItAndCountTheirHandles) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    auto again = manager().RequestSound("a");
    auto b = manager().RequestSound("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, again);
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(b->refCount, 1);
    ASSERT_EQ(a->clip, b->clip);
    EXPECT_EQ(a->clip->refCount, 2);
    EXPECT_EQ(manager().loadedClips(), 1);
    LoadAll();
    std::shared_ptr<VoTech::VoSoundClip> shared = b->clip;
    ASSERT_TRUE(shared->audio);

    // Every reference of one alias goes: the other keeps the clip loaded.
    manager().ReleaseSound(a);
    EXPECT_EQ(a->clip, shared);
    manager().ReleaseSound(a);
    EXPECT_EQ(a->clip, nullptr);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_TRUE(shared->audio);
    EXPECT_EQ(manager().loadedClips(), 1);

    // The next request makes a new handle on the same clip, which needs no second load.
    auto fresh = manager().RequestSound("a");
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->clip, shared);
    EXPECT_EQ(shared->refCount, 2);
    EXPECT_FALSE(manager().isLoading());
    manager().ReleaseSound(fresh);
    manager().ReleaseSound(b);
    EXPECT_EQ(manager().loadedClips(), 0);
    EXPECT_EQ(shared->audio, nullptr);
}

// Releasing more often than requested must not take a clip reference that another alias holds.
TEST_F(SoundTest, AnExtraReleaseIsLoggedAndIgnored) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    auto b = manager().RequestSound("b");
    manager().PreloadSound("ui_click");
    LoadAll();
    manager().ReleaseSound(a);
    manager().ReleaseSound(a);  // once too often
    EXPECT_TRUE(Logged("the sound \"a\" was released more often than it was requested"));
    EXPECT_EQ(b->clip->refCount, 1);
    EXPECT_TRUE(b->clip->audio);
    EXPECT_EQ(manager().loadedClips(), 2);

    // A handle kept after it was dropped stays harmless once another caller has the alias again.
    auto fresh = manager().RequestSound("a");
    EXPECT_EQ(fresh->clip->refCount, 2);
    logged.clear();
    manager().ReleaseSound(a);
    EXPECT_TRUE(Logged("released more often"));
    EXPECT_EQ(fresh->refCount, 1);
    EXPECT_EQ(fresh->clip->refCount, 2);
    manager().ReleaseSound(fresh);
    manager().ReleaseSound(nullptr);
    manager().ReleaseSound(b);
}

TEST_F(SoundTest, ARequestBeforeTheFilesAreReadBecomesPlayable) {
    StandardContent();
    auto early = manager().RequestSound("ui_click");
    auto unknown = manager().RequestSound("nothing");
    manager().PreloadSound("a");  // counts like a request before the files are read
    ASSERT_TRUE(early && unknown);
    EXPECT_EQ(early->clip, nullptr);
    EXPECT_TRUE(manager().isLoading());
    manager().PlaySound(early);  // nothing to play yet
    EXPECT_EQ(Playing(), 0);

    Step();  // the files are read and the first clip loads
    ASSERT_TRUE(early->clip);
    EXPECT_EQ(unknown->clip, nullptr);
    EXPECT_EQ(manager().RequestSound("a")->refCount, 2);
    LoadAll();
    manager().PlaySound(early);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(manager().source(0)->clip(), early->clip->audio);

    EXPECT_EQ(manager().RequestSound("nothing"), nullptr);  // unknown once the files are read
    EXPECT_EQ(manager().RequestSound(""), nullptr);
    manager().ReleaseSound(unknown);
    EXPECT_EQ(unknown->refCount, 0);
}

TEST_F(SoundTest, ClipsLoadOneAFrameAndAMissingOneStaysSilent) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    auto click = manager().RequestSound("ui_click");
    auto missing = manager().RequestSound("ui_missing");
    EXPECT_EQ(manager().loadQueueLength(), 3u);
    EXPECT_TRUE(manager().isLoading());
    Step();
    EXPECT_EQ(manager().loadQueueLength(), 2u);
    EXPECT_TRUE(a->clip->audio);
    EXPECT_FALSE(click->clip->audio);
    Step(2);
    EXPECT_FALSE(manager().isLoading());
    EXPECT_TRUE(click->clip->audio);
    EXPECT_FALSE(missing->clip->audio);
    EXPECT_TRUE(Logged("no audio clip at Sounds/ui/none"));
    manager().PlaySound(missing);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, SixSoundsAtOnceAddOneSourceToThePool) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    LoadAll();
    EXPECT_EQ(manager().sourceCount(), 5u);
    for (int i = 0; i < 6; ++i) manager().PlaySound(a);
    EXPECT_EQ(manager().sourceCount(), 6u);
    EXPECT_EQ(Playing(), 6);
    Step(6);  // half a second: all have ended
    EXPECT_EQ(Playing(), 0);
    manager().PlaySound(a);
    EXPECT_EQ(manager().sourceCount(), 6u);
    manager().ReleaseSound(a);
}

TEST_F(SoundTest, AClipReleasedWhilePlayingIsLetGoOnceItFallsSilent) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    LoadAll();
    std::weak_ptr<engine::AudioClip> clip = a->clip->audio;
    manager().PlaySound(a);
    manager().ReleaseSound(a);
    EXPECT_EQ(manager().loadedClips(), 0);
    EXPECT_FALSE(clip.expired());  // still heard
    EXPECT_EQ(Playing(), 1);
    Step(3);
    EXPECT_FALSE(clip.expired());
    Step(4);  // it has ended: the source forgets it and nobody holds it any more
    EXPECT_EQ(manager().source(0)->clip(), nullptr);
    EXPECT_TRUE(clip.expired());
}

TEST_F(SoundTest, AClipRequestedAgainBeforeItWasLetGoIsKept) {
    StandardContent();
    Begin();
    auto a = manager().RequestSound("a");
    LoadAll();
    std::shared_ptr<engine::AudioClip> first = a->clip->audio;
    manager().PlaySound(a);
    manager().ReleaseSound(a);
    auto back = manager().RequestSound("a");
    Step();  // loads the path again: the clip still playing is the one it gets
    EXPECT_EQ(back->clip->audio, first);
    Step(8);
    EXPECT_EQ(back->clip->audio, first);
    EXPECT_TRUE(first->loaded());
    manager().PlaySound(back);
    EXPECT_EQ(Playing(), 1);
    manager().ReleaseSound(back);
}

TEST_F(SoundTest, AnAuthoredSoundPlaysAtItsVolumeTimesTheSoundVolume) {
    Clip("Sounds/ui/click", 0.3);
    Begin();
    manager().SetSoundVolume(0.5f);
    VoTech::VoAudioClipAlias asset;
    asset.Sound = "Sounds/ui/click";
    asset.Volume = 0.5f;
    manager().PlaySound(&asset);
    EXPECT_FLOAT_EQ(manager().source(0)->volume(), 0.25f);
    asset.Play();  // the asset's own volume is not applied this way
    EXPECT_FLOAT_EQ(manager().source(1)->volume(), 0.5f);
    asset.IsEnabled = false;
    manager().PlaySound(&asset);
    EXPECT_EQ(Playing(), 2);
    manager().PlaySound(static_cast<const VoTech::VoAudioClipAlias*>(nullptr));
}

TEST_F(SoundTest, VolumesAreClampedKeptInThePreferencesAndNotWrittenWhenUnchanged) {
    engine::Prefs::SetFloat("Music", 0.25f);
    engine::Prefs::SetFloat("Sound", 7.0f);
    engine::Resources::Override("Configuration/VoSoundConfiguration",
                                R"({"musicVolumeKey": "Music", "soundVolumeKey": "Sound", "masterVolume": 0.5,
                                    "musicVolume": 0.8, "soundVolume": 0.5})");
    EXPECT_FLOAT_EQ(manager().musicVolumePersistent(), 0.25f);
    EXPECT_FLOAT_EQ(manager().soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager().effectiveMusicVolume(), 0.25f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(manager().effectiveSoundVolume(), 0.5f * 0.5f);

    manager().SetMusicVolumePersistent(1.5f);
    EXPECT_FLOAT_EQ(manager().musicVolumePersistent(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Music"), 1.0f);
    EXPECT_FALSE(engine::Prefs::store().unsaved());
    manager().SetSoundVolume(-1);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Sound"), 0.0f);

    // The same value again writes nothing.
    engine::Prefs::SetFloat("Music", 0.75f);
    manager().SetMusicVolumePersistent(1.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Music"), 0.75f);
    EXPECT_TRUE(engine::Prefs::store().unsaved());

    // The local factors are not kept.
    manager().SetMusicVolumeLocal(0.5f);
    manager().SetSoundVolumeLocal(2);
    EXPECT_FLOAT_EQ(manager().musicVolumeLocal(), 0.5f);
    EXPECT_FLOAT_EQ(manager().soundVolumeLocal(), 1.0f);
    EXPECT_FALSE(engine::Prefs::HasKey("MusicVolume"));
    EXPECT_FLOAT_EQ(manager().effectiveMusicVolume(), 1.0f * 0.5f * 0.8f * 0.5f);
}

class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Clip("Music/Title", 5);
        Clip("Music/Theme", 5);
        Clip("Music/Jingle", 0.5);
        Begin();
    }
};

TEST_F(MusicTest, MusicFadesInAndCrossFadesToTheNextTheme) {
    manager().PlayMusic("Music/Title", true);
    engine::AudioSource* title = manager().music();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isPlaying());
    EXPECT_TRUE(title->loop());
    EXPECT_FLOAT_EQ(title->volume(), 0.0f);
    // Linear over two seconds of interface time.
    Step(5);
    EXPECT_NEAR(title->volume(), 0.25f, 1e-4f);
    Step(5);
    EXPECT_NEAR(title->volume(), 0.5f, 1e-4f);
    Step(15);
    EXPECT_FLOAT_EQ(title->volume(), 1.0f);
    EXPECT_FALSE(manager().isFadingIn());

    std::weak_ptr<engine::AudioClip> titleClip = title->clip();
    manager().PlayMusic("Music/Theme", true);
    engine::AudioSource* theme = manager().music();
    ASSERT_TRUE(theme);
    ASSERT_NE(theme, title);
    EXPECT_NEAR(title->volume(), 0.95f, 1e-4f);  // the fade-out takes its first step at once
    Step(4);
    EXPECT_NEAR(title->volume(), 0.75f, 1e-4f);  // 0.5 a second
    EXPECT_NEAR(theme->volume(), 0.2f, 1e-4f);
    Step(6);
    EXPECT_NEAR(title->volume(), 0.45f, 1e-4f);
    EXPECT_NEAR(theme->volume(), 0.5f, 1e-4f);
    EXPECT_TRUE(title->isPlaying());
    Step(10);
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(title->clip(), nullptr);
    EXPECT_TRUE(titleClip.expired());  // the old theme's clip is let go with its source
    EXPECT_FLOAT_EQ(theme->volume(), 1.0f);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(MusicTest, TheMusicThatIsPlayingIsLeftAlone) {
    manager().PlayMusic("Music/Title", true);
    engine::AudioSource* title = manager().music();
    Step(25);
    manager().PlayMusic("Music/Title", true);
    EXPECT_EQ(manager().music(), title);
    EXPECT_FALSE(manager().isFadingIn());
    EXPECT_FLOAT_EQ(title->volume(), 1.0f);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(MusicTest, StopMusicFadesOutAndForgetsIt) {
    manager().PlayMusic("Music/Title", true);
    engine::AudioSource* title = manager().music();
    Step(3);
    manager().StopMusic();
    EXPECT_EQ(manager().music(), nullptr);
    EXPECT_FALSE(manager().isFadingIn());
    const float start = title->volume();
    Step(2);
    EXPECT_NEAR(title->volume(), start - 0.1f, 1e-4f);  // the fade-in no longer lifts it
    Step(5);
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(title->clip(), nullptr);
}

TEST_F(MusicTest, MusicThatPlayedOutLetsGoOfItsClip) {
    manager().PlayMusic("Music/Jingle", false);
    std::weak_ptr<engine::AudioClip> jingle = manager().music()->clip();
    Step(3);
    EXPECT_FALSE(jingle.expired());
    Step(5);
    EXPECT_EQ(manager().music(), nullptr);
    EXPECT_TRUE(jingle.expired());
    // Asked for again, it plays from the start.
    manager().PlayMusic("Music/Jingle", false);
    ASSERT_TRUE(manager().music());
    EXPECT_TRUE(manager().music()->isPlaying());
}

TEST_F(MusicTest, AMissingTrackPlaysSilence) {
    manager().PlayMusic("Music/Nothing", true);
    EXPECT_TRUE(Logged("no audio clip at Music/Nothing"));
    ASSERT_TRUE(manager().music());
    EXPECT_FALSE(manager().music()->isPlaying());
    manager().PlayMusic("Music/Title", true);
    EXPECT_TRUE(manager().music()->isPlaying());
}

TEST_F(MusicTest, AVolumeSetDuringTheFadeInIsLeftToTheFade) {
    manager().PlayMusic("Music/Title", true);
    engine::AudioSource* title = manager().music();
    Step(10);
    manager().SetMusicVolumePersistent(0.5f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_NEAR(title->volume(), 0.5f, 1e-4f);  // not changed by the setter
    Step(2);
    EXPECT_NEAR(title->volume(), 0.6f * 0.5f, 1e-4f);  // the next steps use the new value
    Step(15);
    EXPECT_FLOAT_EQ(title->volume(), 0.5f);
    manager().SetMusicVolumePersistent(0.25f);  // no fade: applied at once
    EXPECT_FLOAT_EQ(title->volume(), 0.25f);
    manager().SetMusicVolumeLocal(0.5f);
    EXPECT_FLOAT_EQ(title->volume(), 0.125f);
}

}  // namespace
