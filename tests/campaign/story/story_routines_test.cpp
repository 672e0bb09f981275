// The first chapter's story routines played on a noting stage: each step in its order, what a routine does
// before its dialogue and after it, the arena's opening at the end of the chapter, the shop handlers, and a
// routine cut off in the middle of its dialogue.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "framework/localization/localization.h"
#include "model/saves/save.h"
#include "tests/campaign/story/story_fixture.h"

namespace storytest {
namespace {

using Kestrava::NodeEvent;
using Kestrava::ShopItem;
using Kestrava::GameData::Save;
using Script = Kestrava::Tome1::WorldMapScript;

// Plays first-chapter routines and the shop handlers on the noting stage and checks the order of
// their entries, mostly by position in the journal. A routine runs to its first wait inside Run;
// after that a test moves it by hand, finishing a line or closing a window and then running
// frames, or lets PlayOut do both to the end. Stopping at an open window shows which effects came
// before it, in the live save and in the stored one. Routines that take an argument get it as a
// std::any holding a typed pointer.
class StoryRoutinesTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        script = MakeScript<Script>();
    }
    // An event on a node of that name, as the map would hand it over.
    NodeEvent* EventOn(const std::string& node) {
        // The object's name is what the routine later uses as the node's name: an event on "1_1"
        // leads to the entry "script 1_1/TutorialArrow off". The event hangs below the node, and
        // SetNode links the two components explicitly.
        engine::Object* n = engine::Object::Create(node);
        Kestrava::Node* component = n->AddComponent<Kestrava::Node>();
        engine::Object* e = engine::Object::Create("Join", n);
        NodeEvent* event = e->AddComponent<NodeEvent>();
        event->SetNode(component);
        return event;
    }
    // Serves for lines whose end isn't known in advance. With no match it returns journal.size(),
    // so a caller must check the result before using it as an index.
    std::size_t IndexStarting(const std::string& prefix) const {
        return static_cast<std::size_t>(std::find_if(journal.begin(), journal.end(),
                                                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
                                        journal.begin());
    }
    // Also returns journal.size() for a line that isn't there; the tests compare with that size to
    // show that something has not happened yet.
    std::size_t IndexOf(const std::string& line) const {
        return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), line) - journal.begin());
    }

    Script* script = nullptr;
};

TEST_F(StoryRoutinesTest, TheScriptHoldsEveryRowOfTheTableAndTheShopHandlers) {
    for (const Kestrava::StoryRoutine& row : Kestrava::FirstChapter()) EXPECT_TRUE(script->Has(row.name)) << row.name;
    EXPECT_EQ(Kestrava::FirstChapter().size(), 23u);
    // The three kinds of argument decide what a test hands to Run: a NodeEvent pointer, nothing,
    // or a ShopItem pointer.
    EXPECT_EQ(script->ArgumentOf("JoinPeasant"), Kestrava::StoryArgument::Event);
    EXPECT_EQ(script->ArgumentOf("ChatFirstWolves"), Kestrava::StoryArgument::Event);
    EXPECT_EQ(script->ArgumentOf("ChatRobber"), Kestrava::StoryArgument::None);
    EXPECT_EQ(script->ArgumentOf("ArchersBought"), Kestrava::StoryArgument::Offer);
}

