// The computer player's abilities that move the acting stack. A teleport that sets the stack down on a free
// tile takes it to the tile nearest the main target among those from which it could walk there this turn,
// as near as the teleport's range allows; a stack that can walk there does not teleport. A shooter's jump
// takes it `range` steps along the way to where it would retreat, when walking would not take it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "model/actions/action_ranged.h"
#include "model/actions/action_targeted.h"
#include "model/actions/targeting.h"
#include "model/board/hex.h"
#include "tests/battle/ai/special_fixture.h"

namespace {

using namespace aitest;
using Kestrava::Hex::Distance;

constexpr IntVector2 OrcsTile{9, 3};

struct TeleportCase {
    const char* what;
    IntVector2 trickster;
    // The teleport's range (negative: unlimited).
    int range;
    bool withMainTarget;
    // The steps from the orcs to the tile chosen, or -1 for no teleport.
    int stepsFromOrcs;
};

void PrintTo(const TeleportCase& c, std::ostream* out) { *out << c.what; }

class TeleportTest : public SpecialTest, public ::testing::WithParamInterface<TeleportCase> {};

// The trickster's vanish, set down as a teleport that places the stack on a free tile in its range. The
// trickster walks 4; the orcs, its main target, stand 8 steps from (1, 1).
TEST_P(TeleportTest, TheRegionTileNearestTheTargetWithinRange) {
    const TeleportCase& c = GetParam();
    const std::vector<CreatureStack*> stacks =
        Stage({{"Trickster", 2}}, {{"Trickster", c.trickster}, {"Orc", OrcsTile}});
    CreatureStack* trickster = stacks[0];
    auto* vanish = dynamic_cast<Kestrava::ActionTeleport*>(Ready(trickster));
    ASSERT_NE(vanish, nullptr);
    vanish->className = "MonkTeleport";
    Retarget<Kestrava::ActionTargetingPlaceCreature>(vanish)->range = c.range;
    ASSERT_EQ(ai.moverActionPoints(), 4);
    const std::vector<PossibleAction> uses = Uses(vanish, c.withMainTarget ? Tile(OrcsTile) : nullptr);
    if (c.stepsFromOrcs < 0) {
        for (const PossibleAction& a : uses) ADD_FAILURE() << "a teleport: " << a.ToString();
        return;
    }
    ASSERT_EQ(uses.size(), 1u);
    FieldTile* target = uses[0].target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Distance(target->index(), OrcsTile), c.stepsFromOrcs);
    EXPECT_EQ(uses[0].priority, 1000);
    EXPECT_FALSE(uses[0].moveTo);
    if (c.range > 0) {
        EXPECT_LE(Distance(target->index(), c.trickster), c.range);
    } else {
        // Of the tiles beside the orcs, one nearest the trickster (the first the walk from it reaches).
        int nearest = std::numeric_limits<int>::max();
        for (FieldTile* next : Tile(OrcsTile)->neighbours())
            nearest = std::min(nearest, Distance(next->index(), c.trickster));
        EXPECT_EQ(Distance(target->index(), c.trickster), nearest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeleportTest,
    ::testing::Values(TeleportCase{"an unlimited teleport goes beside the target", {1, 1}, -1, true, 1},
                      // 5 steps from (1, 1) come within 3 of the orcs ...
                      TeleportCase{"a range of 5 comes as near as it reaches", {1, 1}, 5, true, 3},
                      // ... 3 steps reach no tile within the trickster's walk of them.
                      TeleportCase{"a range that reaches no tile within a walk of the target", {1, 1}, 3, true, -1},
                      TeleportCase{"a range of 0", {1, 1}, 0, true, -1},
                      TeleportCase{"a stack within a walk of its target walks", {6, 3}, -1, true, -1},
                      TeleportCase{"no main target", {1, 1}, -1, false, -1}));

class JumpTest : public SpecialTest {
protected:
    // Archers with the wolves at their side and a jump of `range` steps, first among their specials.
    Kestrava::ActionTeleport* ArchersWithJump(int range) {
        const std::vector<CreatureStack*> stacks = Stage({{"Archer", 10}}, {{"Archer", {3, 3}}, {"Wolf", {4, 3}}});
        archers = stacks[0];
        wolves = stacks[1];
        auto* jump = GiveSpecial<Kestrava::ActionTeleport>(archers, "PirateGirlJump");
        Retarget<Kestrava::ActionTargetingMove>(jump)->range = range;
        Ready(archers);
        return jump;
    }
    CreatureStack* archers = nullptr;
    CreatureStack* wolves = nullptr;
};

TEST_F(JumpTest, AnEngagedShooterJumpsAlongTheWayToWhereItWouldRetreat) {
    Kestrava::ActionTeleport* jump = ArchersWithJump(4);
    const std::int32_t points = ai.moverActionPoints();
    ASSERT_EQ(points, 3);
    const std::vector<PossibleAction> uses = Uses(jump, wolves->tile());
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].priority, 1000);
    EXPECT_EQ(uses[0].memorize.get(), wolves->tile()) << "it shoots the wolves at its next decision";
    EXPECT_FALSE(ai.decideEscape()) << "no walking retreat in the same decision";
    // The retreat with the jump's steps added lies beyond a walk; the jump goes 4 steps along the way.
    auto* shot = dynamic_cast<Kestrava::ActionRanged*>(archers->creature()->GetDefaultAction());
    ASSERT_NE(shot, nullptr);
    FieldTile* retreat = ai.DecideRangedEscape(wolves->tile(), shot, points + 4, nullptr);
    ASSERT_NE(retreat, nullptr);
    const IntVector2 own = archers->tile()->index();
    const std::int32_t far = battle->search().GetDistance(own, retreat->index(), false);
    ASSERT_GE(far, points);
    const std::int32_t steps = std::min(far, 4);
    FieldTile* target = uses[0].target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(battle->search().GetDistance(own, target->index(), false), steps);
    EXPECT_EQ(battle->search().GetDistance(target->index(), retreat->index(), false), far - steps);
}

TEST_F(JumpTest, NoJumpWhereTheStackCanWalkToItsRetreat) {
    // Without steps of its own the retreat lies within the archers' walk: they walk away instead.
    Kestrava::ActionTeleport* jump = ArchersWithJump(0);
    EXPECT_TRUE(Uses(jump, wolves->tile()).empty());
    EXPECT_TRUE(ai.decideEscape());
}

TEST_F(JumpTest, NoJumpWithoutAMainTarget) {
    Kestrava::ActionTeleport* jump = ArchersWithJump(4);
    EXPECT_TRUE(Uses(jump).empty());
    EXPECT_TRUE(ai.decideEscape());
}

TEST_F(JumpTest, AStackThatDoesNotShootDoesNotJump) {
    // The trickster's vanish under the jump's name: its strike is no shot.
    const std::vector<CreatureStack*> stacks = Stage({{"Trickster", 2}}, {{"Trickster", {3, 3}}, {"Wolf", {4, 3}}});
    auto* vanish = dynamic_cast<Kestrava::ActionTeleport*>(Ready(stacks[0]));
    ASSERT_NE(vanish, nullptr);
    vanish->className = "PirateGirlJump";
    EXPECT_TRUE(Uses(vanish, stacks[1]->tile()).empty());
}

}  // namespace
