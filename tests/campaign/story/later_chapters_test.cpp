// The second and third chapters' story routines played on a noting stage: the spells, joins, altars and
// treasure in their order against the dialogue, the factory's blast opening the gate (and a map without the
// gate's notice), and the guardian's fall ending the game without a dialogue box.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/saves/save.h"
#include "tests/campaign/story/story_fixture.h"

namespace storytest {
namespace {

using Kestrava::GameData::PlayerAttribute;
using Kestrava::GameData::Save;
using Script = Kestrava::Tome1::WorldMapScript;

// Plays single story routines by name and compares what the stage noted with the expected entries.
// Run carries a routine to its first wait, so its opening entries are there at once. Read finishes
// dialogue lines but leaves a reward window open, which lets a test look at the live and the
// stored save while the window shows. PlayOut closes windows too and goes on until the routine has
// ended. The script, stage and journal are set up anew for each test, and some tests also check
// the preferences or the log.
constexpr const char* kRewards = "SpriteBundles/Tome1Story";

class LaterChaptersTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        script = MakeScript<Script>();
        script->attributeRewardsBundle = kRewards;
    }
    // Reads `lines` lines, one a frame, and lets the box close.
    void Read(int lines) {
        // The frame after each line lets the routine speak the next one; without it the next
        // ReadLine would find no unfinished line. Windows are not closed here, so a routine that
        // shows a reward stops with that reward as the last entry.
        for (int i = 0; i < lines; ++i) {
            stage->ReadLine();
            Frames(1);
        }
        Frames(2);
    }
    // A line that was not noted gives an empty journal, so comparing the result with a non-empty
    // expectation fails. If the line occurs more than once, the tail starts after the first.
    Journal After(const std::string& line) const {
        const auto at = std::find(journal.begin(), journal.end(), line);
        return at == journal.end() ? Journal{} : Journal(at + 1, journal.end());
    }
    std::size_t Count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), line));
    }

    Script* script = nullptr;
};

TEST_F(LaterChaptersTest, TheScriptHoldsBothChaptersRoutinesInTheirTagsNumbers) {
    const auto tagged = [](std::span<const Kestrava::StoryRoutine> rows, std::string_view tag) {
        return std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.name.starts_with(tag); });
    };
    // No name can start with both tags, so 13 + 17 = 30 also shows that the chapter has no row
    // with another tag; the third chapter adds up the same way, 15 + 23 = 38. A new row changes
    // its tag's count and the total.
    EXPECT_EQ(Kestrava::SecondChapter().size(), 30u);
    EXPECT_EQ(tagged(Kestrava::SecondChapter(), "ChatH2"), 13);
    EXPECT_EQ(tagged(Kestrava::SecondChapter(), "ChatS2"), 17);
    EXPECT_EQ(Kestrava::ThirdChapter().size(), 38u);
    EXPECT_EQ(tagged(Kestrava::ThirdChapter(), "ChatH3"), 15);
    EXPECT_EQ(tagged(Kestrava::ThirdChapter(), "ChatS3"), 23);
    for (const auto chapter : {Kestrava::SecondChapter(), Kestrava::ThirdChapter()})
        for (const Kestrava::StoryRoutine& row : chapter) {
            EXPECT_TRUE(script->Has(row.name)) << row.name;
            EXPECT_EQ(script->ArgumentOf(row.name), Kestrava::StoryArgument::None) << row.name;
        }
}

TEST_F(LaterChaptersTest, TheFirstMagicSpeaksEightLinesBeforeTheFireArrow) {
    engine::WaitHandle routine = script->Run("ChatH2FirstMagic");
    Read(8);
    const Journal expected{"L face_hero_knight " + Text("ChatH2.FirstMagic.7"),
                           "R face_librarian " + Text("ChatH2.FirstMagic.8"), "close",
                           "reward " + Text("ChatH2.FirstMagic.9") + " | spell FireArrow"};
    // The comparison below steps four entries back from the end, which is valid only if the
    // journal holds that many.
    ASSERT_GE(journal.size(), expected.size());
    EXPECT_EQ(Journal(journal.end() - 4, journal.end()), expected);
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.starts_with("R face_librarian"); }),
              6);
    PlayOut(routine);
}

TEST_F(LaterChaptersTest, TheSecondMagicOpensWithNarrationAndHasEveryOtherLineOnTheLeft) {
    PlayOut(script->Run("ChatH2SecondMagic"));
    // Entry 0 is the box opening, so text n sits at entry n: narration at 1, the left side from 2
    // to 6. Text 7 belongs to the reward, after the close.
    ASSERT_GE(journal.size(), 8u);
    EXPECT_EQ(journal[1], "N " + Text("ChatH2.SecondMagic.1"));
    EXPECT_EQ(journal[2], "L face_archer " + Text("ChatH2.SecondMagic.2"));
    EXPECT_EQ(journal[5], "L face_peasant " + Text("ChatH2.SecondMagic.5"));
    for (std::size_t i = 2; i <= 6; ++i) EXPECT_EQ(journal[i].substr(0, 2), "L ") << journal[i];
    EXPECT_EQ(journal.back(), "reward " + Text("ChatH2.SecondMagic.7") + " | spell Speed");
}

