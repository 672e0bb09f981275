// The dungeon's rules and table: the draws of an enemy set from a seeded source (never the last won set while
// there is another, the one set always, a last index out of range ignored), the level row that follows the
// hero's level, the empty and cleaned dungeon and its icon, and the table's refusal of level rows without sets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "campaign/events/dungeon_rules.h"
#include "campaign/events/dungeon_table.h"
#include "engine/core/random.h"
#include "tests/engine/platform/platform_fixture.h"

namespace campaigntest {
namespace {

namespace D = Kestrava::DungeonRules;
using Kestrava::GameData::DungeonInfo;
using Kestrava::GameData::DungeonLevelInfo;

// How often each set came up in 3000 draws from a seeded source.
std::map<int, int> Draws(int sets, int last) {
    // Each call starts from the same seed and the source is replaced only for this scope, so the
    // counts are the same on every run.
    engine::ScopedRandomSource seeded(std::make_unique<engine::TwisterRandom>(20261227u));
    std::map<int, int> seen;
    // A set that is never drawn gets no key, so the map's size is the number of different sets
    // seen.
    for (int i = 0; i < 3000; ++i) ++seen[D::DrawSet(sets, last)];
    return seen;
}

TEST(DungeonRulesTest, TheLastWonSetIsNeverDrawnAgainWhileThereIsAnother) {
    const std::map<int, int> seen = Draws(3, 1);
    // Has to stop the test on failure, because at() below throws for a missing key.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.count(1), 0u);
    // Half of 3000 draws is 1500, and 150 is more than five standard deviations (about 27 each).
    // Replacing a forbidden 1 with its neighbour would give roughly 1000 and 2000 and fail.
    EXPECT_NEAR(seen.at(0), 1500, 150) << "the others about equally";
    EXPECT_NEAR(seen.at(2), 1500, 150);
    EXPECT_EQ(Draws(2, 0), (std::map<int, int>{{1, 3000}}));
}

// Excluding the last set must never leave nothing to draw: with one set, index 0 comes up even
// when it was the last won. An index of 5 or -1 among three sets matches none of them and excludes
// none.
TEST(DungeonRulesTest, OneSetIsAlwaysDrawnAndALastIndexOutOfRangeIsIgnored) {
    EXPECT_EQ(Draws(1, 0), (std::map<int, int>{{0, 3000}}));
    EXPECT_EQ(Draws(1, 5), (std::map<int, int>{{0, 3000}}));
    const std::map<int, int> seen = Draws(3, 5);
    EXPECT_EQ(seen.size(), 3u) << "all three are possible";
    EXPECT_EQ(Draws(3, -1).size(), 3u);
    EXPECT_EQ(D::DrawSet(0, -1), -1) << "no set, no draw";
}

// The row is the hero's level minus BaseLevel, held within the rows: level 4 gives 4 - 3 = 1,
// level 1 gives -2 and so row 0, level 40 gives 37 and so the last row.
TEST(DungeonRulesTest, TheLevelRowFollowsTheHerosLevelWithinTheRows) {
    DungeonInfo dungeon;
    dungeon.BaseLevel = 3;
    dungeon.Levels.resize(3);
    struct Case {
        int heroLevel;
        int row;
    };
    // Addresses are compared: the result points into the dungeon's own Levels, so it is valid only
    // as long as that vector is not changed.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{5, 2}, Case{40, 2}})
        EXPECT_EQ(D::LevelFor(dungeon, c.heroLevel), &dungeon.Levels[static_cast<std::size_t>(c.row)]) << c.heroLevel;
    EXPECT_EQ(D::LevelFor(DungeonInfo{}, 4), nullptr);
}

// The two rules are independent. Waiting matters only for a once-per-battle dungeon, and the entry
// count only where a limit is set, with the limit itself already counting as cleaned. The icon is
// hidden as soon as one of them applies.
TEST(DungeonRulesTest, AnEmptyOrCleanedDungeonHidesItsIcon) {
    DungeonInfo once;
    once.OncePerBattle = true;
    DungeonInfo limited;
    limited.EnterLimit = 3;
    const DungeonInfo open;
    EXPECT_TRUE(D::IsEmpty(once, true));
    EXPECT_FALSE(D::IsEmpty(once, false));
    EXPECT_FALSE(D::IsEmpty(limited, true)) << "only once-per-battle dungeons wait";
    EXPECT_FALSE(D::IsCleaned(limited, 2));
    EXPECT_TRUE(D::IsCleaned(limited, 3));
    EXPECT_FALSE(D::IsCleaned(open, 1000)) << "no limit";
    EXPECT_FALSE(D::IconFollowsRules(open));
    EXPECT_TRUE(D::IconFollowsRules(once));
    EXPECT_EQ(D::IconOpacity(once, true, 0), 0);
    EXPECT_EQ(D::IconOpacity(once, false, 0), 1);
    EXPECT_EQ(D::IconOpacity(limited, false, 2), 1);
    EXPECT_EQ(D::IconOpacity(limited, false, 3), 0);
}

TEST(DungeonTableTest, ALevelRowWithoutAnEnemySetIsRefusedAndTheDungeonKeepsItsPlace) {
    platformtest::LogCapture log;
    // Of the first dungeon's five rows, the first and last survive. The fourth loses its sets one
    // by one: an empty list, a string in place of a list, and a list without any kind name; with
    // none left, the row is refused like the two before it.
    const auto rows = Kestrava::DungeonTable::Read(nlohmann::json::parse(R"({"dungeons": [
        {"BaseLevel": 2, "OncePerBattle": true, "EnterLimit": 3, "Levels": [
            {"Units": [["Wolf", "Wolf"], ["Bandit"]], "MinLeadership": 40, "MaxLeadership": 60},
            {"Units": [], "MinLeadership": 80, "MaxLeadership": 90},
            {"MinLeadership": 80},
            {"Units": [[], "Wolf", [3]], "MinLeadership": 80, "MaxLeadership": 90},
            {"Units": [["Shade"]], "MinLeadership": 100, "MaxLeadership": 120}]},
        {"Levels": [{"Units": []}]},
        "not a dungeon"]})"),
                                                   "test");
    // Even the entry that is not an object keeps an empty place, since dropping it would shift the
    // index of any dungeon after it.
    ASSERT_EQ(rows.size(), 3u) << "dungeons are named by index";
    const DungeonInfo& first = rows[0];
    EXPECT_EQ(first.BaseLevel, 2);
    EXPECT_TRUE(first.OncePerBattle);
    EXPECT_EQ(first.EnterLimit, 3);
    ASSERT_EQ(first.Levels.size(), 2u);
    EXPECT_EQ(first.Levels[0].Units, (std::vector<std::vector<std::string>>{{"Wolf", "Wolf"}, {"Bandit"}}));
    EXPECT_EQ(first.Levels[0].MinLeadership, 40);
    EXPECT_EQ(first.Levels[0].MaxLeadership, 60);
    // Rows close up after a refusal, so this was Levels[4] in the source; the log messages below
    // use the source's numbering.
    EXPECT_EQ(first.Levels[1].Units, (std::vector<std::vector<std::string>>{{"Shade"}}));
    EXPECT_TRUE(rows[1].Levels.empty());
    EXPECT_TRUE(rows[2].Levels.empty());
    EXPECT_TRUE(log.Has("dungeons test: dungeons[0].Levels[1]: no enemy set; the level row is refused"));
    EXPECT_TRUE(log.Has("dungeons test: dungeons[0].Levels[2]: no enemy set"));
    EXPECT_TRUE(log.Has("dungeons test: dungeons[0].Levels[3].Units[1]: not a list of creature kinds"));
    EXPECT_TRUE(log.Has("dungeons test: dungeons[1]: no level row; its events close"));
    // A root that is not an object gives no dungeons at all.
    EXPECT_TRUE(Kestrava::DungeonTable::Read(nlohmann::json::array(), "test").empty());
}

}  // namespace
}  // namespace campaigntest
