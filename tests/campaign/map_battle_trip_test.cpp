// A battle from a map node, played to its end by the computer for both sides with a seed, returns to the
// map, where its result is settled: the won battle's event is closed, the node it opens is open with its
// road, the result is gone from the save and the hero stands on the battle's node.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "battle/battle_hand_over.h"
#include "battle/battle_scene.h"
#include "battle/result/battle_end_popup.h"
#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;

class MapBattleTripTest : public MapTest {
protected:
    // The hand-over's values are static and outlive the test, so a later test would start with
    // autoplay on or with a battle's node still named. The resource overrides go last, after the
    // base class has torn down.
    void TearDown() override {
        Kestrava::BattleHandOver::autoplay() = false;
        Kestrava::BattleHandOver::previousScene().clear();
        Kestrava::BattleHandOver::missionNode().clear();
        Kestrava::BattleHandOver::missionEvent().clear();
        MapTest::TearDown();
        engine::Resources::ClearOverrides();
    }
};

TEST_F(MapBattleTripTest, ABattleFromANodeAutoplayedWithASeedReturnsToTheMapAndIsSettledThere) {
    // The map with the forest battle at node "1_1", which opens node "6" once won.
    nlohmann::json map = *engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    // The edit is made on this test's own copy of the map and counts only once it is given as an
    // override below. If no node matched, nothing would be added and the wait for the battle scene
    // would run out.
    for (nlohmann::json& part : map["children"])
        if (part["name"] == "Nodes")
            for (nlohmann::json& node : part["children"])
                if (node["name"] == "1_1")
                    node["children"].push_back({{"name", "Battle"},
                                                {"components",
                                                 {{{"type", "BattleEvent"},
                                                   {"levelName", "mission_forest"},
                                                   {"enableNodes", {{{"ref", "Map/Nodes/6"}}}}}}}});
    engine::Resources::Override("Tome 1/WorldMap/Map", map.dump());
    // Both overrides have to be in place before the scene is loaded. This one gives the map scene
    // a name of its own, which the battle must later return to.
    engine::Resources::Override("scenes/b1_worldmap_trip", ControllerScene().dump());
    auto& hero = Kestrava::GameData::Save::Current()->Player();
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    hero.AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Peasant"), 40);
    hero.AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Archer"), 20);
    Kestrava::GameData::Save::Current()->Progress().SetDifficulty(1);
    Kestrava::BattleHandOver::autoplay() = true;
    // The fixed seed makes the battle run the same way each time. The assertion that the hero's
    // side wins rests on it, together with the army and the difficulty set above.
    engine::Random::Seed(1);
    platformtest::LogCapture log;

    ASSERT_TRUE(eng().LoadScene("b1_worldmap_trip"));
    WorldMap* before = nullptr;
    // The map is looked up anew in each check, because it does not exist until the scene has
    // loaded, and a tap is of use only once the controls are on.
    ASSERT_GE(FramesUntil([&] { return (before = WorldMap::current()) && before->mapControlsEnabled(); }, 600), 0);
    // Node "6" has to start closed, or finding it open at the end would prove nothing.
    ASSERT_FALSE(before->FindNode("6")->isEnabled());
    before->TapNode(before->FindNode("1_1"), false);
    ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_forest"; }, 1200), 0)
        << "the walk ends in the battle";
    EXPECT_EQ(Kestrava::BattleHandOver::missionNode(), "1_1");
    EXPECT_EQ(Kestrava::BattleHandOver::missionEvent(), "Battle");

    Kestrava::BattleEndPopup* end = nullptr;
    // The popup is null until the battle has a winner's window, and its animation has to finish
    // before it is tapped. The limit is 72000 frames, 20 minutes at 60 frames a second.
    ASSERT_GE(FramesUntil(
                  [&] {
                      Kestrava::BattleScene* battle = eng().FindComponent<Kestrava::BattleScene>();
                      end = battle ? battle->outcome().winPopup.get() : nullptr;
                      return end && end->isAnimationDone();
                  },
                  60 * 60 * 20),
              0)
        << "the computer plays the battle to its end";
    // The result is already stored before the popup is tapped, so it is the map and not the popup
    // that has to settle it.
    const auto* stored = Kestrava::MapRecord::Event("1_1", "Battle");
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->contains("notifications")) << stored->dump();
    // Copied to a plain bool now, because settling the result on the map removes the notifications
    // it is read from.
    const bool won = (*stored)["notifications"][0].value("win", false);
    EXPECT_TRUE(log.Has("battle: over in round")) << "played to its end, not left";
    end->OnButtonOKTap(nullptr);

    WorldMap* after = nullptr;
    // The scene's name is tested first, so a map is accepted only once the battle scene has been
    // left. The map from before the trip is not used again.
    ASSERT_GE(FramesUntil(
                  [&] {
                      return eng().activeScene().name() == "b1_worldmap_trip" && (after = WorldMap::current()) &&
                             after->mapControlsEnabled();
                  },
                  1200),
              0);
    EXPECT_TRUE(log.Has("battle: returning to b1_worldmap_trip"));
    // Looked up afresh, since the record has changed since the earlier pointer was taken.
    const auto* settled = Kestrava::MapRecord::Event("1_1", "Battle");
    ASSERT_NE(settled, nullptr);
    EXPECT_FALSE(settled->contains("notifications")) << "the result is settled and gone";
    ASSERT_TRUE(won) << "the seeded battle is won by the hero's side";
    EXPECT_FALSE(after->FindNode("1_1")->FindEvent("Battle")->isEnabled()) << "a won battle closes";
    EXPECT_TRUE(after->FindNode("6")->isEnabled()) << "and opens the node it names";
    bool road = false;
    // Either end of a road may be the opened node, and one visible road is enough. Empty
    // references are skipped.
    for (const engine::Ref<Kestrava::Road>& r : after->sceneGraph().roads())
        if (r && (r->from->object()->name() == "6" || r->to->object()->name() == "6")) road = road || r->isVisible();
    EXPECT_TRUE(road) << "the road to the opened node shows";
    EXPECT_EQ(after->hero->node(), after->FindNode("1_1"));
}

}  // namespace
}  // namespace campaigntest
