// The wave's enemy army: the star and shooter caps from a seeded source, the per-stack budgets, the order of
// the draws, the record and its restore, and the mend: an army that comes out empty is drawn again from the
// next draws, a wave that cannot get one is refused, and no battle starts against nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "arena/arena_run.h"
#include "arena_fixture.h"
#include "battle/battle_hand_over.h"

namespace {

using namespace arenatest;
using namespace Kestrava::Arena;
using Kestrava::GameData::PlayerArmy;

// Adds up the levels of the stacks' kinds and ignores their counts, so it works on an army whose
// counts are not drawn yet. Each stack must have a kind, as the pointer is followed without a
// check.
int Stars(const EnemyArmy& army) {
    int sum = 0;
    for (const PlayerArmy& s : army) sum += s.Creature->level;
    return sum;
}
// Counts stacks led by a shooting kind, not the creatures in them, which is the measure the
// shooter rule works with.
int Shooters(const EnemyArmy& army) {
    return static_cast<int>(
        std::count_if(army.begin(), army.end(), [](const PlayerArmy& s) { return s.Creature->isShooter; }));
}

class EnemyArmyTest : public ArenaTest {};

TEST_F(EnemyArmyTest, TheStarCapLowersStacksOneAtATimeUntilTheWaveAllows) {
    const CreatureMetadata* orc = Kind("Orc", 3);
    const CreatureMetadata* wolf = Kind("Wolf", 2);
    const CreatureMetadata* peon = Kind("Peon", 1);
    const std::vector<const CreatureMetadata*> pool{orc, wolf, peon};
    std::set<int> sums;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::TwisterRandom random(seed);
        ArenaDraws draws(random);
        // The count of 0 plays no part: the checks below read only the levels of the kinds.
        EnemyArmy army(4, PlayerArmy{orc, 0});
        CapStars(army, pool, Waves[3], draws);  // four level-3 stacks: 12 stars against a cap of 10
        EXPECT_LE(Stars(army), 10) << "seed " << seed;
        // The lowest sum comes from 12 to 11, one star still too many, and then an orc lowered to
        // a peon, which gives 9. A first step straight to a peon gives 10 and ends the lowering
        // there.
        EXPECT_GE(Stars(army), 9) << "each step lowers one stack by one or two levels";
        sums.insert(Stars(army));
    }
    // Only 9 and 10 pass the two checks above, so more than one sum means that both turned up
    // among the 40 seeds.
    EXPECT_GT(sums.size(), 1u) << "the lowered stacks and their new kinds are drawn";
}

// With the orc alone in the pool there is no lower kind to put in its place, so the army stays at
// 12 stars, over the cap of 10. The rule must end there instead of looping until the cap is met.
TEST_F(EnemyArmyTest, TheStarCapStopsWhenNoStackCanBeLowered) {
    const CreatureMetadata* orc = Kind("Orc", 3);
    const std::vector<const CreatureMetadata*> pool{orc};
    engine::TwisterRandom random(3);
    ArenaDraws draws(random);
    EnemyArmy army(4, PlayerArmy{orc, 0});
    CapStars(army, pool, Waves[3], draws);
    EXPECT_EQ(Stars(army), 12);
    // One draw for each of the four stacks: a stack that cannot be lowered is not picked a second
    // time, and no draw is spent on a new kind for it.
    EXPECT_EQ(draws.draws(), 4u) << "every stack was tried once";
}