TEST_F(StoryRoutinesTest, JoinPeasantTurnsTheArrowOffFirstReportsTheFollowerBeforeTheJoinAndOpensTheNextArrowLast) {
    engine::WaitHandle routine = script->Run("JoinPeasant", std::any(EventOn("1_1")));
    ASSERT_GE(journal.size(), 3u) << "the first step runs at once";
    EXPECT_EQ(journal[0], "script 1_1/TutorialArrow off");
    EXPECT_EQ(journal[1], "open chat");
    EXPECT_EQ(journal[2], "R face_peasant " + Text("Chat.JoinPeasant.1"));
    // The four lines, then the box closes.
    for (int i = 0; i < 4; ++i) {
        // One line a frame, since the next line is spoken only after the routine has moved on.
        stage->ReadLine();
        Frames(1);
    }
    Frames(2);
    const std::size_t reward = IndexStarting("reward " + Text("Chat.JoinPeasant.5") + " | ");
    ASSERT_LT(reward, journal.size()) << "the join's window is open";
    EXPECT_EQ(journal[IndexOf("close") + 1], "achievement first_follower");
    EXPECT_LT(IndexOf("achievement first_follower"), reward);
    // The count is the last part of a creature reward's entry, after the creature's name.
    EXPECT_NE(journal[reward].find("| 7"), std::string::npos) << "seven peasants: " << journal[reward];
    // Frames alone must not move the routine on; only closing the window does.
    Frames(3);
    EXPECT_EQ(IndexOf("script 2/TutorialArrow on"), journal.size()) << "not while the window is open";
    EXPECT_FALSE(routine.finished());
    stage->CloseWindow();
    Frames(2);
    EXPECT_EQ(journal.back(), "script 2/TutorialArrow on");
    EXPECT_TRUE(routine.finished());
    EXPECT_TRUE(Kestrava::WorldMapScript::HasCreature("Peasant"));
    const std::vector<std::string> lines{"L face_hero_knight " + Text("Chat.JoinPeasant.2"),
                                         "R face_peasant " + Text("Chat.JoinPeasant.3"),
                                         "L face_hero_knight " + Text("Chat.JoinPeasant.4")};
    // Entries 0 to 2 are the arrow, the box and the first line, so the second line starts at entry
    // 3.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(journal[3 + i], lines[i]);
}

TEST_F(StoryRoutinesTest, JoinPeasantFromANodeWithoutAnArrowPlaysInFull) {
    // The stage answers false for scripts on 1_1 only. The arrow on node 2 can still be switched,
    // and the join must not depend on the first answer.
    stage->missingScripts = "1_1";
    PlayOut(script->Run("JoinPeasant", std::any(EventOn("1_1"))));
    EXPECT_EQ(journal.back(), "script 2/TutorialArrow on");
    EXPECT_TRUE(Kestrava::WorldMapScript::HasCreature("Peasant"));
}

TEST_F(StoryRoutinesTest, ARoutineCutOffInItsDialogueAppliesNoneOfItsEffectsAfter) {
    auto& hero = Save::Current()->Player();
    const std::int32_t gold = hero.gold();
    script->Run("ChatS1Treasure");
    // Finishes the first of two lines. The second stays on show, the last wait before the gold
    // would be added.
    stage->ReadLine();
    Frames(2);
    ASSERT_EQ(journal.back(), "L face_peasant " + Text("ChatS1.Treasure.2")) << "in the second line";
    // Destroying the script's object ends the routine in its wait. The save is separate from that
    // object, so the hero's gold can still be read afterwards.
    engine::Destroy(script->object());
    Frames(3);
    EXPECT_EQ(hero.gold(), gold);
    EXPECT_EQ(journal.back(), "L face_peasant " + Text("ChatS1.Treasure.2")) << "nothing more happened";
}

TEST_F(StoryRoutinesTest, TheTreasureAddsItsGoldAndStoresTheSaveBeforeItsWindow) {
    auto& hero = Save::Current()->Player();
    const std::int32_t gold = hero.gold();
    // The bundle is set by hand because this fixture's SetUp leaves it alone, and it becomes part
    // of the reward's entry.
    script->attributeRewardsBundle = "SpriteBundles/Tome1Story";
    engine::WaitHandle routine = script->Run("ChatS1Treasure");
    stage->ReadLine();
    Frames(1);
    stage->ReadLine();
    // The window is left open, so the stored save read below was written before the player closed
    // anything.
    Frames(3);
    EXPECT_EQ(journal.back(), "reward " + Text("ChatS1.Treasure.3") + " | SpriteBundles/Tome1Story chest");
    EXPECT_EQ(hero.gold(), gold + 100);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Player().gold(), gold + 100) << "written while the window shows";
    PlayOut(routine);
}

