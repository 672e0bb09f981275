// Progress, story variables and the world-map state: their JSON forms, defaults and the battle results.
#include <gtest/gtest.h>

#include "model/data/progress.h"
#include "model/data/variables.h"
#include "model/data/world_map_record.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using namespace Kestrava::GameData;

// Checks how the progress record, the set of names, the story variables and the world-map state
// turn into JSON and back. A test either fills a record through its setters and inspects what
// ToElementary writes, or feeds hand-made JSON to FromElementary and looks at what the getters
// then answer. Order counts in several comparisons, so Keys hands back the names as the object
// iterates them. Tests that look for log lines run on a fixture derived from EngineTest.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(ProgressTest, WritesItsKeysInOrderAndLeavesEmptyValuesOut) {
    Progress p;
    p.SetDifficulty(2);
    // These keys are written even at their defaults. SetDifficulty alone stores no lowest
    // difficulty, so minDifficulty is missing here.
    const std::vector<std::string> base{
        "disableTutorial", "consecutiveLosses", "difficulty",    "difficultyFallbackSkipped", "chestsPicked",
        "speedUsed",       "armorUsed",         "unitsInspired", "fireArrowDamageDealt"};
    EXPECT_EQ(Keys(p.ToElementary()), base);

    // InitializeDifficulty also stores the lowest difficulty, which adds minDifficulty after the
    // base keys and ahead of the two lists.
    p.InitializeDifficulty(1);
    p.encounteredCreatures.Add("Wolf");
    p.encounteredCreatures.Add("  ");  // blank names are never written
    p.completedTutorials.Add("Mission1");
    std::vector<std::string> full = base;
    full.insert(full.end(), {"minDifficulty", "encounteredCreatures", "completedTutorials"});
    const Json written = p.ToElementary();
    EXPECT_EQ(Keys(written), full);
    EXPECT_EQ(written["encounteredCreatures"], Json::parse(R"(["Wolf"])"));
}

TEST(ProgressTest, RoundTripGivesTheSameRecord) {
    Progress p;
    p.InitializeDifficulty(2);
    // Lowers the current difficulty and leaves the lowest at 2, so a reader that mixed up the two
    // would fail below.
    p.SetDifficulty(0);
    p.disableTutorial = true;
    p.consecutiveLosses = 2;
    p.difficultyFallbackSkipped = 1;
    p.chestsPicked = 3;
    p.speedUsed = 4;
    p.armorUsed = 5;
    p.unitsInspired = 6;
    p.fireArrowDamageDealt = 700;
    p.encounteredCreatures.Add("Wolf");
    p.encounteredCreatures.Add("Bandit");
    p.completedTutorials.Add("items");

    Progress back;
    back.FromElementary(p.ToElementary());
    // A field that the writer left out would be missing on both sides and still compare equal, so
    // some values are also checked through the getters.
    EXPECT_EQ(back.ToElementary(), p.ToElementary());
    EXPECT_EQ(back.difficulty(), 0);
    EXPECT_EQ(back.minDifficulty(), 2);
    EXPECT_TRUE(back.encounteredCreatures.Contains("Bandit"));
    EXPECT_EQ(back.fireArrowDamageDealt, 700);
}

TEST(ProgressTest, MissingKeysReadAsDefaultsAndTheDifficultyAsNormal) {
    // No data, an empty object, and known keys holding the wrong type: a text for the difficulty
    // and an array for a counter read as if the keys were missing.
    for (const Json& data : {Json(), Json::object(), Json::parse(R"({"difficulty": "hard", "chestsPicked": [1]})")}) {
        Progress p;
        // Filled beforehand to show that reading resets what the record held instead of merging
        // into it.
        p.chestsPicked = 9;
        p.encounteredCreatures.Add("Orc");
        p.FromElementary(data);
        EXPECT_EQ(p.difficulty(), 1) << data.dump();
        EXPECT_FALSE(p.hasMinDifficulty());
        // With nothing stored the getter still answers 1, so hasMinDifficulty is needed to tell
        // that from a stored 1.
        EXPECT_EQ(p.minDifficulty(), 1);
        EXPECT_EQ(p.chestsPicked, 0);
        EXPECT_TRUE(p.encounteredCreatures.empty());
        EXPECT_FALSE(p.disableTutorial);
    }
}

TEST(ProgressTest, DifficultiesAreClamped) {
    Progress p;
    // Difficulties run from 0 to 2, so 7 is held at 2 and -3 at 0.
    p.FromElementary(Json::parse(R"({"difficulty": 7, "minDifficulty": -3})"));
    EXPECT_EQ(p.difficulty(), 2);
    EXPECT_EQ(p.minDifficulty(), 0);
    // Read into the same object: the null drops the lowest difficulty stored just before. Of the
    // three tutorials the blank one is skipped and the repeated one counts once, which leaves 1.
    p.FromElementary(
        Json::parse(R"({"difficulty": 1, "minDifficulty": null, "completedTutorials": ["", "shop", "shop"]})"));
    EXPECT_FALSE(p.hasMinDifficulty());
    EXPECT_EQ(p.completedTutorials.size(), 1u);
    p.SetDifficulty(-1);
    EXPECT_EQ(p.difficulty(), 0);
}

