// The map's windows opened from the shipped first campaign's map, b1_worldmap, as a player reaches them: the
// village's shop, once the story has opened it, shows its tutorial on the gift the first time the hero comes
// (taking the hat opens the way on, is kept in the save and brings the items tutorial) and the plain shop the
// next time; the hero
// button's window leads to the army window and back and to an item slot's window, each in the middle of the
// screen; a level owed when the map
// starts is taken in a level-up window of its own; a reward the map shows is closed by the pad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "campaign/map/map_record.h"
#include "campaign/map/map_windows.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_popup_slot.h"
#include "campaign/story/tome1_world_map_script.h"
#include "campaign/windows/army_popup.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_popup.h"
#include "campaign/windows/level_up_popup.h"
#include "engine/core/object.h"
#include "engine/input/input_types.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/campaign/map_fixture.h"
#include "ui/popup.h"
#include "ui/reward_popup.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;
namespace GameData = Kestrava::GameData;

class MapWindowsInPlayTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The hero's first words at the start heard: the map starts with its controls on.
        (*Kestrava::MapRecord::EventW("start", "Intro"))["enabled"] = false;
    }
    // The shipped map scene with the hero at `at` (come from `from`), started with its controls on.
    WorldMap* OpenMap(const char* at = nullptr, const char* from = nullptr) {
        if (at) {
            (*Kestrava::MapRecord::Root())["heroNode"] = at;
            (*Kestrava::MapRecord::Root())["heroNodePrev"] = from;
        }
        eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        WorldMap* map = nullptr;
        EXPECT_GE(FramesUntil([&] { return (map = WorldMap::current()) && map->mapControlsEnabled(); }, 900), 0);
        return map;
    }
    // The shipped map scene loaded again as it is in the save: its controller once it runs, or null.
    WorldMap* OpenMapWithoutControls() {
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        WorldMap* map = nullptr;
        EXPECT_GE(FramesUntil([&] { return (map = WorldMap::current()) != nullptr; }, 300), 0);
        return map;
    }
    // The window of that kind once it has appeared, or null.
    template <class T>
    T* Appeared(int frames = 300) {
        T* found = nullptr;
        FramesUntil(
            [&] {
                for (T* w : eng().FindComponents<T>())
                    if (w->isReady() && !w->isAppearing() && w->isVisible()) found = w;
                return found != nullptr;
            },
            frames);
        return found;
    }
    bool Gone(const VoTech::Popup* window) {
        const engine::Ref<const VoTech::Popup> alive(window);
        return FramesUntil([&] { return !alive; }, 120) >= 0;
    }
    // The village's shop opened by the story, the peasants already joined and the first wolves beaten.
    static void ShopOpened() {
        (*Kestrava::MapRecord::EventW("1_1", "JoinPeasant"))["enabled"] = false;
        (*Kestrava::MapRecord::EventW("2", "Battle"))["enabled"] = false;
        (*Kestrava::MapRecord::EventW("2", "Shop"))["enabled"] = true;
    }
    static GameData::Player& Hero() { return GameData::Save::Current()->Player(); }
    static bool Owns(const char* item) {
        for (const auto& entry : Hero().Items())
            if (entry->Item && entry->Item->className == item) return true;
        return false;
    }
};

TEST_F(MapWindowsInPlayTest, TheVillagesShopShowsItsTutorialOnTheGiftOnceAndTakingItOpensTheWayOn) {
    ShopOpened();
    WorldMap* map = OpenMap("1_1", "start");
    ASSERT_NE(map, nullptr);
    map->TapNode(map->FindNode("2"), false);
    Kestrava::ShopPopup* shop = Appeared<Kestrava::ShopPopup>(900);
    ASSERT_NE(shop, nullptr) << "the hero's arrival opens the shop";
    EXPECT_EQ(map->hero->node(), map->FindNode("2"));
    EXPECT_TRUE(GameData::Save::Current()->Progress().completedTutorials.Contains("shop"));
    Kestrava::ShopPopupItemSlot* gift = nullptr;
    for (const auto& slot : shop->slotList())
        if (slot->tutorialMessage()) gift = slot.get();
    ASSERT_NE(gift, nullptr) << "the tutorial points at an offer";
    EXPECT_EQ(gift->item->object()->name(), "hat");
    EXPECT_FALSE(shop->closeButton->ShouldReceiveInput);
    gift->buyButton->DoTap();
    Frames(5);
    EXPECT_TRUE(Owns("HelmStrawHat"));
    for (const char* opened : {"6_4", "6_5", "7"}) EXPECT_TRUE(map->FindNode(opened)->isEnabled()) << opened;
    EXPECT_TRUE(shop->closeButton->ShouldReceiveInput) << "only the close button is left";
    shop->closeButton->DoTap();
    ASSERT_TRUE(Gone(shop));
    // The new hat brings the items tutorial's arrow to the hero button; the purchase is kept in the shop's
    // record.
    auto* story = dynamic_cast<Kestrava::Tome1::WorldMapScript*>(map->script.get());
    ASSERT_NE(story, nullptr);
    EXPECT_GE(FramesUntil([&] { return story->itemsTutorial().underWay(); }, 120), 0);
    const Kestrava::MapRecord::Json* record = Kestrava::MapRecord::Event("2", "Shop");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->at("items").at("hat").at("amount"), 0);
    // The map started again with the hero at the shop (the items tutorial done): the shop opens at once, and
    // its tutorial does not come again.
    GameData::Save::Current()->Progress().completedTutorials.Add("items");
    ASSERT_NE(OpenMapWithoutControls(), nullptr);
    ASSERT_NE(shop = Appeared<Kestrava::ShopPopup>(900), nullptr) << "the archers and the dagger are still on sale";
    for (const auto& slot : shop->slotList()) EXPECT_EQ(slot->tutorialMessage(), nullptr);
    EXPECT_TRUE(shop->closeButton->ShouldReceiveInput);
    shop->closeButton->DoTap();
    EXPECT_TRUE(Gone(shop));
}

