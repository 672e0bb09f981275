// The forest battle played to its end by scripted taps, as a player would: from the map screen's battle
// button into the forest mission, the hero's archers shooting the enemy's stacks one after another, the
// end-of-battle window, its OK back to the map screen, and the slot's save holding the victory for the
// map's forest battle and the hero's new experience. The battle's log is the committed one.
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
    // has met the forest's enemies before and has won the lessons, so that the map offers the forest battle
    // next (and no peasants are left to join); the record as written.
    Json HeroWithArchers(const fs::path& data) {
        return apptest::MakeSave(scratch_, data, [](Json& record) {
            Json army = Json::array();
            for (int i = 0; i < 4; ++i) army.push_back({{"creature", "Archer"}, {"count", 200}});
            record["player"]["availableArmy"] = army;
            record["player"]["selectedArmy"] = Json::array({0, 1, 2, 3});
            record["player"]["level"] = 11;
            record["progress"]["difficulty"] = 1;
            record["progress"]["encounteredCreatures"] = Json::array({"Orc", "Wolf", "Bandit", "ArcherBandit"});
            for (const char* lesson : {"tutorial1", "tutorial2", "tutorial3", "tutorial4"})
                record["worldMap"]["nodes"][lesson]["events"]["Battle"]["notifications"] = Json::array({{{"win", true}}});
            record["worldMap"]["nodes"]["1_1"]["events"]["JoinPeasant"]["enabled"] = false;
        });
    }
    // Plays `script` from the map screen with the hero of HeroWithArchers and checks what every way of playing
    // the forest battle must give: the battle's story as committed in `expectedLog`, the trip to the battle
    // and back through the end-of-battle window's OK, and the save holding the victory and its experience.
    void PlayTheForestBattleToItsEnd(const std::string& script, const std::string& expectedLog) {
        const fs::path data = scratch_ / "data";
        const Json before = HeroWithArchers(data);
        const auto run = apptest::RunProgram({"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(),
                                              "--seed", "1", "--scene", "b1_worldmap", "--frames", "9000", "--input",
                                              std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/" + script},
                                             scratch_);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string log = run.out + run.err;

        const std::string story = apptest::BattleStory(log);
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

        // The save: the victory left for the map's forest battle, and the experience it paid.
        std::string text;
        const Json after = apptest::DecryptSave(data / "0-Save.dat", text);
        ASSERT_TRUE(after.is_object()) << text;
        const Json notifications = after["worldMap"]["nodes"]["forest"]["events"]["Battle"]["notifications"];
        ASSERT_TRUE(notifications.is_array()) << after["worldMap"].dump();
        ASSERT_EQ(notifications.size(), 1u) << notifications.dump();
        EXPECT_EQ(notifications[0]["win"], true);
        EXPECT_GT(after["player"]["xp"].get<int>(), before["player"]["xp"].get<int>());
    }
};

TEST_F(ForestBattleProgramTest, ScriptedTapsPlayTheForestBattleToItsEndAndTheSaveKeepsTheVictory) {
    PlayTheForestBattleToItsEnd("forest-battle.txt", "forest_battle.log");
}

// The same battle played with a game controller alone, without a single tap: Act on the map screen's hovered
// battle button starts it, the stick walks the cursor over the field to an enemy's stack and Act shoots it,
// and Act on the end-of-battle window's OK takes it back to the map screen.
TEST_F(ForestBattleProgramTest, AScriptedPadAlonePlaysTheForestBattleToItsEndAndTheSaveKeepsTheVictory) {
    PlayTheForestBattleToItsEnd("forest-battle-pad.txt", "forest_battle_pad.log");
}

}  // namespace
