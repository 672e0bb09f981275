// The first campaign's map with its events, under the map's controller: the crossroads wait for a tap on one
// of their ways (a tap elsewhere is passed over), bar the other and send the hero on, and the den beside them
// opens; their `onSelect` hook sees the choice made and the way barred as it first pauses, or bars it itself
// when it takes the showing over, and the hero walks on once it has ended; the tent's notice shows in the player's
// language and closes; the den asks at every visit, sends the hero back on a No, and a lost dungeon battle stored for
// it brings its hint and the hero one node back.
#include <gtest/gtest.h>

#include "battle/battle_hand_over.h"
#include "battle/stack_builders.h"
#include "campaign/events/fork_event.h"
#include "campaign/map/map_record.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "model/saves/save.h"
#include "tests/campaign/events_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;
using Kestrava::MapRecord::Json;

// The fork's hooks, each noting what it sees: the branch chosen, whether the fork and the other way are still
// open, and whether the hero has gone on.
//  - "NoteChoice" notes at its start and as it first pauses, then pauses a frame more;
//  - "ShowLater" takes the showing over in its first step, pauses three frames and shows the choice;
//  - "NeverShow" takes the showing over and ends without showing it.
class ForkStory final : public Kestrava::MapStoryScript {
public:
    void Awake() override {
        RegisterRoutine("NoteChoice", [this](const std::any& a) { return Note(Fork(a)); });
        RegisterRoutine("ShowLater", [this](const std::any& a) { return ShowLater(Fork(a)); });
        RegisterRoutine("NeverShow", [this](const std::any& a) { return NeverShow(Fork(a)); });
    }
    std::vector<std::string> steps;

private:
    static Kestrava::ForkEvent* Fork(const std::any& a) {
        return dynamic_cast<Kestrava::ForkEvent*>(std::any_cast<Kestrava::NodeEvent*>(a));
    }
    void See(const char* when, const Kestrava::ForkEvent* fork) {
        const WorldMap* map = WorldMap::current();
        steps.push_back(std::string(when) + ": way " + std::to_string(fork->selectedIndex()) + ", fork " +
                        (fork->isEnabled() ? "open" : "closed") + ", 8 " +
                        (map->FindNode("8")->isEnabled() ? "open" : "closed") + ", hero at " +
                        map->hero->node()->object()->name());
    }
    engine::Routine Note(Kestrava::ForkEvent* fork) {
        const engine::Ref<Kestrava::ForkEvent> self(fork);
        See("start", fork);
        co_yield engine::NextFrame{};
        if (self) See("paused", self.get());
        co_yield engine::NextFrame{};
    }
    engine::Routine NeverShow(Kestrava::ForkEvent* fork) {
        fork->showEffectManual = true;
        steps.push_back("takes over");
        co_return;
    }
    engine::Routine ShowLater(Kestrava::ForkEvent* fork) {
        const engine::Ref<Kestrava::ForkEvent> self(fork);
        fork->showEffectManual = true;
        See("start", fork);
        for (int i = 0; i < 3; ++i) co_yield engine::NextFrame{};
        if (!self) co_return;
        See("before", self.get());
        self->ShowEffect();
        See("shown", self.get());
        co_yield engine::NextFrame{};
    }
};

class MapEventsSceneTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        engine::ComponentRegistry::Register<ForkStory>("ForkStory");
        Kestrava::DungeonSession::Clear();
    }
    void TearDown() override {
        Kestrava::DungeonSession::Clear();
        EventsTest::TearDown();
    }
    // Opens the nodes, puts the hero on `at` (come from `from`) and starts the map.
    WorldMap* Open(std::initializer_list<const char*> open, const char* at, const char* from, bool untilControls = true,
                   const std::string& scriptType = "MapStoryScript") {
        for (const char* node : open) (*Kestrava::MapRecord::NodeW(node))["enabled"] = true;
        (*Kestrava::MapRecord::Root())["heroNode"] = at;
        (*Kestrava::MapRecord::Root())["heroNodePrev"] = from;
        eng().LoadSceneNow("b1_worldmap_test", ControllerScene(scriptType));
        WorldMap* found = nullptr;
        EXPECT_GE(
            FramesUntil(
                [&] { return (found = WorldMap::current()) && (!untilControls || found->mapControlsEnabled()); }, 300),
            0);
        return found;
    }
    // Fromm's fort taken and the bounty hunter beaten: the crossroads come first at node 7.
    static void FortTaken() {
        (*Kestrava::MapRecord::EventW("7", "Battle"))["enabled"] = false;
        (*Kestrava::MapRecord::EventW("6_4", "Battle"))["enabled"] = false;
    }
    // The crossroads' way already chosen: only the den is left there.
    static void CrossroadsPassed() {
        FortTaken();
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
    FortTaken();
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

// Fromm's fort won: the victory opens both ways of the crossroads and the road beyond them to the second
// chapter; the crossroads ask at once, and the way chosen leads the hero on to "10", whose event opens the
// fire school's library.
TEST_F(MapEventsSceneTest, TheFortsVictoryOpensTheCrossroadsAndTheRoadToTheSecondChapter) {
    (*Kestrava::MapRecord::EventW("6_4", "Battle"))["enabled"] = false;
    (*Kestrava::MapRecord::EventW("7", "Battle"))["notifications"] = Json::array({{{"win", true}}});
    WorldMap* map = Open({"6_4", "7"}, "7", "6_4", false);
    ASSERT_NE(map, nullptr);
    ASSERT_GE(FramesUntil([&] { return map->firing().waitingForTap(); }, 900), 0) << "the crossroads ask";
    EXPECT_FALSE(map->FindEvent("7", "Battle")->isEnabled());
    for (const char* open : {"8", "9", "10"}) EXPECT_TRUE(Enabled(map, open)) << open;
    EXPECT_FALSE(Enabled(map, "2_library")) << "not before the road's end";
    map->TapNode(map->FindNode("8"), false);
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("8"));
    EXPECT_FALSE(Enabled(map, "9")) << "the way not taken is barred";
    map->TapNode(map->FindNode("10"), false);
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("10"));
    EXPECT_TRUE(Enabled(map, "2_library"));
}

