// The rules of an arena battle's end: what a won battle leaves of each army slot, the battle's score, the
// experience to the next level and the scene that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/battle/arena_battle_rules.h"

namespace {

using namespace Kestrava::Arena;

// Checks the rules that settle an arena battle by calling them with plain values, with no scene
// loaded and no state shared between the tests. A slot keeps the count of its last living stack of
// the same kind that was not summoned, capped at the count it began with, and 0 if there is none.
// The other tests cover the battle's score, the experience still lacking and the next scene.
TEST(ArenaBattleRules, ASlotKeepsTheSurvivorsOfItsOwnStackAndNoMore) {
    struct Case {
        const char* what;
        std::vector<FoughtStack> fought;
        std::int32_t before;
        std::int32_t kept;
    };
    const std::vector<Case> cases{
        {"12 lost 5", {{0, "Footman", false, false, 7}}, 12, 7},
        {"wiped out", {{0, "Footman", false, true, 0}}, 12, 0},
        {"dead with a count left", {{0, "Footman", false, true, 3}}, 12, 0},
        {"a summoned stack of the slot never counts", {{0, "Footman", true, false, 30}}, 12, 0},
        {"another slot's stack", {{1, "Footman", false, false, 9}}, 12, 0},
        {"another kind from the slot", {{0, "Archer", false, false, 9}}, 12, 0},
        {"a stack made in battle", {{std::nullopt, "Footman", false, false, 9}}, 12, 0},
        {"raised above its start: capped", {{0, "Footman", false, false, 15}}, 12, 12},
        {"the last standing stack of the slot",
         {{0, "Footman", false, false, 4}, {0, "Footman", false, false, 6}},
         12,
         6},
        {"a living stack after a fallen one", {{0, "Footman", false, false, 5}, {0, "Footman", false, true, 0}}, 12, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(Survivors(0, "Footman", c.before, c.fought), c.kept) << c.what;
}

TEST(ArenaBattleRules, TheScoreIsTheEnemysLossesLessTheHerosAtTheirFactors) {
    EXPECT_EQ(BattleScore(1000, 500), 285) << "420 - 135";
    EXPECT_EQ(BattleScore(1000, 0), 420);
    EXPECT_EQ(BattleScore(500, 1000), 0) << "losses above the enemy's give nothing";
    EXPECT_EQ(BattleScore(1000, 1556), 0) << "135 of the hero's weigh as much as 420 of the enemy's at 1556";
    EXPECT_EQ(BattleScore(1, 0), 1) << "anything lost counts at least 1";
    EXPECT_EQ(BattleScore(0, 0), 0);
}

// The level is used directly as the index into the thresholds: level 2 reads 1000, and 1000 - 830
// = 170. Level 4 is one past the last row and -1 is before the first, so both must give 0 instead
// of reading outside the table.
TEST(ArenaBattleRules, TheExperienceIsWhatTheHeroLacksForHisNextLevel) {
    const std::vector<std::int32_t> thresholds{0, 500, 1000, 2000};
    EXPECT_EQ(XPToNextLevel(thresholds, 2, 830), 170);
    EXPECT_EQ(XPToNextLevel(thresholds, 2, 1000), 0);
    EXPECT_EQ(XPToNextLevel(thresholds, 2, 1200), 0) << "never below 0";
    EXPECT_EQ(XPToNextLevel(thresholds, 4, 0), 0) << "no row for the level";
    EXPECT_EQ(XPToNextLevel(thresholds, -1, 0), 0);
}

// A win looks only at whether the run is finished, a defeat only at whether it had advanced past
// its first wave. The failure message prints the three flags as digits, so 001 is a later defeat.
TEST(ArenaBattleRules, TheNextScene) {
    struct Case {
        bool win, finished, advanced;
        std::string_view scene;
    };
    for (const Case& c : std::vector<Case>{{true, false, false, "arena"},
                                           {true, false, true, "arena"},
                                           {true, true, true, "arena_finish"},
                                           {false, false, false, "mainmenu"},
                                           {false, false, true, "arena_finish"}})
        EXPECT_EQ(NextScene(c.win, c.finished, c.advanced), c.scene) << c.win << c.finished << c.advanced;
}

}  // namespace
