// The map screen that stands in for the world map: it takes the curtain over and hides it, lets the
// campaign's first followers join a new hero once, shows the current slot's hero and the army in its slots,
// offers the campaign's battles one after another (the next one not yet won whose scene exists), and its
// buttons start that battle (under the node and event its result is left under) or leave for the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_hand_over.h"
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

using Kestrava::GameData::Json;
using Kestrava::GameData::Save;
using Kestrava::Tome1::MapStandInScreen;

// Runs the map scene in the test engine and reads what the screen shows, what it changes in the
// save and which scene its buttons lead to. Save, world map and battle hand-over are reached
// through static members, so a test prepares them first, along with any replaced scene document,
// and then calls Open(), because the screen reads them and lets followers join as it starts.
// Open() returns once the curtain has gone, and from there TapButton() feeds the engine's pointer
// input as a finger would. The checks then look at the labels, the save and the active scene.
class MapStandInTest : public shelltest::ScreenTest {
protected:
    // Starts the engine first, then clears what an earlier test may have left: loaded catalogues,
    // the language and the save. English is set because several tests compare whole sentences.
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        // The storage has to be in place before the reload below, so that the save is read from
        // this test's folder and not from the storage used before.
        Kestrava::GameData::SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Save::Reload();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }
    // Loads the map scene and runs until its curtain has gone; the screen.
    MapStandInScreen* Open() {
        // The checks here are EXPECT and not ASSERT, because an ASSERT can't be used in a function
        // that returns a value. A failed load therefore still reaches the return, and callers
        // check the pointer before using it.
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
        Frames(1);  // the screen starts and takes over a curtain
        EXPECT_EQ(eng().FindComponents<Kestrava::Loader>(true).size(), 1u);
        // The curtain is waited out so that a test's taps and its own search for a Loader meet a
        // settled screen. FramesUntil gives a negative number when the condition never came true.
        EXPECT_GE(FramesUntil([&] { return eng().FindComponents<Kestrava::Loader>(true).empty(); }), 0);
        return eng().FindComponent<MapStandInScreen>();
    }
    static std::string Shown(const engine::Ref<VoTech::VoTextMesh>& label) { return label ? label->text() : "<none>"; }
    // The hero's first followers have joined before.
    static void JoinedBefore() { Save::Current()->WorldMap().SetEventEnabled("1_1", "JoinPeasant", false); }
    // Reports a victory under the event "Battle" of the node. A mission counts as won through its
    // node and event together, so a mission offered in a test needs that same event name for this
    // to have an effect.
    static void Won(const std::string& node) {
        Save::Current()->WorldMap().NotifyEvent(node, "Battle", Kestrava::GameData::WorldMap::VictoryNotification());
    }
    // The map scene with `missions` in place of its own.
    static void OfferMissions(const Json& missions) {
        // Has to run before Open(), since the screen takes its missions from the scene document
        // when the scene loads. A failed ASSERT leaves just this helper, and the calling test goes
        // on.
        auto map = engine::Resources::LoadJson("scenes/b1_worldmap");
        ASSERT_NE(map, nullptr);
        // Parsed again from its own text, so that the edits below go into a copy and the loaded
        // document stays as it was.
        Json scene = Json::parse(map->dump());
        // Relies on the map screen being the first component of the object named "Screen"; if it
        // moves to another place in the scene, the missions land on the wrong component.
        for (Json& object : scene["objects"])
            if (object["name"] == "Screen") object["components"][0]["missions"] = missions;
        engine::Resources::Override("scenes/b1_worldmap", scene.dump());
    }
    // Taps at the button's position through the pointer input instead of calling the button, so
    // that a disabled state or something lying above it has its effect.
    void TapButton(VoTech::VoSpriteButton* button) {
        const engine::Vec3 at = button->transform().position();
        // The input's pixels count from the bottom left.
        const engine::Vec2 pixel{at.x + 683, at.y + 384};
        // The finger stays down for one frame, so that the press is seen before the release; two
        // more frames let the button act on the tap.
        input->PointerDown(1, pixel);
        Frames(1);

        input->PointerUp(1, pixel);
        Frames(2);
    }

private:
    platformtest::TempFolder folder_;
};

// The hero is filled before the map opens, since the labels are checked as the screen first shows
// them.
TEST_F(MapStandInTest, ItShowsTheSlotsHeroAndTheArmyInItsSlots) {
    auto& hero = Save::Current()->Player();
    hero.SetGold(250);
    hero.AddXP(40);
    const auto* peasant = Kestrava::GameData::CreatureMetadata::Find("Peasant");
    const auto* archer = Kestrava::GameData::CreatureMetadata::Find("Archer");
    ASSERT_NE(peasant, nullptr);
    ASSERT_NE(archer, nullptr);
    // Two slots are used below, so a hero with fewer ends the test here.
    ASSERT_GE(hero.SlotCount(), 2);
    hero.SetEquippedArmy(0, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{peasant, 12}));
    hero.SetEquippedArmy(1, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{archer, 5}));
    // Without this the new hero's peasants would join on opening and change the army that the last
    // check expects.
    JoinedBefore();
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The level is asked from the hero and not written out, so the test does not depend on how
    // much experience a level takes.
    EXPECT_EQ(Shown(screen->heroLabel), "Hero of level " + std::to_string(hero.level()) + ": 250 gold, 40 experience");
    // One line for each filled slot, in slot order.
    EXPECT_EQ(Shown(screen->armyLabel), "Peasant × 12\nArcher × 5");
}