TEST(ProgressTest, LowestDifficultyCountsOnlyWhatWasWonBelowIt) {
    Progress p;
    EXPECT_TRUE(p.UpdateMinDifficulty());  // none stored: the current one becomes the lowest
    // A lowest difficulty is already stored by the line above, yet it is 2 after this call.
    p.InitializeDifficulty(2);
    EXPECT_EQ(p.minDifficulty(), 2);
    p.SetDifficulty(1);
    EXPECT_TRUE(p.UpdateMinDifficulty());
    EXPECT_EQ(p.minDifficulty(), 1);
    // Going back up to 2 must not raise the lowest: the update reports no change and 1 stays.
    p.SetDifficulty(2);
    EXPECT_FALSE(p.UpdateMinDifficulty());
    EXPECT_EQ(p.minDifficulty(), 1);
}

class ProgressLimitsTest : public enginetest::EngineTest {};

TEST_F(ProgressLimitsTest, AListPastItsLimitIsReadUpToItAndCountersBelowZeroReadAsNone) {
    Json names = Json::array();
    // With the limit at 10000 this makes 10005 entries: Kind0 to Kind10001, then Kind0, Kind1 and
    // Kind2 again. The first 10000 are all different, so the set fills exactly to the limit and
    // ends with Kind9999.
    for (std::size_t i = 0; i < Progress::MaxNames + 5; ++i)
        names.push_back("Kind" + std::to_string(i % (Progress::MaxNames + 2)));
    Json record = Json::object();
    record["encounteredCreatures"] = names;
    record["chestsPicked"] = -4;
    record["consecutiveLosses"] = -2147483648;
    Progress p;
    p.FromElementary(record);
    EXPECT_EQ(p.encounteredCreatures.size(), Progress::MaxNames);
    EXPECT_TRUE(p.encounteredCreatures.Contains("Kind9999"));
    EXPECT_FALSE(p.encounteredCreatures.Contains("Kind10000"));
    // The logged count is the raw length of the list, repeats included.
    EXPECT_TRUE(Logged("Progress record: encounteredCreatures holds 10005 names; the first 10000 are read"));
    EXPECT_EQ(p.chestsPicked, 0);
    EXPECT_EQ(p.consecutiveLosses, 0);
}

TEST(NameSetTest, KeepsTheOrderOfAdditionAndAnswersLookUps) {
    NameSet names;
    EXPECT_TRUE(names.Add("Wolf"));
    EXPECT_TRUE(names.Add("Archer"));
    // A repeat is refused and leaves the first Wolf in its place.
    EXPECT_FALSE(names.Add("Wolf"));
    EXPECT_TRUE(names.Add("Bandit"));
    // The name leaves the middle of the order and the look-up together; if the look-up kept it,
    // the later Add would be refused.
    EXPECT_TRUE(names.Remove("Archer"));
    EXPECT_FALSE(names.Remove("Archer"));
    EXPECT_FALSE(names.Contains("Archer"));
    EXPECT_TRUE(names.Add("Archer"));  // back, now last
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Wolf", "Bandit", "Archer"}));
    NameSet same;
    for (const char* n : {"Wolf", "Bandit", "Archer"}) same.Add(n);
    // The second set never had a removal, so equality depends on the names and their order, not on
    // how they got there.
    EXPECT_EQ(names, same);
    // Clear has to empty the look-up as well, or adding Wolf again would return false.
    names.Clear();
    EXPECT_FALSE(names.Contains("Wolf"));
    EXPECT_TRUE(names.Add("Wolf"));
}

TEST(VariablesTest, NothingReadBecomesAnEmptyObjectWrittenBackAsSuch) {
    Variables v;
    // Before anything is read or set the variables write null; reading null turns that into an
    // empty object.
    EXPECT_TRUE(v.ToElementary().is_null());
    v.FromElementary(Json());
    EXPECT_EQ(v.ToElementary(), Json::object());
    // An array is not a usable set of variables and is replaced by an empty object.
    v.FromElementary(Json::parse("[1, 2]"));
    EXPECT_EQ(v.ToElementary(), Json::object());
    v.SetFlag("ArcherSpecialEnabled", true);
    // Data() gives direct access to the object SetFlag writes to, so both entries end up in the
    // same JSON.
    v.Data()["shopVisits"] = 3;
    Variables back;
    back.FromElementary(v.ToElementary());
    EXPECT_TRUE(back.GetFlag("ArcherSpecialEnabled"));
    EXPECT_FALSE(back.GetFlag("ScoutSpecialEnabled"));
    EXPECT_EQ(back.ToElementary().dump(), R"({"ArcherSpecialEnabled":true,"shopVisits":3})");
}