TEST_F(StoryRoutinesTest, TheCaptiveArchersSkillIsStoredBeforeItsWindow) {
    script->attributeRewardsBundle = "SpriteBundles/Tome1Story";
    engine::WaitHandle routine = script->Run("ChatArcherSpecial");
    EXPECT_EQ(journal[1], "N " + Text("Chat.ArcherSpecial.1")) << "it opens with narration";
    // Texts 1 to 5 are dialogue and text 6 belongs to the reward, so five reads lead to the
    // window.
    for (int i = 0; i < 5; ++i) {
        stage->ReadLine();
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(journal.back(), "reward " + Text("Chat.ArcherSpecial.6") + " | SpriteBundles/Tome1Story power_shot");
    // The flag is checked twice: in the save in memory, then in the copy read back from storage.
    EXPECT_TRUE(Save::Current()->Variables().GetFlag("ArcherSpecialEnabled"));
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Variables().GetFlag("ArcherSpecialEnabled")) << "written while the window shows";
    PlayOut(routine);
}

TEST_F(StoryRoutinesTest, ChatIntroOpensTheFirstArrowOnlyOnceItsLineWasRead) {
    engine::WaitHandle routine = script->Run("ChatIntro");
    // With the line unread, three frames change nothing and the arrow's entry is still absent.
    Frames(3);
    EXPECT_EQ(IndexOf("script 1_1/TutorialArrow on"), journal.size());
    PlayOut(routine);
    EXPECT_EQ(journal, (Journal{"open chat", "L face_hero_knight " + Text("Chat.Intro.1"), "close",
                                "script 1_1/TutorialArrow on"}));
}

struct BossCase {
    const char* name;
    bool arenaAvailable;
    bool omnibus;
    // Cases are built before a fixture is set up, so a bare "message" stands for the arena's
    // message and the test puts in the localized text.
    Journal after;  // what follows the box's close
};

class ChatBossEndTest : public StoryRoutinesTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(ChatBossEndTest, TheBossIsReportedFirstAndTheArenaOpensOnceOutsideTheOmnibusEdition) {
    const BossCase& c = GetParam();
    stage->arenaAvailable = c.arenaAvailable;
    stage->omnibus = c.omnibus;
    PlayOut(script->Run("ChatBossEnd"));
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "achievement fromm_dead") << "before the box opens";
    EXPECT_EQ(journal[1], "open chat");
    const auto close = std::find(journal.begin(), journal.end(), "close");
    ASSERT_NE(close, journal.end());
    Journal after(close + 1, journal.end());
    // Works on a copy because the parameter is const.
    Journal expected = c.after;
    for (std::string& line : expected)
        if (line == "message") line = "message " + Text("Arena.AvailableMessage");
    EXPECT_EQ(after, expected);
    // The arena ends up available if it was before or if this isn't the omnibus edition. Of the
    // three cases only Omnibus leaves it closed: false || !true.
    EXPECT_EQ(stage->arenaAvailable, c.arenaAvailable || !c.omnibus);
}

// Already available skips the opening and its message but keeps the rating prompt; the omnibus
// edition skips all three.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatBossEndTest,
    ::testing::Values(BossCase{"NotYetAvailable", false, false, {"arena opens", "message", "rating prompt"}},
                      BossCase{"AlreadyAvailable", true, false, {"rating prompt"}},
                      BossCase{"Omnibus", false, true, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoryRoutinesTest, TheShopHandlersOpenTheirNodesAtOnce) {
    // The cast gives the std::any the type ShopItem*; a bare nullptr would be stored as
    // std::nullptr_t, which an any_cast to ShopItem* doesn't match. The handlers finish inside
    // Run, so no frame is needed.
    EXPECT_TRUE(script->Run("ArchersBought", std::any(static_cast<ShopItem*>(nullptr))).finished());
    EXPECT_EQ(journal, (Journal{"node 6 on"})) << "nothing else: the archers who join open their lesson on the map";
    journal.clear();
    EXPECT_TRUE(script->Run("EquipBought", std::any(static_cast<ShopItem*>(nullptr))).finished());
    EXPECT_EQ(journal, (Journal{"node 6_4 on", "node 6_5 on", "node 7 on"}));
}

}  // namespace
}  // namespace storytest
