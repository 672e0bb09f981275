// The map screen that stands in for the world map: it takes the curtain over and hides it, shows the current
// slot's hero and the army in its slots, offers the first battle only when the battle's scene exists, and its
// buttons start that battle (under the node and event its result is left under) or leave for the main menu.
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_scene.h"
#include "content/tome1/shell/map_stand_in_screen.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player_parts.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/text/text_mesh.h"
#include "shell/loader.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"

namespace {

using Kestrava::GameData::Save;
using Kestrava::Tome1::MapStandInScreen;

class MapStandInTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        Kestrava::GameData::SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Save::Reload();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }
    // Loads the map scene and runs until its curtain has gone; the screen.
    MapStandInScreen* Open() {
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
        Frames(1);  // the screen starts and takes over a curtain
        EXPECT_EQ(eng().FindComponents<Kestrava::Loader>(true).size(), 1u);
        EXPECT_GE(FramesUntil([&] { return eng().FindComponents<Kestrava::Loader>(true).empty(); }), 0);
        return eng().FindComponent<MapStandInScreen>();
    }
    static std::string Shown(const engine::Ref<VoTech::VoTextMesh>& label) { return label ? label->text() : "<none>"; }
    void TapButton(VoTech::VoSpriteButton* button) {
        const engine::Vec3 at = button->transform().position();
        // The input's pixels count from the bottom left.
        const engine::Vec2 pixel{at.x + 683, at.y + 384};
        input->PointerDown(1, pixel);
        Frames(1);

        input->PointerUp(1, pixel);
        Frames(2);
    }

private:
    platformtest::TempFolder folder_;
};

TEST_F(MapStandInTest, ItShowsTheSlotsHeroAndTheArmyInItsSlots) {
    auto& hero = Save::Current()->Player();
    hero.SetGold(250);
    hero.AddXP(40);
    const auto* peasant = Kestrava::GameData::CreatureMetadata::Find("Peasant");
    const auto* archer = Kestrava::GameData::CreatureMetadata::Find("Archer");
    ASSERT_NE(peasant, nullptr);
    ASSERT_NE(archer, nullptr);
    ASSERT_GE(hero.SlotCount(), 2);
    hero.SetEquippedArmy(0, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{peasant, 12}));
    hero.SetEquippedArmy(1, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{archer, 5}));
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(screen->heroLabel), "Hero of level " + std::to_string(hero.level()) + ": 250 gold, 40 experience");
    EXPECT_EQ(Shown(screen->armyLabel), "Peasant × 12\nArcher × 5");
}

TEST_F(MapStandInTest, AHeroWithoutSoldiersIsToldSo) {
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(screen->heroLabel), "Hero of level 1: 0 gold, 0 experience");
    EXPECT_EQ(Shown(screen->armyLabel), VoTech::Localization::GetMessage("MapStandIn.NoArmy"));
}

TEST_F(MapStandInTest, WithoutTheBattlesSceneTheBattleButtonIsDisabledAndDoesNothing) {
    auto map = engine::Resources::LoadJson("scenes/b1_worldmap");
    ASSERT_NE(map, nullptr);
    std::string described = map->dump();
    const std::string named = "\"firstMission\":\"mission_forest\"";
    ASSERT_NE(described.find(named), std::string::npos);
    described.replace(described.find(named), named.size(), "\"firstMission\":\"mission_unbuilt\"");
    engine::Resources::Override("scenes/b1_worldmap", described);
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isBattleAvailable());
    VoTech::VoSpriteButton* battle = screen->battleButton.get();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->state(), VoTech::VoButtonState::Disabled);
    TapButton(battle);
    Frames(60);
    EXPECT_EQ(eng().activeScene().name(), "b1_worldmap");
    EXPECT_TRUE(eng().FindComponents<Kestrava::Loader>(true).empty());
}

TEST_F(MapStandInTest, TheBattleButtonStartsTheFirstBattleUnderItsNodeAndEvent) {
    engine::Resources::Override("scenes/b1_mission_forest", R"({"objects": [{"name": "Battle"}]})");
    Kestrava::BattleScene::missionNode = "elsewhere";
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isBattleAvailable());
    TapButton(screen->battleButton.get());
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_forest"; }), 0);
    // The battle returns to the map and leaves its result under the map's first battle.
    EXPECT_EQ(Kestrava::BattleScene::previousScene, "b1_worldmap");
    EXPECT_EQ(Kestrava::BattleScene::missionNode, "forest");
    EXPECT_EQ(Kestrava::BattleScene::missionEvent, "Battle");
    Kestrava::BattleScene::previousScene.clear();
    Kestrava::BattleScene::missionNode.clear();
    Kestrava::BattleScene::missionEvent.clear();
}

TEST_F(MapStandInTest, TheMenuButtonLeavesForTheMainMenu) {
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    TapButton(screen->menuButton.get());
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
}

}  // namespace
