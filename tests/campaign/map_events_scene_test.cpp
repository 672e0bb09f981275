// The first campaign's map with its events, under the map's controller: the crossroads wait for a tap on one
// of their ways (a tap elsewhere is passed over), bar the other and send the hero on, and the den beside them
// opens; the tent's notice shows in the player's language and closes; the den asks at every visit, sends the
// hero back on a No, and a lost dungeon battle stored for it brings its hint and the hero one node back.
#include <gtest/gtest.h>

#include "battle/battle_hand_over.h"
#include "battle/stack_builders.h"
#include "campaign/map/map_record.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "model/saves/save.h"
#include "tests/campaign/events_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::MapRecord::Json;
using Kestrava::WorldMap;

class MapEventsSceneTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        Kestrava::DungeonSession::Clear();
    }
    void TearDown() override {
        Kestrava::DungeonSession::Clear();
        EventsTest::TearDown();
    }
    // Opens the nodes, puts the hero on `at` (come from `from`) and starts the map.
    WorldMap* Open(std::initializer_list<const char*> open, const char* at, const char* from, bool untilControls = true) {
        for (const char* node : open) (*Kestrava::MapRecord::NodeW(node))["enabled"] = true;
        (*Kestrava::MapRecord::Root())["heroNode"] = at;
        (*Kestrava::MapRecord::Root())["heroNodePrev"] = from;
        eng().LoadSceneNow("b1_worldmap_test", ControllerScene());
        WorldMap* found = nullptr;
        EXPECT_GE(FramesUntil([&] { return (found = WorldMap::current()) && (!untilControls || found->mapControlsEnabled()); }, 300), 0);
        return found;
    }
    // The crossroads' way already chosen: only the den is left there.
    static void CrossroadsPassed() {
        (*Kestrava::MapRecord::EventW("7", "Crossroads"))["enabled"] = false;
        (*Kestrava::MapRecord::EventW("7", "DenOpens"))["enabled"] = false;
    }
    Kestrava::Node* Hero(WorldMap* map) { return map->hero->node(); }
    bool Enabled(WorldMap* map, const char* node) { return map->FindNode(node)->isEnabled(); }
    // Runs until the hero stands still with the controls on.
    bool Settled(WorldMap* map, int frames = 900) {
        return FramesUntil([&] { return !map->heroMoving() && map->mapControlsEnabled(); }, frames) >= 0;
    }
};

TEST_F(MapEventsSceneTest, TheCrossroadsTakeOneWayBarTheOtherAndOpenTheDen) {
    WorldMap* map = Open({"6_4", "7", "8", "9"}, "6_4", "forest");
    ASSERT_NE(map, nullptr);
    map->TapNode(map->FindNode("7"), false);
    ASSERT_GE(FramesUntil([&] { return map->firing().waitingForTap(); }, 900), 0);
    EXPECT_EQ(Hero(map), map->FindNode("7"));
    map->TapNode(map->FindNode("6_4"), false);
    Frames(3);
    EXPECT_TRUE(map->firing().waitingForTap()) << "not one of its ways";
    map->TapNode(map->FindNode("9"), false);
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("9")) << "sent on the chosen way";
    EXPECT_FALSE(Enabled(map, "8"));
    EXPECT_TRUE(Enabled(map, "9"));
    EXPECT_TRUE(map->FindNode("7")->FindScript("Closed8")->isEnabled()) << "the other way is barred";
    EXPECT_FALSE(map->FindNode("7")->FindScript("Closed9")->isEnabled());
    EXPECT_FALSE(map->FindEvent("7", "Crossroads")->isEnabled());
    EXPECT_TRUE(Enabled(map, "den")) << "the next event of the crossroads opened the den";
}

TEST_F(MapEventsSceneTest, TheTentsNoticeShowsInThePlayersLanguageAndCloses) {
    WorldMap* map = Open({"6_5"}, "forest", "tutorial3");
    ASSERT_NE(map, nullptr);
    map->TapNode(map->FindNode("6_5"), false);
    ASSERT_TRUE(AlertOpens());
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{Text("MapEvents.TentNotice")});
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("6_5"));
    EXPECT_FALSE(map->FindEvent("6_5", "Notice")->isEnabled());
}

TEST_F(MapEventsSceneTest, TheDenAsksAtEveryVisitAndANoSendsTheHeroBack) {
    CrossroadsPassed();
    WorldMap* map = Open({"7", "den"}, "7", "6_4");
    ASSERT_NE(map, nullptr);
    map->TapNode(map->FindNode("den"), false);
    EXPECT_EQ(Answer(false), Text("Popups.DungeonPrompt"));
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("7")) << "back where he came from";
    EXPECT_FALSE(Kestrava::DungeonSession::enemyArmy.has_value());
    map->TapNode(map->FindNode("den"), false);
    EXPECT_EQ(Answer(true), Text("Popups.DungeonPrompt")) << "asked again";
    ASSERT_GE(FramesUntil([&] { return Kestrava::DungeonSession::enemyArmy.has_value(); }, 60), 0);
    EXPECT_EQ(Kestrava::BattleHandOver::missionNode, "den");
    EXPECT_EQ(Kestrava::BattleHandOver::missionEvent, "Dungeon");
    EXPECT_FALSE(Kestrava::DungeonSession::enemyArmy->empty());
}

TEST_F(MapEventsSceneTest, ALostDungeonBattleBringsItsHintAndTheHeroOneNodeBack) {
    Kestrava::GameData::Save::Current()->Progress().SetDifficulty(0);
    (*Kestrava::MapRecord::EventW("den", "Dungeon"))["notifications"] = Json::array({{{"win", false}, {"gold", 20}, {"round", 3}}});
    CrossroadsPassed();
    WorldMap* map = Open({"7", "den"}, "den", "7", false);
    ASSERT_TRUE(AlertOpens());
    const std::vector<std::string> shown = CloseAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == Text("Popups.ReorganizeArmy") || shown[0] == VoTech::Localization::GetMessageFormat("Popups.GoldCompensation", 20))
        << shown[0];
    ASSERT_NE(map = WorldMap::current(), nullptr);
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("7"));
    EXPECT_TRUE(map->FindEvent("den", "Dungeon")->isEnabled());
    EXPECT_FALSE(Kestrava::MapRecord::Event("den", "Dungeon")->contains("notifications"));
}

}  // namespace
}  // namespace campaigntest
