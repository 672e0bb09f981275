// The dungeon on a node: each visit asks to enter; a refusal, an empty (once-per-battle) or a cleaned dungeon
// sends the hero back without a battle, and a cleaned one closes; entering draws the set of the hero's level
// row for the battle; a victory remembers the set, counts up to the entry limit (closing the dungeon with its
// message before the hook runs) and keeps the dungeons waiting; a dungeon without level rows closes itself.
#include <gtest/gtest.h>

#include "battle/battle_hand_over.h"
#include "battle/stack_builders.h"
#include "campaign/events/dungeon_battle_event.h"
#include "campaign/map/map_record.h"
#include "engine/core/resources.h"
#include "model/saves/save.h"
#include "render/opacity/opacity_controller.h"
#include "tests/campaign/events_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::DungeonBattleEvent;
using Kestrava::DungeonSession;
using Kestrava::GameData::Save;

// Tests set up a dungeon's past by writing to its map record and to the save's variables, then
// fire it or hand it a result. The table has two dungeons: the first has three enemy sets and a
// limit of 3 entries, the second has only a level row that is refused.
class DungeonEventTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // The session is static and outlives a test, so it is cleared on both sides: a leftover
        // army would make a visit without a battle look like one with a battle.
        DungeonSession::Clear();
        engine::Resources::Override("Tome 1/WorldMap/Dungeons", R"({"dungeons": [
            {"BaseLevel": 1, "OncePerBattle": true, "EnterLimit": 3, "Levels": [
                {"Units": [["Wolf", "Wolf"], ["Bandit"], ["Orc", "NoSuchKind"]], "MinLeadership": 40, "MaxLeadership": 60}]},
            {"Levels": [{"Units": []}]}]})");
    }
    void TearDown() override {
        engine::Resources::ClearOverrides();
        DungeonSession::Clear();
        EventsTest::TearDown();
    }
    // The separator is added only when there are extra fields, which keeps the JSON valid for an
    // empty string. Without a dungeonIndex the event uses the first dungeon of the table.
    void LoadDungeon(const std::string& fields) {
        Load(Camp("cave", Event("Dungeon", "DungeonBattleEvent",
                                R"("levelName": "b1_mission_dungeon")" + (fields.empty() ? "" : ", " + fields))));
        dungeon = E<DungeonBattleEvent>("cave", "Dungeon");
        ASSERT_NE(dungeon, nullptr);
    }
    // Fires the dungeon and answers its entry question.
    engine::WaitHandle Visit(bool enter) {
        // The handle is returned while the routine may still be running, since entering can lead
        // on to an alert that the caller has to close.
        engine::WaitHandle done = dungeon->StartRoutine(dungeon->Fire());
        EXPECT_EQ(Answer(enter), Text("Popups.DungeonPrompt"));
        return done;
    }
    DungeonBattleEvent* dungeon = nullptr;
};

// With set 0 recorded as the last won, the draw is left with sets 1 and 2. The random source is
// not seeded here, so either is accepted and the checks branch on the one drawn.
TEST_F(DungeonEventTest, EnteringDrawsASetOfTheHerosRowForTheBattle) {
    LoadDungeon(R"("stayEnabled": true)");
    (*Kestrava::MapRecord::EventW("cave", "Dungeon"))["lastSetIndex"] = 0;
    Kestrava::BattleHandOver::missionNode().clear();
    engine::WaitHandle done = Visit(true);
    ASSERT_GE(FramesUntil([&] { return !Kestrava::BattleHandOver::missionNode().empty(); }, 30), 0);
    EXPECT_EQ(Kestrava::BattleHandOver::missionEvent(), "Dungeon");
    ASSERT_TRUE(DungeonSession::enemyArmy().has_value());
    EXPECT_NE(DungeonSession::setIndex(), 0) << "never the last won set";
    EXPECT_EQ(DungeonSession::minLeadership(), 40);
    EXPECT_EQ(DungeonSession::maxLeadership(), 60);
    // Set 1 is the lone Bandit. Set 2 lists Orc and NoSuchKind and still gives two entries, so the
    // unknown kind keeps its position as a null that users of the army must expect.
    if (DungeonSession::setIndex() == 1) {
        EXPECT_EQ(DungeonSession::enemyArmy()->size(), 1u);
    } else {
        ASSERT_EQ(DungeonSession::enemyArmy()->size(), 2u);
        EXPECT_NE((*DungeonSession::enemyArmy())[0], nullptr);
        EXPECT_EQ((*DungeonSession::enemyArmy())[1], nullptr) << "an unknown kind leaves its stack out";
    }
}

