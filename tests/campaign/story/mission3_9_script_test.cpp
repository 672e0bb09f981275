// The game's ending, run by the final battle: the achievements by the lowest difficulty the campaign was
// played at, and the preferences that mark the book completed.
#include <gtest/gtest.h>

#include "campaign/story/mission3_9_script.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/achievements/achievements.h"
#include "model/saves/save.h"
#include "tests/campaign/story/story_fixture.h"

namespace storytest {
namespace {

using Kestrava::GameData::Achievements;

class CompleteGameTest : public StoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompleteGameTest, TheEndingReportsTheAchievementsTheLowestDifficultyEarnedAndMarksTheBookCompleted) {
    const int lowest = GetParam();
    auto& progress = Kestrava::GameData::Save::Current()->Progress();
    progress.SetDifficulty(lowest);
    ASSERT_EQ(progress.minDifficulty(), lowest);
    engine::Object* o = engine::Object::Create("Mission");
    auto* script = o->AddComponent<Kestrava::Tome1::Mission3_9Script>();
    EXPECT_TRUE(script->HasRoutine("CompleteGame"));
    script->StartRoutine(std::string_view("CompleteGame"));
    const Achievements& done = Achievements::Current();
    EXPECT_TRUE(done.IsUnlocked("sigurd_dead"));
    EXPECT_EQ(done.IsUnlocked("champion"), lowest > 0);
    EXPECT_EQ(done.IsUnlocked("legend"), lowest == 2);
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    EXPECT_EQ(prefs->GetInt("HasCompletedGame", 0), 1);
    EXPECT_EQ(prefs->GetInt("shouldOpenChapters", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CompleteGameTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace storytest
