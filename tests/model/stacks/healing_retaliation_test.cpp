// Healing in its three modes, and when a stack strikes back.
#include <gtest/gtest.h>

#include <functional>

#include "model/creatures/creature.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::CreatureStackHealing;
using stacktest::StackTest;

using HealingTest = StackTest;

TEST_F(HealingTest, ModesTable) {
    // Five creatures of 10 started the stack; it now has three, the top one at 4 hit points (24 in all).
    struct Row {
        CreatureStackHealing mode;
        int value;
        bool withHealer;
        int count;
        int top;
        const char* shown;
    };
    // All rows start from 24 hit points. HitPointsOnly fills the top creature and stops at 10, so
    // 50 counts as 6. Resurrect stops at the starting five creatures, so 500 counts as 50 − 24 =
    // 26, while 10 gives 34, or four creatures with 4 on top. SpawnMore has no such limit: 524 is
    // 53 creatures with 4 on top.
    const Row rows[] = {
        {CreatureStackHealing::HitPointsOnly, 3, false, 3, 7, "heal 4+3"},
        {CreatureStackHealing::HitPointsOnly, 50, false, 3, 10, "heal 4+6"},
        {CreatureStackHealing::Resurrect, 10, false, 4, 4, "regrow 3->4+10"},
        {CreatureStackHealing::Resurrect, 500, false, 5, 10, "regrow 3->5+26"},
        {CreatureStackHealing::SpawnMore, 500, false, 53, 4, "regrow 3->53+500"},
        // A healer of two creatures doubles the value.
        {CreatureStackHealing::SpawnMore, 8, true, 4, 10, "regrow 3->4+16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // Made with five creatures and cut to three below. The starting number stays five, which
        // is the limit that Resurrect works with.
        CreatureStack* stack = Stack({2, 0}, 5, nlohmann::json::object(), hero);
        CreatureStack* healer = row.withHealer ? Stack({1, 0}, 2, nlohmann::json::object(), hero) : nullptr;
        stack->count = 3;
        stack->hitPoints = 4;
        recording->log.clear();
        stack->TakeHealing(healer, nullptr, row.value, row.mode, nullptr);
        EXPECT_EQ(stack->count, row.count);
        EXPECT_EQ(stack->hitPoints, row.top);
        EXPECT_EQ(recording->last(), row.shown);
        engine::Destroy(stack->object());
        if (healer) engine::Destroy(healer->object());
        Frames(1);
    }
}

TEST_F(HealingTest, AFullStackHealedForHitPointsOnlyShowsAHealingOfZero) {
    CreatureStack* stack = Stack({2, 0}, 2, nlohmann::json::object(), hero);
    stack->TakeHealing(nullptr, nullptr, 5, CreatureStackHealing::HitPointsOnly, nullptr);
    EXPECT_EQ(stack->count, 2);
    EXPECT_EQ(stack->hitPoints, 10);
    // The healing is shown even though nothing could be added, as the old hit points plus 0.
    EXPECT_EQ(recording->last(), "heal 10+0");
}

TEST_F(HealingTest, HitPointsAboveTheMaximumAreKeptOnTop) {
    CreatureStack* stack = Stack({2, 0}, 2, nlohmann::json::object(), hero);
    stack->hitPoints = 13;  // 3 more than a creature holds (an effect's earlier bonus)
    // The surplus counts towards the total: 10 + 13 + 4 = 27, which is three creatures with 7 on
    // top. Cutting the 13 to 10 first would have lost 3.
    stack->TakeHealing(nullptr, nullptr, 4, CreatureStackHealing::SpawnMore, nullptr);
    EXPECT_EQ(stack->count, 3);
    EXPECT_EQ(stack->hitPoints, 7);
}

TEST_F(HealingTest, ADeadStackIsNotHealed) {
    CreatureStack* stack = Stack({2, 0}, 2, nlohmann::json::object(), hero);
    stack->Die(nullptr, nullptr, nullptr);
    recording->log.clear();
    // Resurrect is among the modes, so healing does not raise a stack that has died altogether,
    // and it shows nothing either.
    for (CreatureStackHealing mode :
         {CreatureStackHealing::HitPointsOnly, CreatureStackHealing::Resurrect, CreatureStackHealing::SpawnMore})
        stack->TakeHealing(nullptr, nullptr, 30, mode, nullptr);
    EXPECT_EQ(stack->count, 0);
    EXPECT_EQ(stack->hitPoints, 0);
    EXPECT_TRUE(stack->isDead);
    EXPECT_TRUE(recording->log.empty());
}

class RetaliationTest : public StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        MakePair();
    }
    // A fresh defender and attacker side by side, each with an attack as its default action.
    void MakePair() {
        if (defender) engine::Destroy(defender->object());
        if (attacker) engine::Destroy(attacker->object());
        if (defender || attacker) Frames(1);
        // The reference names the child object "Attack" inside the same template, so the child has
        // to be passed along with these fields.
        const nlohmann::json fields = {{"defaultAction", {{"ref", "$/Attack"}}}};
        const nlohmann::json attack = {{"name", "Attack"}, {"components", {{{"type", "TestAction"}}}}};
        // The defender gets an attack through its template: a creature with a default action.
        defender = StackWithAttack({2, 0}, enemy, fields, attack);
        attacker = StackWithAttack({1, 0}, hero, fields, attack);
        // Taken anew for each pair, because the action belongs to the defender's creature and the
        // earlier one went with the earlier pair. The cast relies on the template's attack being a
        // TestAction.
        action = static_cast<creaturetest::TestAction*>(defender->creature()->GetDefaultAction());
        ASSERT_NE(action, nullptr);
    }
    CreatureStack* StackWithAttack(VoTech::IntVector2 at, boardtest::FakePlayer* side, const nlohmann::json& fields,
                                   const nlohmann::json& child) {
        // The counter is static, so names never repeat while the program runs and each creature is
        // served under a name of its own.
        static int made = 0;
        const std::string name = "Fighter" + std::to_string(++made);
        CreatureStack* stack = StackOf(ServeCreature(name, CreatureJson(fields, nlohmann::json::array({child}))),
                                       field->GetTileAtIndex(at)->transform().position(), side);
        field->AssignStackToTile(stack, field->GetTileAtIndex(at));
        // The count is set before Initialize, so the stack starts out with three creatures.
        stack->count = 3;
        stack->Initialize(side);
        return stack;
    }
    void Flag(CreatureStack* stack, const char* flag) {
        stack->creature()->attributes.custom[flag] = 1;
        // Needed after a direct change to the creature's attributes, so that the stack works out
        // its effective ones again.
        stack->SetAttributesDirty();
    }

    CreatureStack* defender = nullptr;
    CreatureStack* attacker = nullptr;
    creaturetest::TestAction* action = nullptr;
};

