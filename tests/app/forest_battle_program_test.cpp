// The forest battle played to its end by scripted taps, as a player would: from the map, where the hero walks
// to the forest's camp and its battle event starts the forest mission, the hero's archers shooting the enemy's
// stacks one after another, the end-of-battle window, its OK back to the map, where the victory is settled:
// the forest's battle closes and the two roads beyond it open, and the slot's save holds the hero's new
// experience. The story of the run is the committed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class ForestBattleProgramTest : public apptest::ScratchTest {
protected:
    // A data folder whose first slot holds a hero of the top level with four large stacks of archers, who
    // has met the forest's enemies before and has won the lessons, so that the forest's camp is open (and no
    // peasants are left to join); the record as written. With `atTheCamps` the map has settled the lessons and
    // the hero stands at the third lesson's camp beside the forest; else the save is one the map's stand-in
    // left, the shooting lesson's victory still waiting for the map under its camp and the hero at the start.
    Json HeroWithArchers(const fs::path& data, bool atTheCamps) {
        return apptest::MakeSave(scratch_, data, [atTheCamps](Json& record) {
            Json army = Json::array();
            for (int i = 0; i < 4; ++i) army.push_back({{"creature", "Archer"}, {"count", 200}});
            record["player"]["availableArmy"] = army;
            record["player"]["selectedArmy"] = Json::array({0, 1, 2, 3});
            record["player"]["level"] = 11;
            record["progress"]["difficulty"] = 1;
            record["progress"]["encounteredCreatures"] = Json::array({"Orc", "Wolf", "Bandit", "ArcherBandit"});
            Json& nodes = record["worldMap"]["nodes"];
            // The first lesson is the first wolves' battle at the farm ("2"), the others are at their camps; the
            // lessons that open the story's next places (the first, third and fourth) are settled.
            for (const char* lesson : {"2", "tutorial2", "tutorial3", "tutorial4"}) {
                nodes[lesson]["enabled"] = true;
                if (!atTheCamps && std::string(lesson) == "tutorial2")
                    nodes[lesson]["events"]["Battle"]["notifications"] = Json::array({{{"win", true}}});
                else nodes[lesson]["events"]["Battle"]["enabled"] = false;
            }
            nodes["start"]["events"]["Intro"]["enabled"] = false;
            nodes["1_1"]["events"]["JoinPeasant"]["enabled"] = false;
            // The side story that leads there is behind him too.
            nodes["forest"]["enabled"] = true;
            if (!atTheCamps) return;
            // The record's objects keep their keys in order in a vector: `nodes` is not used after this.
            record["worldMap"]["heroNode"] = "tutorial3";
            record["worldMap"]["heroNodePrev"] = "tutorial2";
        });
    }
    // Plays `script` from the map screen with the hero of HeroWithArchers and checks what every way of playing
    // the forest battle must give: the battle's story as committed in `expectedLog`, the trip to the battle
    // and back through the end-of-battle window's OK, and the save holding the victory and its experience.
    void PlayTheForestBattleToItsEnd(const std::string& script, const std::string& expectedLog, bool atTheCamps) {
        const fs::path data = scratch_ / "data";
        const Json before = HeroWithArchers(data, atTheCamps);
        const auto run = apptest::RunProgram(
            {"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1", "--scene",
             "b1_worldmap", "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + script},
            scratch_);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string log = run.out + run.err;

        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        const std::string story = apptest::CampaignStory(log);
        EXPECT_TRUE(apptest::SameStoryAsCommitted(story, expectedLog, scratch_));
        // To the battle and back.
        const auto mission = story.find("scene loaded: b1_mission_forest");
        const auto won = story.find("battle: over in round");
        const auto back = story.rfind("scene loaded: b1_worldmap");
        ASSERT_NE(mission, std::string::npos) << story;
        ASSERT_NE(won, std::string::npos) << story;
        ASSERT_NE(back, std::string::npos) << story;
        EXPECT_LT(mission, won);
        EXPECT_LT(won, back);
        EXPECT_NE(story.find("the player won"), std::string::npos) << story;
        // The end-of-battle window stood until its OK was pressed, and the OK took the battle back.
        EXPECT_EQ(log.find("has no end-of-battle window"), std::string::npos) << log;
        EXPECT_NE(story.find("battle: returning to b1_worldmap"), std::string::npos) << story;

        EXPECT_NE(story.find("map: Battle was won", won), std::string::npos) << "the map settles the victory";

        // The save: the victory settled on the map (the forest's battle closed, the roads beyond it open), and
        // the experience it paid.
        std::string text;
        const Json after = apptest::DecryptSave(data / "0-Save.dat", text);
        ASSERT_TRUE(after.is_object()) << text;
        const Json nodes = after["worldMap"]["nodes"];
        EXPECT_FALSE(nodes["forest"]["events"]["Battle"].contains("notifications")) << nodes.dump();
        EXPECT_EQ(nodes["forest"]["events"]["Battle"]["enabled"], false) << nodes.dump();
        EXPECT_EQ(nodes["6_4"]["enabled"], true) << nodes.dump();
        EXPECT_EQ(nodes["6_5"]["enabled"], true) << nodes.dump();
        for (const char* lesson : {"2", "tutorial2", "tutorial3", "tutorial4"})
            EXPECT_EQ(nodes[lesson]["events"]["Battle"]["enabled"], false) << lesson << " " << nodes.dump();
        EXPECT_EQ(after["worldMap"]["heroNode"], "forest");
        EXPECT_GT(after["player"]["xp"].get<int>(), before["player"]["xp"].get<int>());
    }
};

// From a save the map's stand-in left: the map hands the four lessons' victories to their camps, which open
// the way to the forest; a tap on the forest's camp walks the hero there through the lessons' camps.
TEST_F(ForestBattleProgramTest, ScriptedTapsPlayTheForestBattleToItsEndAndTheMapSettlesTheVictory) {
    PlayTheForestBattleToItsEnd("map-forest-battle.txt", "map_forest_battle.log", false);
}

// The same battle played with a game controller alone, without a single tap: the stick pushed towards the
// forest walks the hero there from the camp beside it, the stick walks the cursor over the field to an enemy's
// stack and Act shoots it, and Act on the end-of-battle window's OK takes it back to the map.
TEST_F(ForestBattleProgramTest, AScriptedPadAlonePlaysTheForestBattleToItsEndAndTheMapSettlesTheVictory) {
    PlayTheForestBattleToItsEnd("map-forest-battle-pad.txt", "map_forest_battle_pad.log", true);
}

}  // namespace