// On a fresh save the hero has level 1 and nothing else. The joining is marked as done beforehand,
// as the army would otherwise not be empty.
TEST_F(MapStandInTest, AHeroWithoutSoldiersIsToldSo) {
    JoinedBefore();
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(screen->heroLabel), "Hero of level 1: 0 gold, 0 experience");
    EXPECT_EQ(Shown(screen->armyLabel), VoTech::Localization::GetMessage("MapStandIn.NoArmy"));
}

// Opens the map on an untouched save, where the join event is still enabled, and follows the seven
// peasants into slot 0, the label, the log and the stored save.
TEST_F(MapStandInTest, ANewHerosFirstFollowersJoinOnceAndTheSaveKeepsThem) {
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& hero = Save::Current()->Player();
    ASSERT_EQ(hero.AvailableArmy().size(), 1u);
    const auto army = hero.GetEquippedArmy(0);
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->Creature, nullptr);
    EXPECT_EQ(army->Creature->className, "Peasant");
    EXPECT_EQ(army->Count, 7);
    EXPECT_EQ(Shown(screen->armyLabel), "Peasant × 7");
    // The disabled event is the mark that the followers have come; it is what keeps them from
    // joining a second time.
    EXPECT_FALSE(Save::Current()->WorldMap().IsEventEnabled("1_1", "JoinPeasant"));
    EXPECT_TRUE(Logged("map: 7 Peasant join the hero"));

    // They are stored, and do not join again when the map opens once more (after a lesson that cost some of them).
    Frames(2);
    // Looks at the save as it was written to slot 0, not at the current one in memory, which would
    // hold the peasants even if nothing had been stored.
    const auto stored = Save::PeekSaveAtSlot(0);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Player().AvailableArmy().size(), 1u);
    EXPECT_EQ(stored->Player().AvailableArmy()[0]->Count, 7);
    // The army is shared with the hero, so setting the count here changes the hero's own army.
    // Calling JoinFollowers() again then stands for another opening of the map: the 3 has to stay,
    // with no 7 added or put back.
    hero.GetEquippedArmy(0)->Count = 3;
    screen->JoinFollowers();
    EXPECT_EQ(MapStandInScreen::ArmyText(), "Peasant × 3");
}

// Replaces the creature of the scene's first join by a name the catalogue does not hold. Nothing
// is added to the army, and the event stays enabled, so the join is not used up by the failure.
TEST_F(MapStandInTest, AJoinOfAnUnknownCreatureIsLoggedAndWaits) {
    auto map = engine::Resources::LoadJson("scenes/b1_worldmap");
    ASSERT_NE(map, nullptr);
    Json scene = Json::parse(map->dump());
    for (Json& object : scene["objects"])
        if (object["name"] == "Screen") object["components"][0]["joins"][0]["creature"] = "Nobody";
    engine::Resources::Override("scenes/b1_worldmap", scene.dump());
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Logged("map: no creature \"Nobody\" can join the hero"));
    EXPECT_TRUE(Save::Current()->Player().AvailableArmy().empty());
    EXPECT_TRUE(Save::Current()->WorldMap().IsEventEnabled("1_1", "JoinPeasant"));
}

// Checks the scene's own data, not a replaced copy: the texts in both languages, and a node and an
// event for each mission, without which a result could not be recorded.
TEST_F(MapStandInTest, EveryMissionsTitleAndEveryJoiningCreatureIsThereInEveryLanguage) {
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Stops here on an empty list, because front() and back() below need at least one mission.
    ASSERT_FALSE(screen->missions.empty());
    EXPECT_EQ(screen->missions.front().scene, "mission_tutorial1");
    EXPECT_EQ(screen->missions.back().scene, "mission_forest");
    // The first and the last mission must have their scenes; those between them may lack one, as
    // the screen passes over such missions.
    EXPECT_TRUE(MapStandInScreen::IsMissionBuilt(screen->missions.front()));
    EXPECT_TRUE(MapStandInScreen::IsMissionBuilt(screen->missions.back()));
    for (const auto language : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        VoTech::Localization::SetCurrentLocale(language);
        for (const char* id : {"MapStandIn.Next", "MapStandIn.NoBattle", "MapStandIn.ToBattle"})
            EXPECT_TRUE(VoTech::Localization::TryGetMessage(id).has_value()) << id;
        for (const auto& mission : screen->missions) {
            EXPECT_TRUE(VoTech::Localization::TryGetMessage(mission.title).has_value()) << mission.title;
            EXPECT_FALSE(mission.node.empty()) << mission.scene;
            EXPECT_FALSE(mission.event.empty()) << mission.scene;
        }
    }
    for (const auto& join : screen->joins) {
        EXPECT_NE(Kestrava::GameData::CreatureMetadata::Find(join.creature), nullptr) << join.creature;
        EXPECT_GT(join.count, 0) << join.creature;
    }
}

