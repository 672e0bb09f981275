// The first campaign's map under its controller: the hero stands where the save says (else on the start
// node), the open nodes and their roads show, the controls come on once the map has started, a tap walks the
// hero with the controls off (the view still draggable) and on again at the end, where the save names his
// node; a tap during the walk only gives it its next target; with the controls off and no walk a tap does
// nothing; leaving for a screen turns the controls off for good.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_view.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::Node;
using Kestrava::WorldMap;

class WorldMapSceneTest : public MapTest {
protected:
    WorldMap* Open() {
        eng().LoadSceneNow("b1_worldmap_test", ControllerScene());
        WorldMap* found = nullptr;
        EXPECT_GE(FramesUntil([&] { return (found = WorldMap::current()) && found->mapControlsEnabled(); }, 300), 0);
        return found;
    }
    std::string Saved(const char* key) const {
        const auto* root = Kestrava::MapRecord::Root();
        auto it = root ? root->find(key) : root->end();
        return root && it != root->end() ? it->get<std::string>() : "";
    }
};

TEST_F(WorldMapSceneTest, TheHeroStandsWhereTheSaveSaysAndATapWalksHimWithTheControlsOff) {
    (*Kestrava::MapRecord::Root())["heroNode"] = "2";
    (*Kestrava::MapRecord::Root())["heroNodePrev"] = "1_1";
    // The lessons of the third camp and the forest are behind the hero: their nodes open, their battles won,
    // and so is the first wolves' battle where he stands.
    auto& record = Kestrava::GameData::Save::Current()->WorldMap();
    record.SetEventEnabled("2", "Battle", false);
    for (const char* node : {"tutorial3", "forest"}) {
        record.SetEnabled(node, true);
        record.SetEventEnabled(node, "Battle", false);
    }
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->started());
    Kestrava::WorldMapHero* hero = map->hero.get();
    EXPECT_EQ(hero->node(), map->FindNode("2"));
    EXPECT_EQ(hero->prevNode(), map->FindNode("1_1"));
    EXPECT_TRUE(Kestrava::GameData::SaveManager::current()->storeEnabled());
    map->TapNode(map->FindNode("tutorial3"), false);
    Frames(1);
    ASSERT_TRUE(map->heroMoving());
    EXPECT_FALSE(map->mapControlsEnabled());
    EXPECT_TRUE(map->mapViewEnabled()) << "the map may be dragged during a walk";
    EXPECT_FALSE(Kestrava::GameData::SaveManager::current()->storeEnabled()) << "nothing queued is written mid-walk";
    map->TapNode(map->FindNode("forest"), false);
    EXPECT_EQ(map->walk()->walkingTarget(), map->FindNode("forest")) << "a tap during the walk retargets it";
    ASSERT_GE(FramesUntil([&] { return !map->heroMoving(); }, 1500), 0);
    EXPECT_EQ(hero->node(), map->FindNode("forest"));
    EXPECT_EQ(Saved("heroNode"), "forest");
    EXPECT_TRUE(map->mapControlsEnabled());
    // With the controls off and no walk, a tap does nothing.
    map->EnableMapControls(false);
    map->TapNode(map->FindNode("tutorial3"), false);
    Frames(1);
    EXPECT_FALSE(map->heroMoving());
    map->EnableMapControls(true);
    map->LoadScreen("mainmenu");
    EXPECT_TRUE(map->loading());
    EXPECT_FALSE(map->mapControlsEnabled());
}

TEST_F(WorldMapSceneTest, AnUnknownSavedNodePutsTheHeroOnTheStartNode) {
    (*Kestrava::MapRecord::Root())["heroNode"] = "no such camp";
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hero->node(), map->FindNode("start"));
    EXPECT_EQ(map->hero->prevNode(), map->FindNode("start"));
}

}  // namespace
}  // namespace campaigntest