TEST_F(RetaliationTest, OncePerRoundUnlessAlwaysRetaliating) {
    EXPECT_EQ(defender->Retaliate(attacker), action);
    EXPECT_EQ(defender->retaliated(), 1);
    EXPECT_EQ(defender->Retaliate(attacker), nullptr);
    // CheckRetaliate applies the once-per-round rule too, even when the distance does not matter.
    EXPECT_EQ(defender->CheckRetaliate(attacker, false), nullptr);
    defender->NewTurn();
    EXPECT_EQ(defender->Retaliate(attacker), action);
    Flag(defender, "alwaysRetaliate");
    EXPECT_EQ(defender->Retaliate(attacker), action);
    // NewTurn set the count back to 0, and the two answers since then make 2. Without the reset it
    // would be 3.
    EXPECT_EQ(defender->retaliated(), 2);
}

TEST_F(RetaliationTest, RefusalsTable) {
    struct Row {
        const char* what;
        std::function<void()> arrange;
    };
    // Each row spoils one thing about a pair that would otherwise strike back. The functions read
    // the members when they are called, so they act on the pair just made and not on the one from
    // SetUp.
    const Row rows[] = {
        {"no target", [] {}},
        {"the same side", [this] { attacker->SetPlayer(enemy); }},
        {"a dead target", [this] { attacker->Die(nullptr, nullptr, nullptr); }},
        {"a dead stack", [this] { defender->Die(nullptr, nullptr, nullptr); }},
        {"a skipped turn", [this] { Flag(defender, "skipTurn"); }},
        {"told not to for this action", [this] { defender->perActionData()[CreatureStack::DontRetaliateKey] = true; }},
        {"an action that cannot target the attacker", [this] { action->targetable = false; }},
        {"an action that is not available", [this] { action->available = false; }},
        {"the attacker is not adjacent",
         [this] {
             field->AssignStackToTile(attacker, field->GetTileAtIndex({0, 0}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Has to come before arrange, or the change would be made to the old pair and a row would
        // inherit the damage done by the row before.
        MakePair();
        row.arrange();
        // This row has nothing to arrange: its change is the missing target itself.
        CreatureStack* target = std::string(row.what) == "no target" ? nullptr : attacker;
        EXPECT_EQ(defender->Retaliate(target), nullptr);
        // A refusal must not use up the round's retaliation.
        EXPECT_EQ(defender->retaliated(), 0);
    }
}

TEST_F(RetaliationTest, WithoutProximityAFarAttackerStillDrawsACounterAttack) {
    field->AssignStackToTile(attacker, field->GetTileAtIndex({0, 0}));
    // The second argument says whether the attacker must be adjacent. From (0, 0) it is two tiles
    // away from the defender, so true refuses and false gives the action.
    EXPECT_EQ(defender->CheckRetaliate(attacker, true), nullptr);
    EXPECT_EQ(defender->CheckRetaliate(attacker, false), action);
    EXPECT_GT(action->updates, 0) << "the action's state is updated before it is asked";
    EXPECT_EQ(defender->retaliated(), 0) << "checking counts nothing";
}

TEST_F(RetaliationTest, DontRetaliateHoldsForOneActionOnly) {
    // The flag is kept under the number of the running action. Once that number moves from 4 to 5,
    // the data is out of date and the map is found empty.
    recording->action = 4;
    defender->perActionData()[CreatureStack::DontRetaliateKey] = true;
    EXPECT_EQ(defender->CheckRetaliate(attacker, true), nullptr);
    recording->action = 5;
    EXPECT_EQ(defender->CheckRetaliate(attacker, true), action);
    EXPECT_TRUE(defender->perActionData().empty());
}

}  // namespace
