// The shipped sound content: every alias of "Sounds/sounds" loads its clip, and the menu and story themes
// load as music.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources.h"
#include "tests/framework/sound/sound_fixture.h"

namespace {

// Loads real sound files from the assets directory and checks that their lengths are plausible.
// The fixture points the resource root there after the base set-up and restores it after the base
// tear-down, so other tests keep their own root. Menu aliases go through the manager's request and
// release, while themes are loaded straight from the audio engine.
class SoundContentTest : public soundtest::SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        root_ = engine::Resources::root();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    }
    void TearDown() override {
        SoundManagerTest::TearDown();
        engine::Resources::SetRoot(root_);
    }

private:
    std::string root_;
};

TEST_F(SoundContentTest, EveryAliasOfTheMenusLoadsItsClip) {
    manager();
    Step();
    for (const char* alias : {"ui_button", "ui_volume"}) {
        SCOPED_TRACE(alias);
        auto sound = manager().RequestSound(alias);
        ASSERT_TRUE(sound);
        // Loading may take several frames; the limit of five makes a stuck load fail the next
        // assertion instead of hanging.
        for (int i = 0; i < 5 && manager().isLoading(); ++i) Step();
        ASSERT_TRUE(sound->clip && sound->clip->audio);
        EXPECT_GT(sound->clip->audio->length(), 0.01);
        EXPECT_LT(sound->clip->audio->length(), 0.5);
        manager().ReleaseSound(sound);
    }
}

TEST_F(SoundContentTest, TheThemesLoadAsLoopsOfSomeSeconds) {
    for (const char* path : {"Music/Title", "Music/Theme"}) {
        SCOPED_TRACE(path);
        auto clip = audio->LoadClip(path);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 4.0);
        EXPECT_LT(clip->length(), 20.0);
    }
}

}  // namespace
