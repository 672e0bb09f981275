// Broken content under a played battle: each case breaks one shipped file with a small file of
// tests/battle/faults/ (a missing comma, a name or type that is a number, numbers out of their range),
// plays the forest battle headless from the hero's stored save to its end window and back to the map, and
// checks the clear log line, a battle that ended, and the stored save still holding the player's whole army
// and items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "battle/battle_hand_over.h"
#include "battle/result/battle_end_popup.h"
#include "model/catalogue/item.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleHandOver;
using Kestrava::BattlePlayer;
using Kestrava::BattleScene;
using Kestrava::GameData::Json;
using Kestrava::GameData::Save;

std::string Fault(const std::string& file) {
    std::ifstream in(std::filesystem::path(KESTRAVA_ASSETS_DIR) / ".." / "tests" / "battle" / "faults" / file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << file;
    return text.str();
}

struct Case {
    const char* what;
    const char* resource;    // the shipped file that breaks
    const char* fault;       // what it becomes
    const char* logged;      // the line that says so
    std::size_t heroStacks;  // the hero's stacks on the board
};

class ContentFaultsTest : public battletest::BattleTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleHandOver::previousScene() = "worldmap";
        BattleHandOver::missionNode() = "forest";
        BattleHandOver::missionEvent() = "ambush";
        BattleHandOver::checkpoint().clear();
    }
    void TearDown() override {
        BattleHandOver::previousScene().clear();
        BattleHandOver::missionNode().clear();
        BattleHandOver::missionEvent().clear();
        BattleTest::TearDown();
    }
    // The hero's stored save: 20 peasants in slot 0 and 10 archers in slot 2, the straw hat worn and the bow
    // owned; the record as the storage holds it.
    Json StoreHero() {
        auto& hero = Save::Current()->Player();
        hero.SetEquippedArmy(0, nullptr);
        EXPECT_TRUE(hero.AddCreatures(Kind("Peasant"), 20));
        EXPECT_TRUE(hero.AddCreatures(Kind("Archer"), 10));
        hero.SetEquippedArmy(2, hero.AvailableArmy()[1]);
        for (const char* name : {"HelmStrawHat", "WeaponBow"})
            hero.Items().push_back(std::make_shared<Kestrava::GameData::PlayerItem>(
                Kestrava::GameData::PlayerItem{Kestrava::GameData::Item::Find(name), false}));
        hero.SetEquippedItem(Kestrava::GameData::PlayerItemSlot::Helmet,
                             Kestrava::GameData::Item::Find("HelmStrawHat"));
        // The peasants who join a new hero on the map have joined already.
        Save::Current()->WorldMap().SetEventEnabled("1_1", "JoinPeasant", false);
        Save::Current()->Store();
        Frames(1);
        return Stored();
    }
    static Json Stored() {
        auto* manager = Kestrava::GameData::SaveManager::current();
        return manager->Load(
            Kestrava::GameData::SaveManager::MakeSlotName(Save::Id(), manager->currentSlot()))["player"];
    }
};

TEST_P(ContentFaultsTest, TheBattleEndsAndTheSaveKeepsTheArmyAndItems) {
    const Case& c = GetParam();
    const Json before = StoreHero();
    ASSERT_EQ(before["availableArmy"].size(), 2u);

    engine::Resources::Override(c.resource, Fault(c.fault));
    Kestrava::Testing::UnloadCatalogues();
    Save::Reload();
    ASSERT_TRUE(eng().LoadScene("b1_mission_forest"));
    ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_forest"; }), 0);
    BattleScene* battle = eng().FindComponent<BattleScene>();
    ASSERT_NE(battle, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->roster().armiesPlaced; }), 0);
    EXPECT_TRUE(Logged(c.logged)) << c.what;
    BattlePlayer& hero = *battle->roster().players[0].get();
    EXPECT_EQ(hero.totalArmy().size(), c.heroStacks) << c.what;
    for (const auto* stack : hero.totalArmy()) EXPECT_GT(stack->count, 0) << c.what;
    Frames(30);

    // The enemy falls; the end window comes, and OK goes back to the map.
    BattlePlayer& enemy = *battle->roster().players[1].get();
    for (auto* stack : enemy.totalArmy()) {
        stack->count = 0;
        stack->isDead = true;
    }
    battle->StartRoutine(battle->outcome().Win(&hero), "Win");
    Kestrava::BattleEndPopup* popup = battle->outcome().winPopup.get();
    ASSERT_NE(popup, nullptr) << c.what;
    ASSERT_GE(FramesUntil([&] { return popup->isAnimationDone(); }), 0) << c.what;
    popup->OnButtonOKTap(nullptr);
    ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0) << c.what;
    Frames(2);

    // Whatever the content lost, the stored save did not: every stack and item, as it was.
    const Json after = Stored();
    EXPECT_EQ(after["availableArmy"], before["availableArmy"]) << c.what;
    EXPECT_EQ(after["selectedArmy"], before["selectedArmy"]) << c.what;
    EXPECT_EQ(after["items"], before["items"]) << c.what;
    EXPECT_EQ(after["equippedItems"], before["equippedItems"]) << c.what;
    EXPECT_FALSE(Logged("unknown component type \"Item\"")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentFaultsTest,
    ::testing::Values(
        Case{"a missing comma in the peasant's file", "Creatures/Peasant", "peasant_missing_comma.json",
             "Hero record: the content lacks creature kind Peasant;", 1},
        Case{"the peasant's name is a number", "Creatures/Peasant", "peasant_name_number.json",
             "Creatures/Peasant: /name: expected the template's name, found 12; it is named after its file, Peasant",
             2},
        Case{"a missing comma in the straw hat's file", "Tome 1/Items/HelmStrawHat", "hat_missing_comma.json",
             "Hero record: the content lacks item HelmStrawHat, equipped item HelmStrawHat;", 2},
        Case{"archers of negative leadership, no walking speed and a huge damage factor", "Creatures/Archer",
             "archer_nonsense_numbers.json", "/leadership: -148 is outside 0 to 100000", 2},
        Case{"a component type and a class name that are numbers", "Creatures/Archer", "archer_mistyped_values.json",
             "/className: expected a text, found 5", 2}),
    [](const ::testing::TestParamInfo<Case>& param) { return "Case" + std::to_string(param.index); });