TEST_F(LaterChaptersTest, ASpellWithoutAFreeSlotEndsAfterTheWholeDialogueWithoutAWindow) {
    // Five spells are put in first so that the routine's own spell finds no room.
    for (const char* spell : {"Blessing", "Curse", "FireArrow", "FireRain", "Haste"}) script->AddSpell(spell, spell);
    // Drops whatever the additions noted, so that the whole journal can be compared below.
    journal.clear();
    engine::WaitHandle routine = script->Run("ChatH2ThirdMagic");
    Read(2);
    Frames(2);
    // The routine ends although no window was closed, which shows that it isn't waiting for one.
    EXPECT_TRUE(routine.finished());
    EXPECT_EQ(journal, (Journal{"open chat", "N " + Text("ChatH2.ThirdMagic.1"),
                                "L face_hero_knight " + Text("ChatH2.ThirdMagic.2"), "close"}));
}

TEST_F(LaterChaptersTest, TheSecondBossIsReportedBeforeTheBoxOpens) {
    script->Run("ChatH2BossEnd");
    // No frame has run yet: both entries come from the routine's first step, inside Run.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "achievement arakin_dead");
    EXPECT_EQ(journal[1], "open chat");
}

TEST_F(LaterChaptersTest, TheKnightsOfTheOrderJoinAsThreePaladins) {
    PlayOut(script->Run("ChatH3KinghtJoin"));
    // Closing a window notes nothing, so the reward is still the last entry after PlayOut.
    EXPECT_EQ(journal.back(), "reward " + Text("ChatH3.KinghtJoin.4") + " | creature Paladin | 3");
    EXPECT_TRUE(Kestrava::WorldMapScript::HasCreature("Paladin"));
}

TEST_F(LaterChaptersTest, TheSmithsTreasureAddsItsGoldAndStoresTheSaveBeforeTheChest) {
    auto& hero = Save::Current()->Player();
    const std::int32_t gold = hero.gold();
    engine::WaitHandle routine = script->Run("ChatS3SmithTreasure");
    // Reads both lines and stops at the open window. The gold must be in the live save and in the
    // stored one by now, not after the window closes.
    Read(2);
    EXPECT_EQ(journal.back(), "reward " + Text("ChatS3.SmithTreasure.3") + " | " + kRewards + " chest");
    EXPECT_EQ(hero.gold(), gold + 500);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Player().gold(), gold + 500) << "written while the window shows";
    PlayOut(routine);
}

// One altar: the routine to run, the attribute it raises, the sprite its window shows and the
// number of dialogue lines before that window. With too small a number the journal would still end
// in a dialogue line and the reward check would fail.
struct AltarCase {
    const char* routine;
    PlayerAttribute attribute;
    const char* picture;
    int lines;
};
// GoogleTest finds this by argument-dependent lookup and prints the routine's name instead of the
// struct's bytes.
void PrintTo(const AltarCase& c, std::ostream* out) { *out << c.routine; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AltarTest : public LaterChaptersTest, public ::testing::WithParamInterface<AltarCase> {};

TEST_P(AltarTest, TheAltarRaisesItsAttributeByExactlyOneAndStoresTheSaveBeforeItsWindow) {
    const AltarCase& c = GetParam();
    auto& bonuses = Save::Current()->Player().AttributeBonuses();
    const std::int32_t before = bonuses.Get(c.attribute);
    engine::WaitHandle routine = script->Run(c.routine);
    Read(c.lines);
    ASSERT_TRUE(journal.back().starts_with("reward ")) << journal.back();
    // Only the end is compared, for example " | SpriteBundles/Tome1Story altar_attack", because
    // the case doesn't carry the key of the reward's text.
    EXPECT_TRUE(journal.back().ends_with(std::string(" | ") + kRewards + " " + c.picture)) << journal.back();
    EXPECT_EQ(bonuses.Get(c.attribute), before + 1);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Player().AttributeBonuses().Get(c.attribute), before + 1) << "written while the window shows";
    PlayOut(routine);
    // Checked again after the window has closed, so a second raise at the routine's end would
    // show.
    EXPECT_EQ(bonuses.Get(c.attribute), before + 1) << "once";
}