// Offers a single mission whose scene does not exist. Its title does exist, so the label's text
// shows that the missing scene decides and not a missing message.
TEST_F(MapStandInTest, WithoutAnyMissionsSceneTheBattleButtonIsDisabledAndDoesNothing) {
    OfferMissions(Json::parse(R"([{"scene": "mission_unbuilt", "node": "nowhere", "title": "MapStandIn.Missions.Forest"}])"));
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isBattleAvailable());
    EXPECT_EQ(Shown(screen->missionLabel), "No battle is ready yet.");
    VoTech::VoSpriteButton* battle = screen->battleButton.get();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->state(), VoTech::VoButtonState::Disabled);
    TapButton(battle);
    // Gives a wrongly started load time to show itself; checked right after the tap, the scene
    // name would still be the map's.
    Frames(60);
    EXPECT_EQ(eng().activeScene().name(), "b1_worldmap");
    EXPECT_TRUE(eng().FindComponents<Kestrava::Loader>(true).empty());
}

// The button offers the first mission not yet won, passing over the ones whose scene is missing; once all are
// won, the last one stays on offer. A defeat does not count as won.
TEST_F(MapStandInTest, TheBattleButtonStartsTheNextMissionNotYetWonUnderItsNodeAndEvent) {
    // The missions name their scenes without the "b1_" that the scene files carry. Scenes are made
    // for a and c but not for b, which is therefore the one to be passed over.
    engine::Resources::Override("scenes/b1_mission_a", R"({"objects": [{"name": "Battle"}]})");
    engine::Resources::Override("scenes/b1_mission_c", R"({"objects": [{"name": "Battle"}]})");
    struct Case {
        std::vector<std::string> won;
        bool lostA;
        std::string scene, node, title;
    };
    // With a won, b is skipped for want of a scene and c is offered. With a and c won nothing is
    // left, so the last one, c, stays. With c alone won, the search still starts at the front and
    // finds a.
    const std::vector<Case> cases{
        {{}, false, "b1_mission_a", "a", "Next: Lesson 1, moving and striking"},
        {{}, true, "b1_mission_a", "a", "Next: Lesson 1, moving and striking"},
        {{"a"}, false, "b1_mission_c", "c", "Next: The battle in the forest"},
        {{"a", "c"}, false, "b1_mission_c", "c", "Next: The battle in the forest"},
        {{"c"}, false, "b1_mission_a", "a", "Next: Lesson 1, moving and striking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " after " + std::to_string(c.won.size()) + " won");
        // The cases share one save, so the world map is emptied for each. That also brings the
        // join event back, which is why JoinedBefore() has to follow and not precede it.
        Save::Current()->WorldMap().FromElementary(Json::object());
        JoinedBefore();
        for (const std::string& node : c.won) Won(node);
        if (c.lostA) Save::Current()->WorldMap().NotifyEvent("a", "Battle", Kestrava::GameData::WorldMap::DefeatNotification(10, 2));
        OfferMissions(Json::parse(R"([
            {"scene": "mission_a", "node": "a", "event": "Battle", "title": "MapStandIn.Missions.Tutorial1"},
            {"scene": "mission_b", "node": "b", "event": "Battle", "title": "MapStandIn.Missions.Tutorial2"},
            {"scene": "mission_c", "node": "c", "event": "Battle", "title": "MapStandIn.Missions.Forest"}])"));
        // A value no mission uses, so that the check on the node below can pass just when the
        // button has written it.
        Kestrava::BattleHandOver::missionNode = "elsewhere";
        MapStandInScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isBattleAvailable());
        EXPECT_EQ(Shown(screen->missionLabel), c.title);
        TapButton(screen->battleButton.get());
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == c.scene; }), 0);
        // The battle returns to the map and leaves its result under the mission's node and event.
        EXPECT_EQ(Kestrava::BattleHandOver::previousScene, "b1_worldmap");
        EXPECT_EQ(Kestrava::BattleHandOver::missionNode, c.node);
        EXPECT_EQ(Kestrava::BattleHandOver::missionEvent, "Battle");
        // These fields are static and would carry this case's mission into the next case or test.
        Kestrava::BattleHandOver::previousScene.clear();
        Kestrava::BattleHandOver::missionNode.clear();
        Kestrava::BattleHandOver::missionEvent.clear();
    }
}

// The followers may join here, as the army has no bearing on the way to the menu.
TEST_F(MapStandInTest, TheMenuButtonLeavesForTheMainMenu) {
    MapStandInScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    TapButton(screen->menuButton.get());
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
}

}  // namespace
