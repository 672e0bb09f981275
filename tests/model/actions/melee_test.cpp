// Melee attacks as small scenarios on the board: reaching the target around other stacks, the strike with
// its counts and effects, the blow back of the struck stack once a round, the burst, fear, the half blow and
// the selective retaliation.
#include <gtest/gtest.h>

#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using Kestrava::ActionMelee;
using Kestrava::ActionMeleeFear;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// Builds the JSON of a melee action. The braces become objects because each inner list is a pair
// that starts with a string. Equal minimum and maximum fix the damage per creature, so most tests
// can state exact hit points, and `type` selects a derived action that the caller then extends
// with its own fields.
json Melee(int min, int max, const char* type = "ActionMelee") {
    return {{"type", type}, {"damage", {{"type", 0}, {"minValue", min}, {"maxValue", max}}}};
}

class MeleeTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        BigBoard();
    }
};

// The owner stays on (2, 2) through the rows while blockers and target change. A strike costs one
// point on top of the walk: two steps and a blow use up the 3 points, three steps would need 4.
// GetDistanceToAct ignores the points and still answers 3 there; it is CheckTarget that refuses.
TEST_F(MeleeTest, ReachTable) {
    CreatureStack* owner = Fighter({2, 2}, 1, hero, Melee(1, 1));
    auto* melee = ActionOf<ActionMelee>(owner);
    struct Row {
        const char* what;
        VoTech::IntVector2 target;
        std::vector<VoTech::IntVector2> blockers;  // allied stacks
        std::int32_t distance;
        VoTech::IntVector2 from;
        ActionTargetCheckInfo check;
    };
    const Row rows[] = {
        {"adjacent", {3, 2}, {}, 0, {2, 2}, ActionTargetCheckInfo::Action},
        {"one step, the first free neighbour in direction order",
         {4, 2},
         {},
         1,
         {3, 2},
         ActionTargetCheckInfo::MoveAndAction},
        {"around an ally in the gap", {4, 2}, {{3, 2}}, 2, {4, 3}, ActionTargetCheckInfo::MoveAndAction},
        {"two steps need three points left: 3 is enough", {5, 2}, {}, 2, {4, 2}, ActionTargetCheckInfo::MoveAndAction},
        {"three steps are too far for 3 points", {6, 2}, {}, 3, {5, 2}, ActionTargetCheckInfo::None},
        {"enclosed by allies",
         {5, 3},
         {{6, 3}, {6, 4}, {5, 4}, {4, 3}, {4, 2}, {5, 2}},
         -1,
         {-1, -1},
         ActionTargetCheckInfo::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<CreatureStack*> placed;
        for (VoTech::IntVector2 at : row.blockers) placed.push_back(Fighter(at, 1, hero, Melee(1, 1)));
        CreatureStack* target = Fighter(row.target, 1, enemy, Melee(1, 1));
        FieldTile* from = nullptr;
        EXPECT_EQ(melee->GetDistanceToAct(target->tile(), from), row.distance);
        // An unreachable target must leave the tile null. The (-1, -1) in that row is therefore
        // not looked up on the board.
        EXPECT_EQ(from, row.distance < 0 ? nullptr : Tile(row.from));
        EXPECT_EQ(melee->CheckTarget(target->tile()), row.check);
        placed.push_back(target);
        for (CreatureStack* s : placed) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

TEST_F(MeleeTest, AStackWithTwoPointsLeftStrikesOnlyOneStepAway) {
    CreatureStack* owner = Fighter({2, 2}, 1, hero, Melee(1, 1));
    // Of 3 points 2 are left: one step and the blow for the near enemy, but too few for the walk
    // to the far one.
    owner->actionPointsSpent = 1;
    CreatureStack* near = Fighter({4, 2}, 1, enemy, Melee(1, 1));
    CreatureStack* far = Fighter({5, 1}, 1, enemy, Melee(1, 1));
    auto* melee = ActionOf<ActionMelee>(owner);
    EXPECT_EQ(melee->CheckTarget(near->tile()), ActionTargetCheckInfo::MoveAndAction);
    EXPECT_EQ(melee->CheckTarget(far->tile()), ActionTargetCheckInfo::None);
    EXPECT_EQ(melee->CheckTarget(Tile({1, 2})), ActionTargetCheckInfo::None) << "an empty tile is no target";
}

// Follows a whole exchange: strike, effect, blow back, and the limit of one blow back until the
// next turn.
TEST_F(MeleeTest, AStrikeDealsTheWholeStacksDamageAddsItsEffectAndTheStruckStackStrikesBackOnceARound) {
    json attack = Melee(4, 4);
    attack["effects"] = json::array({{{"effect", {{"ref", "$/Action/Poison"}}}, {"failurePercent", 0}}});
    CreatureStack* attacker = Fighter(
        {2, 2}, 3, hero, attack, json::object(), 1,
        json::array({{{"name", "Poison"}, {"components", {{{"type", "TestBuilder"}, {"className", "Poison"}}}}}}));
    CreatureStack* defender = Fighter({3, 2}, 5, enemy, Melee(2, 2));
    auto* strike = ActionOf<ActionMelee>(attacker);
    Draws({0.5f, 0.5f});
    ASSERT_TRUE(Run(strike, defender->tile()));
    // 3 × 4 = 12 of the defender's 50 hit points: one creature falls and the top one has 8 left.
    EXPECT_EQ(defender->count, 4);
    EXPECT_EQ(defender->hitPoints, 8);
    EXPECT_EQ(Logged("number 12"), 1);
    EXPECT_EQ(Logged("dead 10->8 5->4"), 1);
    ASSERT_EQ(defender->effects.size(), 1u);
    EXPECT_EQ(defender->effects[0]->id(), "Poison");

    // The blow back: the defender's default action, once this round.
    EXPECT_TRUE(strike->CanProvokeRetaliation(defender));
    Kestrava::CreatureAction* back = defender->Retaliate(attacker);
    ASSERT_EQ(back, defender->creature()->GetDefaultAction());
    // Retaliate only hands over the action to use. The test has to consume and run it itself, in
    // that order, as a separate step.
    back->Consume();
    // The four survivors strike, not the original five. That makes 8 and leaves the attacker 22
    // hit points, two full creatures and one with 2; five would have dealt 10 and felled one.
    ASSERT_TRUE(Run(back, attacker->tile()));
    // 4 × 2 = 8 of the attacker's 30.
    EXPECT_EQ(attacker->count, 3);
    EXPECT_EQ(attacker->hitPoints, 2);
    EXPECT_EQ(defender->Retaliate(attacker), nullptr) << "one blow back a round";
    defender->NewTurn();  // the next round
    EXPECT_EQ(defender->Retaliate(attacker), back);
}

// Two separate switches are tested. The first belongs to the attacker's action and stops it from
// provoking; the second belongs to the defender's default action and stops it from answering. Both
// stacks get the same JSON, so each switch is present where it is read.
TEST_F(MeleeTest, AnAttackThatProvokesNoRetaliationOrCannotRetaliate) {
    json attack = Melee(1, 1);
    attack["canProvokeRetaliation"] = false;
    attack["canRetaliate"] = false;
    CreatureStack* attacker = Fighter({2, 2}, 1, hero, attack);
    CreatureStack* defender = Fighter({3, 2}, 1, enemy, attack);
    EXPECT_FALSE(ActionOf(attacker)->CanProvokeRetaliation(defender));
    EXPECT_EQ(defender->Retaliate(attacker), nullptr) << "its default action cannot strike back";
}

// With `hitsTilBurst` at 2, the second and fourth use deal 5 instead of 1. The four uses take 12
// of the defender's 200 hit points, so it outlives the loop.
TEST_F(MeleeTest, BurstEveryNthUse) {
    json attack = Melee(1, 1, "ActionMeleeBurst");
    attack["hitsTilBurst"] = 2;
    attack["burstDamage"] = {{"type", 0}, {"minValue", 5}, {"maxValue", 5}};
    CreatureStack* attacker = Fighter({2, 2}, 1, hero, attack);
    CreatureStack* defender = Fighter({3, 2}, 20, enemy, Melee(1, 1));
    auto* burst = ActionOf<Kestrava::ActionMeleeBurst>(attacker);
    std::string pattern;
    for (int use = 1; use <= 4; ++use) {
        // Taken before the run, because the use moves the count on. The hint has to foretell the
        // coming blow, whereas isBurst, read after the run, tells what the last one was.
        const Kestrava::DamageInput hint = burst->GetDamageInput(defender->tile());
        recording->log.clear();
        ASSERT_TRUE(Run(burst, defender->tile()));
        pattern += burst->isBurst() ? 'B' : '.';
        EXPECT_EQ(hint.maxValue, burst->isBurst() ? 5 : 1) << "the hint before the use describes it";
        EXPECT_EQ(Logged(burst->isBurst() ? "number 5" : "number 1"), 1);
    }
    EXPECT_EQ(pattern, ".B.B");
    // Zero switches bursts off, so the hint falls back to the ordinary damage.
    burst->hitsTilBurst = 0;
    EXPECT_FALSE(burst->nextIsBurst());
    EXPECT_EQ(burst->GetDamageInput(defender->tile()).maxValue, 1);
}

// ApplyFear does two things: it marks the target, which also takes away its blow back, and it
// queues a step away if there is a suitable tile. It returns true for the mark, even when the
// target stays put.
TEST_F(MeleeTest, FearRuleTable) {
    struct Row {
        const char* what;
        VoTech::IntVector2 target;
        bool cantMove;
        // In the third row (4, 2), (4, 3) and (3, 1) are taken. The neighbours left free, (3, 3)
        // and (2, 1), both touch (2, 2), so no step is queued.
        std::vector<VoTech::IntVector2> blockers;
        const char* moved;  // the queued step, or "" for none
    };
    // The attacker stands on (2, 2).
    const Row rows[] = {
        {"steps to the first free neighbour away from the attacker", {3, 2}, false, {}, "move to (4, 2)"},
        {"cannot move: marked, stays", {3, 2}, true, {}, ""},
        {"every free neighbour touches the attacker", {3, 2}, false, {{4, 2}, {4, 3}, {3, 1}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureStack* attacker = Fighter({2, 2}, 1, hero, Melee(1, 1));
        std::vector<CreatureStack*> placed{attacker};
        for (VoTech::IntVector2 at : row.blockers) placed.push_back(Fighter(at, 1, enemy, Melee(1, 1)));
        CreatureStack* target = Fighter(row.target, 1, enemy, Melee(1, 1),
                                        row.cantMove ? json{{"custom", {{"cantMove", 1}}}} : json::object());
        placed.push_back(target);
        recording->log.clear();
        // Fear takes hold once per action, so every row needs a new action number. The second
        // ApplyFear below keeps the same number and is refused.
        ++recording->action;
        EXPECT_TRUE(ActionMeleeFear::ApplyFear(target, attacker));
        EXPECT_EQ(recording->log.empty() ? std::string() : recording->last(), row.moved);
        EXPECT_EQ(target->CheckRetaliate(attacker, true), nullptr) << "a frightened stack does not strike back";
        EXPECT_FALSE(ActionMeleeFear::ApplyFear(target, attacker)) << "once per action";
        for (CreatureStack* s : placed) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// A blow of 0 damage leaves the target whole, so that only the fear shows. With the value 0.3, a
// draw of 0.2 does nothing, while 0.3 itself already frightens. Level 2 is still affected, level 3
// is not, even at 0.9.
TEST_F(MeleeTest, AFearBlowFrightensWhenTheDrawIsAtLeastTheProbabilityAndOnlyLowLevels) {
    json attack = Melee(0, 0, "ActionMeleeFear");
    attack["fearProbability"] = 0.3;
    struct Row {
        float draw;
        int level;
        bool feared;
    };
    const Row rows[] = {{0.2f, 1, false}, {0.3f, 1, true}, {0.9f, 2, true}, {0.9f, 3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.draw) + " level " + std::to_string(row.level));
        CreatureStack* attacker = Fighter({2, 2}, 1, hero, attack);
        CreatureStack* target = Fighter({3, 2}, 1, enemy, Melee(1, 1), json::object(), row.level);
        ++recording->action;
        recording->log.clear();
        Draws({row.draw});
        ASSERT_TRUE(Run(ActionOf(attacker), target->tile()));
        // The mark is kept in the data of the current action, and the queued step is checked
        // beside it, since one could appear without the other.
        EXPECT_EQ(target->perActionData().count(ActionMeleeFear::FearedKey) == 1, row.feared);
        EXPECT_EQ(Logged("move to"), row.feared ? 1 : 0);
        for (CreatureStack* s : {attacker, target}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// The damage comes from the target and not from the JSON, whose range is 0 to 0: half of 3 × 10 =
// 30 is 15. The hint, the average and the blow itself must agree on it.
TEST_F(MeleeTest, HalfBlowTakesHalfTheHitPointsFirst) {
    CreatureStack* attacker = Fighter({2, 2}, 1, hero, Melee(0, 0, "ActionMeleeHalf"));
    CreatureStack* target = Fighter({3, 2}, 3, enemy, Melee(1, 1));
    auto* half = ActionOf<Kestrava::ActionMeleeHalf>(attacker);
    const Kestrava::DamageInput hint = half->GetDamageInput(target->tile());
    EXPECT_EQ(hint.type, Kestrava::ActionDamageType::Raw);
    EXPECT_EQ(hint.minValue, 15);
    EXPECT_FALSE(hint.criticalAllowed);
    EXPECT_FLOAT_EQ(half->GetAverageDamage(target), 15.0f);
    ASSERT_TRUE(Run(half, target->tile()));
    EXPECT_EQ(target->totalHitPoints(), 15);
    // Shrinks the stack by hand to the smallest case. Half of 1 hit point would round down to
    // nothing, so the blow takes at least 1 and can finish the stack.
    target->count = 1;
    target->hitPoints = 1;
    ASSERT_TRUE(Run(half, target->tile()));
    EXPECT_TRUE(target->isDead) << "a stack of 1 hit point takes 1";
}

// The attacker's action decides, by the level of the stack it struck. The limit is inclusive: with
// 3, level 2 does not strike back and level 3 does.
TEST_F(MeleeTest, SelectiveRetaliationNeedsTheLevel) {
    json attack = Melee(1, 1, "ActionMeleeRetaliation");
    attack["minRetaliationLevel"] = 3;
    CreatureStack* attacker = Fighter({2, 2}, 1, hero, attack);
    CreatureStack* low = Fighter({3, 2}, 1, enemy, Melee(1, 1), json::object(), 2);
    CreatureStack* high = Fighter({1, 2}, 1, enemy, Melee(1, 1), json::object(), 3);
    EXPECT_FALSE(ActionOf(attacker)->CanProvokeRetaliation(low));
    EXPECT_TRUE(ActionOf(attacker)->CanProvokeRetaliation(high));
}

// The estimate involves no draw. Five creatures turn 2 to 4 into 10 to 20, with a mean of 15, and
// half of the 20 percent critical chance adds a tenth, which gives 16.5.
TEST_F(MeleeTest, TheAverageDamageCountsTheWholeStackAndHalfTheCriticalChance) {
    json attack = Melee(2, 4);
    attack["damage"]["criticalPercent"] = 20;
    CreatureStack* attacker = Fighter({2, 2}, 5, hero, attack);
    CreatureStack* target = Fighter({3, 2}, 1, enemy, Melee(1, 1));
    // (10 + 20) / 2 × 1.1
    EXPECT_FLOAT_EQ(ActionOf(attacker)->GetAverageDamage(target), 16.5f);
}

}  // namespace