class MissionFaultsTest : public battletest::BattleTest {};

TEST_F(MissionFaultsTest, StacksOfNoCreaturesAndSlotsTheHeroCannotLeadMakeNoStack) {
    // The enemy's first stacks hold 0 and -5 creatures, the next one far too many.
    nlohmann::json mission = ForestMission();
    std::vector<std::string> names;
    for (auto& side : MissionRoot(mission)["children"]) {
        if (side["name"] != "Enemy") continue;
        ASSERT_GE(side["children"].size(), 3u);
        const std::int32_t counts[] = {0, -5, 2'000'000'000};
        for (int i = 0; i < 3; ++i) {
            for (auto& c : side["children"][i]["components"])
                if (c["type"] == "CreatureStackBuilder") c["count"] = counts[i];
            names.push_back(side["children"][i]["name"]);
        }
    }
    engine::Resources::Override("scenes/b1_mission_counts", mission.dump());
    // A damaged save's leadership bonus leaves the hero none to lead.
    Equip(0, "Peasant", 20);
    Save::Current()->Player().AttributeBonuses().Set(Kestrava::GameData::PlayerAttribute::Leadership, -1'000'000);
    BattleScene* battle = LoadMission("b1_mission_counts");
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->roster().players[0]->totalArmy().empty());
    EXPECT_TRUE(Logged("creatures of Peasant can be led; the slot stays empty"));
    EXPECT_EQ(Save::Current()->Player().GetEquippedArmy(0)->Count, 20) << "the army itself is kept";
    EXPECT_TRUE(Logged("stack builder " + names[0] + ": a stack of 0 creatures is none; it is left out"));
    EXPECT_TRUE(Logged("stack builder " + names[1] + ": a stack of -5 creatures is none; it is left out"));
    EXPECT_TRUE(Logged("stack builder " + names[2] + ": a stack of 2000000000 creatures is cut to 1000000"));
    for (const auto* stack : battle->roster().players[1]->totalArmy()) {
        EXPECT_GT(stack->count, 0);
        EXPECT_LE(stack->count, 1'000'000);
    }
    Frames(60);
}

TEST_F(MissionFaultsTest, AMissionWithNothingToFightOnIsLeftWithoutAResult) {
    struct Fault {
        const char* what;
        std::function<void(nlohmann::json& mission)> change;
        const char* logged;
    };
    const std::vector<Fault> faults{
        {"a board of 100000 rows",
         [](nlohmann::json& m) {
             for (auto& root : m["objects"])
                 if (root["name"] == "Board") root["components"][0]["rows"] = 100000;
         },
         "/rows: 100000 is outside 0 to 64"},
        {"no board",
         [](nlohmann::json& m) {
             for (auto& c : MissionRoot(m)["components"])
                 if (c["type"] == "BattleSceneBuilder") c.erase("field");
         },
         "battle: the scene has no board, so no army is placed"},
        {"the battle template is the mission itself",
         [](nlohmann::json& m) {
             for (auto& c : MissionRoot(m)["components"])
                 if (c["type"] == "BattleSceneBuilder") c["battleSceneTemplate"] = "scenes/b1_mission_fault";
         },
         "has no battle scene object with a BattleScene; the mission is left"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        logged.clear();
        nlohmann::json mission = ForestMission();
        fault.change(mission);
        engine::Resources::Override("scenes/b1_mission_fault", mission.dump());
        BattleHandOver::previousScene() = "mainmenu";
        BattleHandOver::missionNode() = "forest";
        BattleHandOver::missionEvent() = "ambush";
        ASSERT_TRUE(eng().LoadScene("b1_mission_fault"));
        ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_fault"; }), 0);
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mainmenu"; }), 0);
        EXPECT_TRUE(Logged(fault.logged));
        EXPECT_EQ(Save::Current()->WorldMap().FindEvent("forest", "ambush"), nullptr) << "no defeat is recorded";
    }
    BattleHandOver::previousScene().clear();
    BattleHandOver::missionNode().clear();
    BattleHandOver::missionEvent().clear();
}

}  // namespace