// Three of the six cases raise Spirit, among them ChatS3FireGolemAltarDefence, whatever its name
// suggests. The last argument names each test after its routine, so routine names here must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Altars, AltarTest,
    ::testing::Values(AltarCase{"ChatS2KnowledgeGet", PlayerAttribute::Knowledge, "altar_knowledge", 3},
                      AltarCase{"ChatS2AltarPowerGet", PlayerAttribute::Attack, "altar_attack", 1},
                      AltarCase{"ChatS3SpiritAltarAfterGolems", PlayerAttribute::Spirit, "altar_spirit", 1},
                      AltarCase{"ChatS3FireGolemAltarDefence", PlayerAttribute::Spirit, "altar_spirit", 1},
                      AltarCase{"ChatS3AltarKnowledgeInSnow", PlayerAttribute::Knowledge, "altar_knowledge", 1},
                      AltarCase{"ChatS3SpiritAltarOnWolvesPath", PlayerAttribute::Spirit, "altar_spirit", 1}),
    [](const auto& test) { return std::string(test.param.routine); });

TEST_F(LaterChaptersTest, TheThreeSpiritAltarsTogetherRaiseTheSpiritByThree) {
    auto& bonuses = Save::Current()->Player().AttributeBonuses();
    const std::int32_t before = bonuses.Get(PlayerAttribute::Spirit);
    // The altars run one after another on the same save, so their single points add up.
    for (const char* altar :
         {"ChatS3SpiritAltarAfterGolems", "ChatS3FireGolemAltarDefence", "ChatS3SpiritAltarOnWolvesPath"})
        PlayOut(script->Run(altar));
    EXPECT_EQ(bonuses.Get(PlayerAttribute::Spirit), before + 3);
}

TEST_F(LaterChaptersTest, TheHeroSpeaksFromTheRightAtTheAltarOnTheWolvesPath) {
    script->Run("ChatS3SpiritAltarOnWolvesPath");
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[1], "R face_hero_knight " + Text("ChatS3.SpiritAltarOnWolvesPath.1"));
}

TEST_F(LaterChaptersTest, TheFactorysBlastSwitchesTheGatesNoticeOffOnlyOnceItsSixLinesWereRead) {
    engine::WaitHandle routine = script->Run("ChatH3FactoryBoom");
    // Five of the six lines are read and the sixth is still on show, so the routine waits there
    // however many frames pass.
    Read(5);
    EXPECT_EQ(Count("event 30_10_3/Info off"), 0u) << "not before the last line was read";
    Read(1);
    EXPECT_TRUE(routine.finished());
    // The whole tail is compared, so anything else done after the close would fail here too.
    EXPECT_EQ(After("close"), (Journal{"event 30_10_3/Info off"}));
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& l) { return l.starts_with("R face_peon"); }),
              4);
    EXPECT_FALSE(Logged("Locked gate node not found!!!"));
}

TEST_F(LaterChaptersTest, AMapWithoutTheGatesNoticeLogsItsNamesAndTheRoutineEnds) {
    // The stage still notes the request for this event but answers false, which is why the test
    // finds both the log line and the "off" entry.
    stage->missingEvent = "30_10_3/Info";
    PlayOut(script->Run("ChatH3FactoryBoom"));
    EXPECT_TRUE(Logged("Locked gate node not found!!! (node 30_10_3, event Info)"));
    EXPECT_EQ(journal.back(), "event 30_10_3/Info off");
}

TEST_F(LaterChaptersTest, ANodeTheStoryNamesThatTheMapLacksIsLoggedAndTheStoryGoesOn) {
    // Names a node, not one script: every script switch on 1_1 is answered with false.
    stage->missingScripts = "1_1";
    PlayOut(script->Run("ChatIntro"));
    EXPECT_TRUE(Logged("story: the map has no node 1_1 with a tutorial arrow to switch on"));
    EXPECT_EQ(journal.back(), "script 1_1/TutorialArrow on");
}

class SigurdOutroTest : public LaterChaptersTest, public ::testing::WithParamInterface<int> {};

TEST_P(SigurdOutroTest, TheGuardiansFallReportsByTheLowestDifficultyMarksTheBookCompletedAndOpensNoBox) {
    const int lowest = GetParam();
    auto& progress = Save::Current()->Progress();
    progress.SetDifficulty(lowest);
    // The expected achievements follow from the lowest difficulty, so the test stops here if the
    // save didn't take the value.
    ASSERT_EQ(progress.minDifficulty(), lowest);
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    ASSERT_NE(prefs, nullptr);
    // Both flags start at 0, so a 1 at the end can only come from this run.
    prefs->SetInt("HasCompletedGame", 0);
    prefs->SetInt("shouldOpenChapters", 0);
    engine::WaitHandle routine = script->Run("ChatH3SigurdOutro");
    EXPECT_TRUE(routine.finished()) << "in its first step";
    // The achievements build up in order: 0 gives only sigurd_dead, 1 adds champion, and 2 adds
    // champion and then legend.
    Journal expected{"achievement sigurd_dead"};
    if (lowest > 0) expected.push_back("achievement champion");
    if (lowest == 2) expected.push_back("achievement legend");
    EXPECT_EQ(journal, expected) << "no box, no window";
    EXPECT_EQ(prefs->GetInt("HasCompletedGame", 0), 1);
    EXPECT_EQ(prefs->GetInt("shouldOpenChapters", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SigurdOutroTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace storytest