TEST_F(EnemyArmyTest, TheShooterRuleSwapsInShootersOfTheHighestLevelAllowed) {
    const CreatureMetadata* peasant = Kind("Peasant", 1);
    const CreatureMetadata* sling = Kind("Sling", 1, 10, true);
    const CreatureMetadata* archer = Kind("Archer", 2, 12, true);
    const CreatureMetadata* crossbow = Kind("Crossbowman", 2, 14, true);
    const CreatureMetadata* footman = Kind("Footman", 2);
    // Both sorts are here at level 1 and level 2, so a swap that took any kind of the wanted sort,
    // and not the highest, would show. Two shooters share level 2, which is why the checks below
    // ask for level and sort and not for one kind.
    const std::vector<const CreatureMetadata*> pool{peasant, sling, archer, crossbow, footman};
    struct Case {
        const char* name;
        EnemyArmy army;
        bool towardsShooters;
    };
    const Case cases[] = {
        {"no shooter drawn", EnemyArmy(3, PlayerArmy{peasant, 0}), true},
        {"only shooters drawn", EnemyArmy(3, PlayerArmy{sling, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> targets;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            engine::TwisterRandom random(seed);
            ArenaDraws draws(random);
            // CapMinimums changes the army in place, so each seed works on a copy and the case
            // keeps the starting army to compare with.
            EnemyArmy army = c.army;
            CapMinimums(army, pool, Waves[1], draws);  // at least one shooter and one melee stack of three
            const int shooters = Shooters(army);
            EXPECT_GE(shooters, 1);
            EXPECT_LE(shooters, 2);
            targets.insert(shooters);
            for (std::size_t i = 0; i < army.size(); ++i) {
                // A stack that still has its starting kind was not swapped, and it rightly stays
                // at level 1. A swapped one cannot have that kind, since it has to change its
                // sort.
                if (army[i].Creature == c.army[i].Creature) continue;
                EXPECT_EQ(army[i].Creature->level, 2) << "a swapped stack takes the highest level the wave allows";
                EXPECT_EQ(army[i].Creature->isShooter, c.towardsShooters);
            }
        }
        EXPECT_EQ(targets, (std::set<int>{1, 2})) << "the target is drawn from the whole range";
    }
}

TEST_F(EnemyArmyTest, TheShooterRuleUnderAStarCapSwapsWithinTheStarsLeft) {
    const CreatureMetadata* brute = Kind("Brute", 3);
    const CreatureMetadata* sling = Kind("Sling", 1, 10, true);
    const CreatureMetadata* archer = Kind("Archer", 2, 12, true);
    const std::vector<const CreatureMetadata*> pool{brute, sling, archer};
    engine::TwisterRandom random(5);
    ArenaDraws draws(random);
    // Wave 3: 4 stacks, at most 10 stars, exactly 2 shooters. At 12 stars the first swap may take a shooter
    // of level max(1, 3 + 10 - 12) = 1; at 10 stars the second one of up to 3, the highest there is.
    EnemyArmy army(4, PlayerArmy{brute, 0});
    CapMinimums(army, pool, Waves[3], draws);
    // The end is two brutes, one sling and one archer: 3 + 3 + 1 + 2 = 9 stars. Each level has at
    // most one shooter kind here, so these counts do not depend on which brutes are swapped.
    EXPECT_EQ(Shooters(army), 2);
    EXPECT_EQ(std::count_if(army.begin(), army.end(), [&](const PlayerArmy& s) { return s.Creature == sling; }), 1);
    EXPECT_EQ(std::count_if(army.begin(), army.end(), [&](const PlayerArmy& s) { return s.Creature == archer; }), 1);
}

// Wave 1 asks for at least one shooter and the pool has none. The rule then gives up with the
// minimum unmet and leaves the three stacks as they were, neither looping nor dropping one.
TEST_F(EnemyArmyTest, TheShooterRuleStopsWhenNoKindOfTheWantedSortIsThere) {
    const CreatureMetadata* peasant = Kind("Peasant", 1);
    const std::vector<const CreatureMetadata*> pool{peasant};
    engine::TwisterRandom random(1);
    ArenaDraws draws(random);
    EnemyArmy army(3, PlayerArmy{peasant, 0});
    CapMinimums(army, pool, Waves[1], draws);
    EXPECT_EQ(Shooters(army), 0);
    EXPECT_EQ(army.size(), 3u);
}

TEST_F(EnemyArmyTest, TheDrawsComeInTheirOrderAndTheCountsFromTheLastStackToTheFirst) {
    const CreatureMetadata* peasant = Kind("Peasant", 1, 10);
    const CreatureMetadata* wolf = Kind("Wolf", 2, 15);
    // The null entry has to be passed over before its level is read. The knight of level 4 is
    // above what wave 0 allows; were it in the pool, the highest draw would pick it and not the
    // wolf.
    const std::vector<const CreatureMetadata*> kinds{peasant, nullptr, wolf, Kind("Knight", 4, 40)};
    // Wave 0: two stacks, no caps, budgets of 150 to 170. Kinds: the last of the pool, then the first; the
    // last stack's budget is drawn first (the lowest, 150), then the first stack's (the highest, 170).
    engine::ScriptedRandom random({0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu});
    ArenaDraws draws(random);
    const EnemyArmy army = DrawEnemyArmy(kinds, Waves[0], 100, draws);
    ASSERT_EQ(army.size(), 2u);
    EXPECT_EQ(army[0].Creature, wolf);
    // Whole creatures only: 170 / 15 gives 11 wolves, and the 5 leadership left over are lost. Had
    // the budgets been drawn from the first stack on, this one would get 150 / 15 = 10.
    EXPECT_EQ(army[0].Count, 170 / 15);
    EXPECT_EQ(army[1].Creature, peasant);
    EXPECT_EQ(army[1].Count, 150 / 10);
    EXPECT_EQ(random.draws(), 4u);
}

TEST_F(EnemyArmyTest, EachStackDrawsABudgetOfItsOwn) {
    const CreatureMetadata* peasant = Kind("Peasant", 1, 10);
    const std::vector<const CreatureMetadata*> kinds{peasant};
    bool differ = false;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        engine::TwisterRandom random(seed);
        ArenaDraws draws(random);
        const EnemyArmy army = DrawEnemyArmy(kinds, Waves[9], 100, draws);
        ASSERT_EQ(army.size(), 5u);
        for (const PlayerArmy& stack : army) {
            // The peasant takes 10 leadership, so a budget of 1000 to 1100 makes 100 to 110 of
            // them.
            EXPECT_GE(stack.Count, 100);
            EXPECT_LE(stack.Count, 110);
            // Gathered over all ten seeds, because five stacks of a single army could draw equal
            // counts by chance.
            differ = differ || stack.Count != army[0].Count;
        }
    }
    EXPECT_TRUE(differ) << "budgets of 1000 to 1100, one per stack";
}

TEST_F(EnemyArmyTest, TheRecordRestoresTheKnownStacksAndSkipsTheRest) {
    const CreatureMetadata* peasant = Kind("Peasant", 1);
    const CreatureMetadata* knight = Kind("Knight", 4);
    ArenaSession* run = ArenaSession::StartNew();
    // Two of the eight entries are usable: 7 peasants and 2 knights, kept in their recorded order.
    // The others name no known kind, have a count of 0 or less, or are not an object, and each is
    // skipped without spoiling the rest.
    run->Variables()["enemies"] = Json::parse(R"([{"name": "Ghost", "count": 5}, {"name": "Peasant", "count": 0},
        {"count": 3}, {"name": "", "count": 3}, {"name": "Peasant", "count": 7}, "junk",
        {"name": "Knight", "count": 2}, {"name": "Peasant", "count": -4}])");
    const std::vector<const CreatureMetadata*> kinds{peasant, knight};
    engine::ScriptedRandom random;
    EXPECT_EQ(GenerateEnemyArmy(*run, kinds, random), ArmyOutcome::Restored);
    ASSERT_EQ(run->EnemyArmy().size(), 2u);
    EXPECT_EQ(run->EnemyArmy()[0].Creature, peasant);
    EXPECT_EQ(run->EnemyArmy()[0].Count, 7);
    EXPECT_EQ(run->EnemyArmy()[1].Creature, knight) << "the whole authored list is searched, not the wave's pool";
    EXPECT_EQ(run->EnemyArmy()[1].Count, 2);
    // A restore takes nothing from the random source, so a resumed wave meets the same enemies
    // whatever the seed is.
    EXPECT_EQ(random.draws(), 0u);
}