class WorldMapTest : public enginetest::EngineTest {};

TEST_F(WorldMapTest, BattleResultsQueueUpUnderTheirEventInCallOrder) {
    WorldMap map;
    EXPECT_TRUE(map.ToElementary().is_null());
    map.FromElementary(Json());
    EXPECT_EQ(map.ToElementary(), Json::object());

    // The node, its events and the notifications list are created on the way to the first result;
    // the second is appended to the same list.
    EXPECT_TRUE(map.NotifyEvent("forest", "ambush", WorldMap::DefeatNotification(40, 3)));
    EXPECT_TRUE(map.NotifyEvent("forest", "ambush", WorldMap::VictoryNotification()));
    EXPECT_EQ(
        map.ToElementary().dump(),
        R"({"nodes":{"forest":{"events":{"ambush":{"notifications":[{"win":false,"gold":40,"round":3},{"win":true}]}}}}})");

    map.SetEnabled("forest", false);
    map.SetScriptEnabled("forest", "intro", true);
    map.SetEnabled("", true);  // ignored
    // A reference into the map's own JSON, so it must not be held across later changes to the map.
    const Json& forest = map.data()["nodes"]["forest"];
    EXPECT_EQ(forest["enabled"], false);
    EXPECT_EQ(forest["scripts"]["intro"]["enabled"], true);
    // The call with an empty name added no node.
    EXPECT_EQ(map.data()["nodes"].size(), 1u);
}

TEST_F(WorldMapTest, AnEventIsEnabledUntilItIsSwitchedOff) {
    WorldMap map;
    EXPECT_TRUE(map.IsEventEnabled("1_1", "JoinPeasant"));
    // Asking whether the event is enabled did not create an entry for it.
    EXPECT_EQ(map.FindEvent("1_1", "JoinPeasant"), nullptr);
    map.SetEventEnabled("1_1", "JoinPeasant", false);
    map.SetEventEnabled("", "JoinPeasant", false);  // ignored
    map.SetEventEnabled("1_1", "", false);          // ignored
    EXPECT_FALSE(map.IsEventEnabled("1_1", "JoinPeasant"));
    EXPECT_TRUE(map.IsEventEnabled("1_1", "Battle"));
    EXPECT_EQ(map.ToElementary().dump(), R"({"nodes":{"1_1":{"events":{"JoinPeasant":{"enabled":false}}}}})");
    ASSERT_NE(map.FindEvent("1_1", "JoinPeasant"), nullptr);
    EXPECT_EQ(*map.FindEvent("1_1", "JoinPeasant"), Json::parse(R"({"enabled": false})"));
    map.SetEventEnabled("1_1", "JoinPeasant", true);
    EXPECT_TRUE(map.IsEventEnabled("1_1", "JoinPeasant"));

    // A record of another shape reads as holding no such event.
    map.FromElementary(Json::parse(R"({"nodes": {"village": {"events": {"fight": "broken"}}, "town": []}})"));
    // In village the event is a text instead of an object; in town the node itself is an array.
    // Both read as no event, and so as enabled.
    EXPECT_EQ(map.FindEvent("village", "fight"), nullptr);
    EXPECT_EQ(map.FindEvent("town", "fight"), nullptr);
    EXPECT_TRUE(map.IsEventEnabled("village", "fight"));
}

TEST_F(WorldMapTest, EmptyNamesAreLoggedAndNothingIsStoredUnderThem) {
    WorldMap map;
    // Both names are checked before giving up, so this one call logs two lines.
    EXPECT_FALSE(map.NotifyEvent("", "", WorldMap::VictoryNotification()));
    EXPECT_TRUE(Logged("Finish battle: node is empty"));
    EXPECT_TRUE(Logged("Finish battle: node event is empty"));
    EXPECT_FALSE(map.NotifyEvent("forest", "", WorldMap::VictoryNotification()));
    EXPECT_FALSE(map.NotifyEvent("", "ambush", WorldMap::VictoryNotification()));
    // The refused calls did not even create the nodes object.
    EXPECT_TRUE(map.ToElementary().is_null());
}

TEST_F(WorldMapTest, AWrongShapedRecordIsLeftAlone) {
    WorldMap map;

    // The events entry is a text, so no list can be stored below it. The call fails, logs, and
    // keeps the text instead of replacing it.
    map.FromElementary(Json::parse(R"({"nodes": {"village": {"events": "broken"}}})"));
    EXPECT_FALSE(map.NotifyEvent("village", "fight", WorldMap::VictoryNotification()));
    EXPECT_EQ(map.data()["nodes"]["village"]["events"], "broken");
    EXPECT_TRUE(Logged("World map state: cannot store a battle result"));
}

}  // namespace
