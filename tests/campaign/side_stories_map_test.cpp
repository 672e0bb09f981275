// The later chapters' side stories played on the shipped map, b1_worldmap, as a player reaches them: a side
// battle's victory delivered to its node plays what it guards and opens the side road on (the altar of power
// raises the attack by one and opens the forgers and the sword in the stone; the golems' trading post tells its
// story and opens its shop), and a side node the hero arrives at plays its stories in order (the collector's
// forge and the smuggler's chest with its gold).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/shop/shop_popup.h"
#include "engine/input/input_types.h"
#include "model/data/player_parts.h"
#include "model/saves/save.h"
#include "shell/chat/chat_box.h"
#include "tests/campaign/map_fixture.h"
#include "ui/popup.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;
using Kestrava::GameData::PlayerAttribute;
using Kestrava::MapRecord::Json;

struct SideCase {
    const char* name;
    const char* node;  // where the hero stands as the map starts
    const char* from;  // the node he came from
    bool won;          // the node's battle won and its result waiting for it
    std::vector<const char*> opens;
    PlayerAttribute attribute;
    int attributeGain;
    int goldGain;
    bool shop;  // the node's shop opens
};
void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

class SideStoriesMapTest : public MapTest, public ::testing::WithParamInterface<SideCase> {
protected:
    // The shipped map scene with the hero at the case's node: its controller once its first firing has ended
    // and every window it opened was read and closed by the back key, or null. Counts the shop windows seen.
    WorldMap* PlayToTheEnd(int& shops) {
        const SideCase& c = GetParam();
        (*Kestrava::MapRecord::EventW("start", "Intro"))["enabled"] = false;
        for (const char* node : {c.from, c.node}) (*Kestrava::MapRecord::NodeW(node))["enabled"] = true;
        (*Kestrava::MapRecord::Root())["heroNode"] = c.node;
        (*Kestrava::MapRecord::Root())["heroNodePrev"] = c.from;
        if (c.won) (*Kestrava::MapRecord::EventW(c.node, "Battle"))["notifications"] = Json::array({{{"win", true}}});
        eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        shops = 0;
        bool shopOpen = false;
        bool settled = false;
        for (int frame = 0; frame < 3000 && !settled; ++frame) {
            Frames(1);
            const WorldMap* map = WorldMap::current();
            const bool shop = eng().FindComponent<Kestrava::ShopPopup>() != nullptr;
            if (shop && !shopOpen) ++shops;
            shopOpen = shop;
            if (eng().FindComponent<Kestrava::ChatBox>() || VoTech::Popup::popupsCount() > 0) {
                // A line is typed out by the first press and read by the second; a window closes.
                input->KeyPressed(engine::kBackKey);
                Frames(1);
                input->KeyReleased(engine::kBackKey);
                continue;
            }
            settled = map && map->mapControlsEnabled() && !map->heroMoving();
        }
        EXPECT_TRUE(settled) << "the map settles with every window closed";
        return WorldMap::current();
    }
};

TEST_P(SideStoriesMapTest, TheSideNodePlaysItsStoriesAndOpensTheSideRoadOn) {
    const SideCase& c = GetParam();
    auto& hero = Kestrava::GameData::Save::Current()->Player();
    const std::int32_t attribute = hero.AttributeBonuses().Get(c.attribute);
    const std::int32_t gold = hero.gold();
    int shops = 0;
    WorldMap* map = PlayToTheEnd(shops);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hero->node(), map->FindNode(c.node)) << "the hero stays where the story played";
    auto& played = Kestrava::GameData::Save::Current()->Player();
    EXPECT_EQ(played.AttributeBonuses().Get(c.attribute), attribute + c.attributeGain);
    EXPECT_EQ(played.gold(), gold + c.goldGain);
    EXPECT_EQ(shops, c.shop ? 1 : 0) << "the node's shop opens once its story is told";
    for (const char* node : c.opens) EXPECT_TRUE(map->FindNode(node)->isEnabled()) << node << " opens";
    if (c.won) { EXPECT_FALSE(map->FindEvent(c.node, "Battle")->isEnabled()) << "the won battle closes"; }
}

INSTANTIATE_TEST_SUITE_P(
    SideNodes, SideStoriesMapTest,
    ::testing::Values(
        SideCase{
            "AltarOfPower", "2_defenders", "2_5", true, {"2_forgers", "2_stone"}, PlayerAttribute::Attack, 1, 0, false},
        SideCase{"GolemsTradingPost", "2_golems", "2_siege", true, {}, PlayerAttribute::Attack, 0, 0, true},
        SideCase{"CollectorsForge", "3_forge", "3_mine", false, {}, PlayerAttribute::Attack, 0, 500, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace campaigntest
