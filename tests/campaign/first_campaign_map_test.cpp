// The first campaign's map scene, b1_worldmap, as a new game and a continued slot reach it: it holds every part
// a map needs (none is refused), is the first campaign's map with its items tutorial, opens the hero and
// settings windows from its buttons (each closed again by the back key, which then takes the map to the main
// menu), and keeps the later lessons' battles closed until the story gives the hero what they teach.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>

#include "campaign/events/battle_event.h"
#include "campaign/events/custom_event.h"
#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_tome1.h"
#include "campaign/shop/shop_item.h"
#include "campaign/story/tome1_world_map_script.h"
#include "engine/core/object.h"
#include "engine/input/input_types.h"
#include "model/catalogue/item.h"
#include "model/data/player_parts.h"
#include "model/saves/save.h"
#include "tests/campaign/map_fixture.h"
#include "ui/popup.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;

class FirstCampaignMapTest : public MapTest {
protected:
    // The shipped map scene, started with its controls on (the hero's first words heard): its controller, or
    // null.
    WorldMap* OpenMap() {
        (*Kestrava::MapRecord::EventW("start", "Intro"))["enabled"] = false;
        eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        WorldMap* map = nullptr;
        EXPECT_GE(FramesUntil([&] { return (map = WorldMap::current()) && map->mapControlsEnabled(); }, 900), 0);
        return map;
    }
    // A tap at a point of the 1366 x 768 screen, from its top left.
    void TapAt(float x, float y) {
        const engine::Vec2 at = input->FromTopLeft({x, y});
        input->PointerDown(1, at);
        Frames(1);
        input->PointerUp(1, at);
        Frames(2);
    }
    void Back() {
        input->KeyPressed(engine::kBackKey);
        Frames(1);
        input->KeyReleased(engine::kBackKey);
        Frames(2);
    }
    bool WindowsGone() {
        return FramesUntil([] { return VoTech::Popup::popupsCount() <= 0; }) >= 0;
    }
    // Where a button of the map's camera stands on the screen, from the top left.
    engine::Vec2 OnScreen(const engine::Object& button) {
        const engine::Object* camera = eng().activeScene().FindRoot("Main Camera");
        const engine::Vec3 at = button.transform().position() - camera->transform().position();
        return {683 + at.x, 384 - at.y};
    }
};

TEST_F(FirstCampaignMapTest, TheShippedSceneHoldsEveryPartAndIsTheFirstCampaignsMap) {
    platformtest::LogCapture log;
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->refused());
    EXPECT_NE(dynamic_cast<Kestrava::Tome1::WorldMap*>(map), nullptr);
    EXPECT_NE(dynamic_cast<Kestrava::Tome1::WorldMapScript*>(map->script.get()), nullptr)
        << "the builder handed it the story";
    EXPECT_FALSE(log.Has("lacks"));
    EXPECT_EQ(log.Count("error: "), 0u);
    EXPECT_EQ(map->hero->node(), map->FindNode("start")) << "a new hero starts at the start";
    EXPECT_FALSE(map->chatPrototype.empty());
    EXPECT_FALSE(map->shopPopupPrototype.empty());
    EXPECT_FALSE(map->levelUpPopupPrototype.empty());
    EXPECT_FALSE(map->unitInfoShortPopupPrototype.empty());
    EXPECT_FALSE(map->itemInfoPopupPrototype.empty());
}

TEST_F(FirstCampaignMapTest, TheHeroAndSettingsButtonsOpenTheirWindowsAndTheBackKeyClosesEachThenLeavesTheMap) {
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    for (const auto* button : {map->heroMenuButton.get(), map->settingsMenuButton.get()}) {
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at = OnScreen(*button->object());
        SCOPED_TRACE(button->object()->name());
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 1366);
        EXPECT_GT(at.y, 80) << "below the bars";
        EXPECT_LT(at.y, 200);
        TapAt(at.x, at.y);
        ASSERT_GE(FramesUntil([] { return VoTech::Popup::popupsCount() > 0; }), 0) << "the button opens its window";
        Frames(30);
        Back();
        EXPECT_TRUE(WindowsGone()) << "the back key closes it";
        EXPECT_EQ(eng().activeScene().name(), "b1_worldmap") << "and only it";
        Frames(5);
    }
    Back();
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
}

TEST_F(FirstCampaignMapTest, ANewItemPointsTheItemsTutorialAtTheHeroButtonOnceTheResultsAreDelivered) {
    auto found = std::make_shared<Kestrava::GameData::PlayerItem>();
    found->Item = Kestrava::GameData::Item::Find("WeaponBow");
    ASSERT_NE(found->Item, nullptr);
    found->IsNew = true;
    Kestrava::GameData::Save::Current()->Player().Items().push_back(found);
    eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
    ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
    Kestrava::Tome1::WorldMapScript* story = nullptr;
    ASSERT_GE(FramesUntil(
                  [&] {
                      WorldMap* map = WorldMap::current();
                      story = map ? dynamic_cast<Kestrava::Tome1::WorldMapScript*>(map->script.get()) : nullptr;
                      return story && story->itemsTutorial().underWay();
                  },
                  900),
              0)
        << "the map runs the tutorial's step after it delivered the battles' results";
    EXPECT_FALSE(WorldMap::current()->mapControlsEnabled()) << "only the hero button takes taps while the arrow shows";
}

TEST_F(FirstCampaignMapTest, TheLaterLessonsBattlesWaitForWhatTheyTeachAndTheStoryOpensThem) {
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->FindEvent("2", "Battle")->isEnabled()) << "the first lesson's peasants join on the way";
    for (const char* lesson : {"tutorial2", "tutorial3", "tutorial4"})
        EXPECT_FALSE(map->FindEvent(lesson, "Battle")->isEnabled()) << lesson;
    EXPECT_FALSE(map->FindNode("6")->isEnabled());
    // Each lesson's battle opens with what it teaches: the archers who join, the captive's powerful shot, the
    // altar that sells the fire arrow.
    const auto opens = [&](const char* node, const char* event, const char* lesson) {
        const auto* opener = dynamic_cast<Kestrava::CustomEvent*>(map->FindEvent(node, event));
        const auto* battle = dynamic_cast<Kestrava::BattleEvent*>(map->FindEvent(node, event));
        const auto& list = opener ? opener->enableEvents : battle->enableEvents;
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& e) { return e.get() == map->FindEvent(lesson, "Battle"); });
    };
    EXPECT_TRUE(opens("tutorial1", "JoinArcher", "tutorial2"));
    EXPECT_TRUE(opens("6", "Battle", "tutorial3"));
    EXPECT_TRUE(opens("altar", "AttackPlus1", "tutorial4"));
    // The archers bought at the village's shop open the road to the robbers' bridge.
    EXPECT_TRUE(map->RunStory("ArchersBought", std::any(static_cast<Kestrava::ShopItem*>(nullptr))).finished());
    EXPECT_TRUE(map->FindNode("6")->isEnabled());
    EXPECT_FALSE(map->FindEvent("tutorial2", "Battle")->isEnabled())
        << "the shooting lesson waits for the archers who join";
}

}  // namespace
}  // namespace campaigntest