TEST_F(EnemyArmyTest, ARecordThatNamesNoKnownStackIsDrawnAnew) {
    const std::vector<const CreatureMetadata*> kinds{Kind("Peasant", 1)};
    ArenaSession* run = ArenaSession::StartNew();
    run->Variables()["enemies"] = Json::parse(R"([{"name": "Ghost", "count": 5}])");
    engine::TwisterRandom random(2);
    EXPECT_EQ(GenerateEnemyArmy(*run, kinds, random), ArmyOutcome::Drawn);
    EXPECT_EQ(run->EnemyArmy().size(), 2u);
    // The new army's record replaces the useless one; otherwise the next visit would find the
    // ghost again and draw other enemies.
    EXPECT_EQ(run->Variables()["enemies"], EnemyRecord(run->EnemyArmy()));
    EXPECT_TRUE(Logged("drawn anew"));
}

TEST_F(EnemyArmyTest, AnArmyThatComesOutEmptyIsDrawnAgainFromTheNextDraws) {
    const CreatureMetadata* giant = Kind("Giant", 1, 1000);  // no budget of wave 0 leads one
    const CreatureMetadata* peasant = Kind("Peasant", 1, 10);
    const std::vector<const CreatureMetadata*> kinds{giant, peasant};
    // The first four values pick the giant twice with the lowest budgets, and 150 / 1000 gives no
    // creature, so both stacks fall away. The next four pick the last kind twice, again with 150
    // each, which makes 15 peasants a stack. Starting over from the same values would only repeat
    // the empty army.
    engine::ScriptedRandom random({0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u});
    ArenaSession* run = ArenaSession::StartNew();
    EXPECT_EQ(GenerateEnemyArmy(*run, kinds, random), ArmyOutcome::Drawn);
    ASSERT_EQ(run->EnemyArmy().size(), 2u);
    EXPECT_EQ(run->EnemyArmy()[0].Creature, peasant);
    EXPECT_EQ(run->EnemyArmy()[0].Count, 15);
    EXPECT_EQ(random.draws(), 8u) << "two kinds and two budgets per draw";
    EXPECT_EQ(run->Variables()["enemies"],
              Json::parse(R"([{"name": "Peasant", "count": 15}, {"name": "Peasant", "count": 15}])"));
}

