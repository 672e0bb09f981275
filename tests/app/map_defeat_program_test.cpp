// A battle really lost on the shipped map, twice, by scripted taps (tests/input/world-map-defeat.txt): a hero
// of seven peasants on the hardest difficulty, whose lessons are won, walks to the forest's camp, and its
// battle starts; he leaves it by the exit button in its first round, which loses it. Back on the map the
// defeat is counted, the battle's early end is the hint, and the hero steps back off the camp. The second
// time the peasants defend until the enemy has killed them all in the third round; the map offers the lower
// difficulty, which a tap takes, and goes straight to the battle's gold, which is none, so it says so. The
// run's story of the map and the battles is the committed one, and the save holds the lower difficulty, the
// two losses and the hero beside the camp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/mission_program.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class MapDefeatProgramTest : public apptest::ScratchTest {};

TEST_F(MapDefeatProgramTest, TwoBattlesLostOnTheMapAreCountedHintedThenOfferTheLowerDifficulty) {
    const fs::path data = scratch_ / "data";
    const Json before = apptest::MakeSave(scratch_, data, [](Json& record) {
        record["player"]["availableArmy"] = Json::array({{{"creature", "Peasant"}, {"count", 7}}});
        record["player"]["selectedArmy"] = Json::array({0});
        record["player"]["gold"] = 0;
        record["progress"]["difficulty"] = 2;
        record["progress"]["encounteredCreatures"] = Json::array({"Orc", "Wolf", "Bandit", "ArcherBandit", "Peasant"});
        Json& nodes = record["worldMap"]["nodes"];
        for (const char* lesson : {"tutorial1", "tutorial2", "tutorial3", "tutorial4"}) {
            nodes[lesson]["enabled"] = true;
            nodes[lesson]["events"]["Battle"]["enabled"] = false;
        }
        nodes["1_1"]["events"]["JoinPeasant"]["enabled"] = false;
        nodes["forest"]["enabled"] = true;
        // The record's objects keep their keys in order in a vector: `nodes` is not used after this.
        record["worldMap"]["heroNode"] = "tutorial3";
        record["worldMap"]["heroNodePrev"] = "tutorial2";
    });
    const auto run = apptest::RunProgram(
        {"--headless", "--assets", KESTRAVA_ASSETS_DIR, "--data-dir", data.string(), "--seed", "1", "--scene",
         "b1_worldmap", "--input", std::string(KESTRAVA_SOURCE_DIR) + "/tests/input/world-map-defeat.txt"},
        scratch_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const std::string story = apptest::CampaignStory(log);
    EXPECT_TRUE(apptest::SameStoryAsCommitted(story, "map_defeat.log", scratch_));

    // The map's answers in order: the first defeat's hint, then the offer taken and the gold that is not
    // there.
    const auto first = story.find("map: Battle was lost in round 1\nmap: Popups.RunTooSoon\n");
    const auto second =
        story.find("map: Battle was lost in round 3\nmap: the difficulty falls to 1\nmap: Popups.RunTooSoon\n");
    EXPECT_NE(first, std::string::npos) << story;
    EXPECT_NE(second, std::string::npos) << story;
    EXPECT_LT(first, second);
    EXPECT_NE(story.find("the player lost"), std::string::npos) << "the second battle was fought to its end";
    // The save: the lower difficulty taken, both losses counted, the hero back beside the camp, whose battle
    // is still to be won.
    std::string text;
    const Json after = apptest::DecryptSave(data / "0-Save.dat", text);
    ASSERT_TRUE(after.is_object()) << text;
    EXPECT_EQ(after["progress"]["difficulty"], 1);
    EXPECT_EQ(after["progress"]["consecutiveLosses"], 2);
    EXPECT_EQ(after["progress"].value("difficultyFallbackSkipped", 0), 0);
    EXPECT_EQ(after["player"]["gold"], 0);
    EXPECT_EQ(after["worldMap"]["heroNode"], "tutorial3");
    const Json battle = after["worldMap"]["nodes"]["forest"]["events"]["Battle"];
    EXPECT_FALSE(battle.contains("notifications")) << battle.dump();
    EXPECT_NE(battle.value("enabled", true), false) << battle.dump();
    EXPECT_EQ(after["player"]["availableArmy"], before["player"]["availableArmy"])
        << "the army comes back from both defeats as it went";
}

}  // namespace