// The crossroads with a hook of the story's: the hero stands at "7", and the way to "9" is tapped.
class ForkHookTest : public MapEventsSceneTest {
protected:
    WorldMap* Choose(const char* hook) {
        FortTaken();
        WorldMap* map = Open({"6_4", "7", "8", "9"}, "6_4", "forest", true, "ForkStory");
        if (!map) return nullptr;
        story = eng().FindComponent<ForkStory>();
        dynamic_cast<Kestrava::ForkEvent*>(map->FindEvent("7", "Crossroads"))->onSelect = hook;
        map->TapNode(map->FindNode("7"), false);
        EXPECT_GE(FramesUntil([&] { return map->firing().waitingForTap(); }, 900), 0);
        map->TapNode(map->FindNode("9"), false);
        return Settled(map) ? map : nullptr;
    }
    ForkStory* story = nullptr;
};

TEST_F(ForkHookTest, TheHookSeesTheChoiceAndTheWayBarredAndTheHeroGoesOnAfterIt) {
    WorldMap* map = Choose("NoteChoice");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start: way 1, fork closed, 8 open, hero at 7",
                                                      "paused: way 1, fork closed, 8 closed, hero at 7"}))
        << "the choice is shown as the hook first pauses, the hero still waiting";
    EXPECT_EQ(Hero(map), map->FindNode("9"));
    EXPECT_TRUE(map->FindNode("7")->FindScript("Closed8")->isEnabled());
}

TEST_F(ForkHookTest, AHookThatTakesTheShowingOverBarsTheWayWhenItSaysSo) {
    WorldMap* map = Choose("ShowLater");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start: way 1, fork closed, 8 open, hero at 7",
                                                      "before: way 1, fork closed, 8 open, hero at 7",
                                                      "shown: way 1, fork closed, 8 closed, hero at 7"}));
    EXPECT_EQ(Hero(map), map->FindNode("9"));
    EXPECT_TRUE(map->FindNode("7")->FindScript("Closed8")->isEnabled());
    EXPECT_FALSE(map->FindNode("7")->FindScript("Closed9")->isEnabled());
}

TEST_F(ForkHookTest, AHookThatTakesTheShowingOverAndNeverShowsItLeavesItToTheFork) {
    WorldMap* map = Choose("NeverShow");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(story->steps, std::vector<std::string>{"takes over"});
    EXPECT_FALSE(Enabled(map, "8")) << "shown as the fork ends";
    EXPECT_EQ(Hero(map), map->FindNode("9"));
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
    EXPECT_FALSE(Kestrava::DungeonSession::enemyArmy().has_value());
    map->TapNode(map->FindNode("den"), false);
    EXPECT_EQ(Answer(true), Text("Popups.DungeonPrompt")) << "asked again";
    ASSERT_GE(FramesUntil([&] { return Kestrava::DungeonSession::enemyArmy().has_value(); }, 60), 0);
    EXPECT_EQ(Kestrava::BattleHandOver::missionNode(), "den");
    EXPECT_EQ(Kestrava::BattleHandOver::missionEvent(), "Dungeon");
    EXPECT_FALSE(Kestrava::DungeonSession::enemyArmy()->empty());
}

TEST_F(MapEventsSceneTest, ALostDungeonBattleBringsItsHintAndTheHeroOneNodeBack) {
    Kestrava::GameData::Save::Current()->Progress().SetDifficulty(0);
    (*Kestrava::MapRecord::EventW("den", "Dungeon"))["notifications"] =
        Json::array({{{"win", false}, {"gold", 20}, {"round", 3}}});
    CrossroadsPassed();
    WorldMap* map = Open({"7", "den"}, "den", "7", false);
    ASSERT_TRUE(AlertOpens());
    const std::vector<std::string> shown = CloseAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == Text("Popups.ReorganizeArmy") ||
                shown[0] == VoTech::Localization::GetMessageFormat("Popups.GoldCompensation", 20))
        << shown[0];
    ASSERT_NE(map = WorldMap::current(), nullptr);
    ASSERT_TRUE(Settled(map));
    EXPECT_EQ(Hero(map), map->FindNode("7"));
    EXPECT_TRUE(map->FindEvent("den", "Dungeon")->isEnabled());
    EXPECT_FALSE(Kestrava::MapRecord::Event("den", "Dungeon")->contains("notifications"));
}

}  // namespace
}  // namespace campaigntest