TEST_F(EnemyArmyTest, AWaveThatCannotGetAnArmyIsRefusedAndNoBattleStarts) {
    struct Case {
        const char* name;
        int kindLevel;
        int kindLeadership;
        std::size_t draws;
        const char* logged;
    };
    // The first kind leaves the pool empty, so the wave is refused before anything is drawn. The
    // second is drawn in vain up to MaxArmyDraws times, each try using two kind draws and two
    // budget draws; even the highest budget, 170, is far below 1000.
    const Case cases[] = {
        {"no kind at or below the wave's level", 3, 10, 0, "no enemy kind is at or below its highest level"},
        {"no kind that a budget can lead", 1, 1000, MaxArmyDraws * 4, "no draw of its army gave a stack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases end with the same message about the battle, so the first one's lines must not
        // be there to satisfy the second.
        logged.clear();
        const std::vector<const CreatureMetadata*> kinds{Kind("Only", c.kindLevel, c.kindLeadership)};
        engine::ScriptedRandom random;
        ArenaSession* run = ArenaSession::StartNew();
        EXPECT_EQ(GenerateEnemyArmy(*run, kinds, random), ArmyOutcome::Refused);
        EXPECT_TRUE(run->EnemyArmy().empty());
        // A refused wave leaves no record behind that a later visit could take for an army.
        EXPECT_FALSE(run->Variables().contains("enemies"));
        EXPECT_EQ(random.draws(), c.draws);
        EXPECT_TRUE(Logged(c.logged));
        bool started = false;
        // The callback notes that it was called and reports success, so the flag staying false
        // shows that no scene was asked for at all, not merely that loading one failed.
        EXPECT_FALSE(StartBattle(*run, random, [&](std::string_view) { return started = true; }));
        EXPECT_FALSE(started);
        EXPECT_TRUE(Logged("is not started: it has no enemies"));
    }
}

TEST_F(EnemyArmyTest, AWaveIsFoughtOnARandomArenaWithNoCampaignEventToReportTo) {
    const std::vector<const CreatureMetadata*> kinds{Kind("Peasant", 1)};
    ArenaSession* run = ArenaSession::StartNew();
    engine::TwisterRandom seeded(4);
    ASSERT_EQ(GenerateEnemyArmy(*run, kinds, seeded), ArmyOutcome::Drawn);
    struct Case {
        std::uint32_t raw;
        const char* scene;
    };
    // The raw value is scaled over six arenas, not reduced by remainder: 0x80000000 is half of the
    // 32-bit range, half of 6 is 3, and counting from 0 that is the fourth arena. A remainder by 6
    // would be 2 and give the third.
    const Case cases[] = {{0u, "arena_battle_1"}, {0x80000000u, "arena_battle_4"}, {0xFFFFFFFFu, "arena_battle_6"}};
    for (const Case& c : cases) {
        // Filled again for each case, since the start before it has emptied them and the checks
        // below would otherwise prove nothing.
        Kestrava::BattleHandOver::missionNode() = "7";
        Kestrava::BattleHandOver::missionEvent() = "Battle";
        Kestrava::BattleHandOver::checkpoint() = "camp";
        engine::ScriptedRandom random({c.raw});
        std::string scene;
        EXPECT_TRUE(StartBattle(*run, random, [&](std::string_view s) {
            scene = s;
            return true;
        }));
        EXPECT_EQ(scene, c.scene);
        EXPECT_TRUE(Kestrava::BattleHandOver::missionNode().empty());
        EXPECT_TRUE(Kestrava::BattleHandOver::missionEvent().empty());
        EXPECT_TRUE(Kestrava::BattleHandOver::checkpoint().empty());
    }
}

}  // namespace