// Three visits to one dungeon, each with its own reason to turn back. stopExecution is lowered by
// hand between them, so that each visit has to raise it again.
TEST_F(DungeonEventTest, ARefusalAnEmptyAndACleanedDungeonSendTheHeroBack) {
    LoadDungeon("");
    engine::WaitHandle done = Visit(false);
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    EXPECT_TRUE(dungeon->stopExecution);
    // A refusal is silent; only the empty and the cleaned dungeon explain themselves.
    EXPECT_TRUE(eng().FindComponents<VoTech::AlertPopup>().empty());

    dungeon->stopExecution = false;
    Save::Current()->Variables().SetFlag("dungeonEventsWait", true);
    // The hero agrees to enter and is turned away only afterwards: the question comes before the
    // check for an empty dungeon.
    done = Visit(true);
    ASSERT_TRUE(AlertOpens());
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{Text("Popups.DungeonEmpty")});
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    EXPECT_TRUE(dungeon->stopExecution);
    EXPECT_TRUE(dungeon->isEnabled()) << "empty until an ordinary battle is won";

    dungeon->stopExecution = false;
    // Lowered again so that the empty dungeon's message cannot take the place of the cleaned
    // one's.
    Save::Current()->Variables().SetFlag("dungeonEventsWait", false);
    (*Kestrava::MapRecord::EventW("cave", "Dungeon"))["enterCount"] = 3;
    done = Visit(true);
    ASSERT_TRUE(AlertOpens());
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{Text("Popups.DungeonCleaned")});
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    EXPECT_TRUE(dungeon->stopExecution);
    EXPECT_FALSE(dungeon->isEnabled()) << "a cleaned dungeon closes";
    // Holds for all three visits, as nothing has cleared the session since SetUp.
    EXPECT_FALSE(DungeonSession::enemyArmy().has_value()) << "no battle";
}

TEST_F(DungeonEventTest, TheVictoryThatReachesTheLimitClosesTheDungeonBeforeItsHook) {
    // stayEnabled is set on purpose: reaching the limit closes the dungeon all the same.
    LoadDungeon(R"("onComplete": "Celebrate", "stayEnabled": true)");
    (*Kestrava::MapRecord::EventW("cave", "Dungeon"))["enterCount"] = 2;
    Save::Current()->Progress().consecutiveLosses = 2;
    // Stands in for the draw made on entering; the victory copies it into the record as
    // lastSetIndex, which the next draw avoids.
    DungeonSession::setIndex() = 2;
    engine::WaitHandle done = dungeon->StartRoutine(dungeon->ProcessNotification(nlohmann::json{{"win", true}}));
    ASSERT_TRUE(AlertOpens());
    // Checked while the alert is still open: the dungeon is already closed, but the hook waits for
    // the player to dismiss the message.
    EXPECT_TRUE(story->steps.empty()) << "the message comes first";
    EXPECT_FALSE(dungeon->isEnabled());
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{Text("Popups.DungeonCleaned")});
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    EXPECT_EQ(story->steps.front(), "start Dungeon");
    const auto* record = Kestrava::MapRecord::Event("cave", "Dungeon");
    EXPECT_EQ((*record)["enterCount"], 3);
    EXPECT_EQ((*record)["lastSetIndex"], 2);
    // The opposite of an ordinary battle's victory, which removes this flag.
    EXPECT_TRUE(Save::Current()->Variables().GetFlag("dungeonEventsWait"))
        << "a dungeon victory keeps the dungeons waiting";
    EXPECT_EQ(Save::Current()->Progress().consecutiveLosses, 0);
}

TEST_F(DungeonEventTest, AfterAVictoryTheIconOfAOncePerBattleDungeonFadesOut) {
    LoadDungeon(R"("stayEnabled": true)");
    ASSERT_NE(dungeon->battleIconOpacity(), nullptr);
    EXPECT_EQ(dungeon->battleIconOpacity()->opacity(), 1);
    engine::WaitHandle done = dungeon->StartRoutine(dungeon->ProcessNotification(nlohmann::json{{"win", true}}));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 30), 0);
    // One entry of three, so the dungeon is not cleaned; the icon goes because the dungeon now
    // waits for an ordinary battle.
    EXPECT_EQ((*Kestrava::MapRecord::Event("cave", "Dungeon"))["enterCount"], 1);
    // The refresh makes the node's events show their new state, and the frames after it give the
    // fade time to reach exactly 0.
    N("cave")->Refresh();
    Frames(70);
    EXPECT_EQ(dungeon->battleIconOpacity()->opacity(), 0);
}

TEST_F(DungeonEventTest, ADungeonWithoutLevelRowsClosesItselfWhenItFires) {
    // Created before the scene is loaded, so that it also catches what the table reports while it
    // is read.
    platformtest::LogCapture log;
    LoadDungeon(R"("dungeonIndex": 1)");
    // Fired directly and not through Visit, which would expect an entry question.
    engine::WaitHandle done = dungeon->StartRoutine(dungeon->Fire());
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 5), 0);
    EXPECT_FALSE(dungeon->isEnabled());
    EXPECT_TRUE(log.Has("dungeon 1, which has no level row; the dungeon closes"));
    EXPECT_TRUE(log.Has("dungeons[1].Levels[0]: no enemy set; the level row is refused"));
    EXPECT_TRUE(eng().FindComponents<VoTech::PromptPopup>().empty()) << "nothing is asked";
}

}  // namespace
}  // namespace campaigntest