TEST_F(MapWindowsInPlayTest, TheHeroButtonsWindowLeadsToTheArmyWindowAndBackAndToAnItemsWindow) {
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->heroMenuButton.get(), nullptr);
    map->heroMenuButton->DoTap();
    Kestrava::HeroPopup* hero = Appeared<Kestrava::HeroPopup>();
    ASSERT_NE(hero, nullptr);
    // Every window stands in the middle of the screen, in front of the map's camera, which follows the view
    // away from the map's origin.
    const engine::Vec3 middle = eng().activeScene().FindRoot("Main Camera")->transform().position();
    ASSERT_GT(std::abs(middle.x) + std::abs(middle.y), 50) << "the camera looks away from the origin";
    auto inTheMiddle = [&](const VoTech::Popup* window) {
        const engine::Vec3 at = window->transform().position();
        return std::abs(at.x - middle.x) < 1 && std::abs(at.y - middle.y) < 1;
    };
    EXPECT_TRUE(inTheMiddle(hero));
    hero->armyButton->DoTap();
    Kestrava::ArmyPopup* army = Appeared<Kestrava::ArmyPopup>();
    ASSERT_NE(army, nullptr) << "the hero window hands over to the army window";
    EXPECT_TRUE(inTheMiddle(army));
    army->heroButton->DoTap();
    ASSERT_NE(hero = Appeared<Kestrava::HeroPopup>(), nullptr) << "and the army window back";
    EXPECT_TRUE(inTheMiddle(hero));
    Kestrava::HeroPopupSlot* weapon = nullptr;
    for (const auto& slot : hero->slots())
        if (slot->slot == GameData::PlayerItemSlot::Weapon) weapon = slot.get();
    ASSERT_NE(weapon, nullptr);
    weapon->button->DoTap();
    Kestrava::HeroItemsPopup* items = Appeared<Kestrava::HeroItemsPopup>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->slot, GameData::PlayerItemSlot::Weapon);
    EXPECT_TRUE(inTheMiddle(items));
    EXPECT_LT(items->transform().position().z, hero->transform().position().z) << "in front of the hero window";
    items->okButton->DoTap();
    ASSERT_TRUE(Gone(items));
    hero->okButton->DoTap();
    ASSERT_TRUE(Gone(hero));
    EXPECT_GE(FramesUntil([&] { return map->mapControlsEnabled(); }, 120), 0) << "the map has its controls back";
}

TEST_F(MapWindowsInPlayTest, EachLevelOwedWhenTheMapStartsIsTakenInALevelUpWindowOfItsOwn) {
    Hero().AddXP(1000);
    const int owed = Hero().ShouldLevelUp();
    ASSERT_GE(owed, 1);
    const int level = Hero().level();
    eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
    ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
    for (int taken = 1; taken <= owed; ++taken) {
        SCOPED_TRACE(taken);
        Kestrava::Tome1::UI::LevelUpPopup* window = Appeared<Kestrava::Tome1::UI::LevelUpPopup>(900);
        ASSERT_NE(window, nullptr) << "the map takes the owed levels as it starts";
        ASSERT_NE(window->ability1.get(), nullptr);
        window->ability1->button()->DoTap();
        ASSERT_TRUE(Gone(window));
        EXPECT_EQ(Hero().level(), level + taken);
    }
    EXPECT_EQ(Hero().ShouldLevelUp(), 0);
    WorldMap* map = WorldMap::current();
    ASSERT_NE(map, nullptr);
    EXPECT_GE(FramesUntil([&] { return map->mapControlsEnabled(); }, 300), 0);
}

TEST_F(MapWindowsInPlayTest, ARewardTheMapShowsIsClosedByThePad) {
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const int pad = input->PadConnected("Test pad", "test");
    const engine::WaitHandle gone =
        map->windows().ShowItemReward("A straw hat.", GameData::Item::Find("HelmStrawHat"), "", "");
    VoTech::RewardPopup* reward = Appeared<VoTech::RewardPopup>();
    ASSERT_NE(reward, nullptr);
    for (const engine::PadButton button : {engine::PadButton::Act, engine::PadButton::Act}) {
        // The first press wakes the pad's mode and only shows the hover; the second takes the OK.
        input->PadButtonChanged(pad, button, true);
        Frames(1);
        input->PadButtonChanged(pad, button, false);
        Frames(2);
    }
    EXPECT_GE(FramesUntil([&] { return gone.finished(); }, 120), 0);
}

}  // namespace
}  // namespace campaigntest
