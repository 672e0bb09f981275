// The turn, control and outcome effects: burning, a change of side, evasion, the counters of freeze,
// silence, skip turn and stun and their lifetimes, and the veils.
#include <gtest/gtest.h>

#include <functional>

#include "model/board/partial_battle.h"
#include "model/effects/turn_effects.h"
#include "tests/model/effects/effects_fixture.h"

namespace {

using namespace Kestrava;
using effectstest::EffectsTest;
using Attrs = GameData::CreatureAttributes;

// Plays an action against a stack's effects from either end, as its receiver or its sender. A test
// can choose the result the action arrives with, to see whether an effect respects or replaces an
// earlier decision.
class TurnEffectsTest : public EffectsTest {
protected:
    ActionResult Receive(CreatureStack* stack, CreatureStack* source, ActionBase* action,
                         ActionResult start = ActionResult::Apply) {
        ActionState state{start};
        // Runs over a copy of the list, so an effect may change stack->effects while it reacts.
        for (const auto& effect : std::vector(stack->effects)) effect->BeforeReceiveAction(source, action, state);
        return state.result;
    }
    ActionResult Send(CreatureStack* stack, CreatureStack* aimedAt, ActionBase* action,
                      ActionResult start = ActionResult::Apply) {
        ActionState state{start};
        for (const auto& effect : std::vector(stack->effects)) effect->BeforeSendAction(action, aimedAt, state);
        return state.result;
    }
};

TEST_F(TurnEffectsTest, ANamedBurnJoinsItsApplicationsIntoOneHitForAllTheirCreatures) {
    // Two creatures of 100 hit points each give the 200 that the expectations start from.
    CreatureStack* stack = Target({{"maxHitPoints", 100}});
    auto* burn = Builder<BurnEffect>("Flames");
    burn->damage = {ActionDamageType::Magical, 1, 1, 0};
    EffectRules::Apply(burn, enemy, stack, 5);
    // The shared class name joins this application to the first, so the creature counts add up: 5
    // + 3 = 8 creatures at 1 damage each make one hit of 8.
    EffectRules::Apply(burn, enemy, stack, 3);
    ASSERT_EQ(stack->effects.size(), 1u);
    Draws({0.0f, 0.0f});
    Tick(stack, true, 1);
    EXPECT_EQ(stack->totalHitPoints(), 200 - 8);
    EXPECT_TRUE(stack->effects.empty()) << "with turns 1 it burns once";
}

TEST_F(TurnEffectsTest, AnUnnamedBurnStaysTwoEffectsAndBurnsTwice) {
    CreatureStack* stack = Target({{"maxHitPoints", 100}});
    // No class name, so the two applications stay apart. Each tick they deal 5 and 3, the same 8
    // in total as a joined burn, and after two ticks the stack has lost 16.
    auto* burn = Builder<BurnEffect>();
    burn->damage = {ActionDamageType::Magical, 1, 1, 0};
    burn->turns = 2;
    EffectRules::Apply(burn, enemy, stack, 5);
    EffectRules::Apply(burn, enemy, stack, 3);
    ASSERT_EQ(stack->effects.size(), 2u);
    Draws({0.0f, 0.0f, 0.0f, 0.0f});
    Tick(stack, true, 1);
    EXPECT_EQ(stack->totalHitPoints(), 200 - 8);
    EXPECT_EQ(stack->effects.size(), 2u);
    Tick(stack, true, 2);
    EXPECT_EQ(stack->totalHitPoints(), 200 - 16);
    EXPECT_TRUE(stack->effects.empty());
}

TEST_F(TurnEffectsTest, ABurningStackThatWaitsBurnsAgainButTicksOnce) {
    CreatureStack* stack = Target({{"maxHitPoints", 100}});
    auto* burn = Builder<BurnEffect>("Flames");
    // A fixed 4 from a single creature, so every burn costs exactly 4 hit points.
    burn->damage = {ActionDamageType::Raw, 4, 4, 0};
    burn->turns = 2;
    EffectRules::Apply(burn, enemy, stack, 1);
    Draws({0.0f, 0.0f, 0.0f});
    Tick(stack, true, 1);
    // The repeated round number is what marks this as the same turn: the damage is dealt again, 4
    // + 4 = 8, but the duration of 2 goes down only once.
    Tick(stack, true, 1);  // its turn starts again after waiting
    EXPECT_EQ(stack->totalHitPoints(), 200 - 8);
    ASSERT_EQ(stack->effects.size(), 1u) << "the cookie was ticked only once this round";
    // A new round number takes the second and last turn off the burn.
    Tick(stack, true, 2);
    EXPECT_TRUE(stack->effects.empty());
}

TEST_F(TurnEffectsTest, ControlMovesTheStackToTheApplyingSideUntilItEnds) {
    CreatureStack* stack = Target({}, {1, 1}, hero);
    auto* control = Builder<ControlEffect>("Charm");
    EffectRules::Apply(control, enemy, stack, 1);
    EXPECT_EQ(stack->player(), enemy);
    // No battle is bound here, so the change is carried out by the time Apply returns and nothing
    // is left waiting.
    EXPECT_FALSE(stack->hasSideChangePending());
    EXPECT_EQ(TicksToExpire(stack, false), 1);
    EXPECT_EQ(stack->player(), hero) << "the stack goes back to the side it started on";
}

TEST_F(TurnEffectsTest, ACookieWithoutAPlayerLeavesTheStackOnItsSide) {
    CreatureStack* stack = Target({}, {1, 1}, hero);
    // The null player stands for an effect that nobody applied: there is no side to move to, so
    // the stack must stay where it is.
    EffectRules::Apply(Builder<ControlEffect>("Charm"), nullptr, stack, 1);
    EXPECT_EQ(stack->player(), hero);
}

TEST_F(TurnEffectsTest, AttributeReadsNeverChangeTheSide) {
    // A battle that makes side changes at its own safe point.
    struct Deferring final : Kestrava::PartialBattle {
        Deferring() : PartialBattle("Deferring") {}
        Field* field() const override { return nullptr; }
        // Only records the request, so the side stays unchanged until the test itself calls
        // ApplySideChange.
        void OnSideChangeRequested(CreatureStack* s) override { requested.push_back(s); }
        std::vector<CreatureStack*> requested;
        // Declared last, so the list of requests exists before the battle is bound and could be
        // handed one.
        engine::Connection binding = BattleSeam::Bind(*this);
    };
    CreatureStack* stack = Target({}, {1, 1}, hero);
    Deferring battle;
    EffectRules::Apply(Builder<ControlEffect>("Charm"), enemy, stack, 1);
    // Forces the attributes to be computed again with the control effect in place, which is the
    // moment a change of side could slip in.
    stack->SetAttributesDirty();
    Attributes(stack);
    EXPECT_EQ(stack->player(), hero) << "nothing changes sides while the attributes are computed";
    // One request, although the attributes were computed anew: a change already waiting is not
    // asked for twice.
    ASSERT_EQ(battle.requested.size(), 1u);
    stack->ApplySideChange();
    EXPECT_EQ(stack->player(), enemy);
}

TEST_F(TurnEffectsTest, EvasionTakesTheHighestChanceAndOnlyAgainstTheOtherSide) {
    CreatureStack* stack = Target({}, {1, 1}, hero);
    CreatureStack* foe = Target({}, {2, 1}, enemy);
    CreatureStack* friendly = Target({}, {1, 0}, hero);
    auto* low = Builder<EvasionEffect>();
    low->evasionProbability = 0.3f;
    auto* high = Builder<EvasionEffect>();
    high->evasionProbability = 0.6f;
    EffectRules::Apply(low, hero, stack, 1);
    EffectRules::Apply(high, hero, stack, 1);
    struct Row {
        float draw;
        ActionResult expected;
    };
    // The draws lie on both sides of 0.6, the higher chance. Adding the chances would give 0.9 and
    // combining them as independent ones 0.72, and either would wrongly evade at 0.61.
    for (const Row& row : {Row{0.59f, ActionResult::Evasion}, Row{0.61f, ActionResult::Apply}}) {
        Draws({row.draw});
        EXPECT_EQ(Receive(stack, foe, nullptr), row.expected) << row.draw;
    }
    // A draw of 0.0 would evade if it were used, so it exposes any case below that draws when it
    // should not: a friendly source, an action that already misses, and no source.
    Draws({0.0f});
    EXPECT_EQ(Receive(stack, friendly, nullptr), ActionResult::Apply);
    EXPECT_EQ(Receive(stack, foe, nullptr, ActionResult::Miss), ActionResult::Miss);
    EXPECT_EQ(Receive(stack, nullptr, nullptr), ActionResult::Apply);
    EXPECT_EQ(scripted->draws(), 0u) << "no draw when evasion cannot apply";
}

TEST_F(TurnEffectsTest, CountersAndLifetimesTable) {
    struct Row {
        const char* what;
        // A function instead of a ready builder, so each row makes its own only when its turn in
        // the loop comes.
        std::function<CreatureStackEffectBuilder*()> make;
        std::string_view counter;
        bool beforeTurn;
        int ticks;
    };
    const Row rows[] = {
        {"freeze", [this] { return Builder<FreezeEffect>(); }, Attrs::CantMove, false, 1},
        {"silence", [this] { return Builder<SilenceEffect>(); }, Attrs::Silence, false, 1},
        {"skip turn", [this] { return Builder<SkipTurnEffect>(); }, Attrs::SkipTurn, false, 1},
        {"skip turn for three",
         [this] {
             // The builder's type is known only in here, so turns is set before it is returned as
             // the base type.
             auto* b = Builder<SkipTurnEffect>();
             b->turns = 3;
             return b;
         },
         Attrs::SkipTurn, false, 3},
        // A stun of one turn holds through the tick that starts the turn it skips and ends at the next.
        {"stun", [this] { return Builder<StunEffect>(); }, Attrs::SkipTurn, true, 2},
        {"stun for two",
         [this] {
             // Two turns take three ticks: the first tick starts the first skipped turn without
             // ending anything, so a stun needs one tick more than its turns.
             auto* b = Builder<StunEffect>();
             b->turns = 2;
             return b;
         },
         Attrs::SkipTurn, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row uses the default tile (1, 1), which is why the stack is destroyed and a frame
        // run at the end of the loop.
        CreatureStack* stack = Target({{"speed", 3}});
        EffectRules::Apply(row.make(), enemy, stack, 1);
        EXPECT_EQ(Counter(Attributes(stack), row.counter), 1);
        EXPECT_EQ(TicksToExpire(stack, row.beforeTurn), row.ticks);
        // Read after the last tick, to show that the counter goes away together with the effect.
        EXPECT_EQ(Counter(Attributes(stack), row.counter), 0);
        engine::Destroy(stack->object());
        Frames(1);
    }
}

TEST_F(TurnEffectsTest, AStunOfOneTurnSkipsExactlyTheNextTurn) {
    CreatureStack* stack = Target({{"speed", 3}});
    EffectRules::Apply(Builder<StunEffect>(), enemy, stack, 1);
    // Each turn: the start-of-turn tick, then the turn loop asks whether the turn is skipped.
    std::vector<bool> skipped;
    for (int round = 1; round <= 3; ++round) {
        // The tick has to come before the read, as in a real turn. Round 1 keeps the stun and the
        // turn is skipped; the tick of round 2 ends it, so rounds 2 and 3 are played.
        Tick(stack, true, round);
        skipped.push_back(Attributes(stack).IsSet(Attrs::SkipTurn));
    }
    EXPECT_EQ(skipped, (std::vector<bool>{true, false, false}));
    // The full speed is back as action points once the stun is gone.
    EXPECT_EQ(stack->GetActionPoints(), 3);
}

TEST_F(TurnEffectsTest, SkipTurnsStackAsSeparateEffectsAndFreezeMarksItsEffect) {
    CreatureStack* stack = Target();
    auto* skip = Builder<SkipTurnEffect>();
    EffectRules::Apply(skip, hero, stack, 1);
    // Applying the same builder again does not refresh the first effect: both stay, and their
    // counters add up to 2.
    EffectRules::Apply(skip, hero, stack, 1);
    EXPECT_EQ(stack->effects.size(), 2u);
    EXPECT_EQ(Counter(Attributes(stack), Attrs::SkipTurn), 2);
    EXPECT_EQ(stack->effects[0]->type(), CreatureStackEffectType::NotCasted);
    EffectRules::Apply(Builder<FreezeEffect>("Frost"), enemy, stack, 1);
    // The id is fixed by the kind of effect, so the class name Frost given to the builder does not
    // show in it.
    EXPECT_EQ(stack->effects.back()->id(), "Freeze");
    EXPECT_EQ(stack->effects.back()->flags, CreatureStackEffectFlags::CantMove);
    EXPECT_EQ(stack->GetActionPoints(), 0);
}

TEST_F(TurnEffectsTest, ARangedVeilSparesCloseRangeShotsAndOtherActions) {
    CreatureStack* stack = Target();
    CreatureStack* foe = Target({}, {2, 1}, enemy);
    EffectRules::Apply(Builder<RangedVeilEffect>(), enemy, stack, 1);
    effectstest::KindAction* shot = Action(false, true);
    EXPECT_EQ(Send(stack, foe, shot), ActionResult::Miss) << "a miss chance of 1 draws nothing";
    // The same shot again with only its range changed, so the different result can come from
    // nothing else.
    shot->closeRange = true;
    EXPECT_EQ(Send(stack, foe, shot), ActionResult::Apply);
    EXPECT_EQ(Send(stack, foe, Action(true, false)), ActionResult::Apply);
    // The veil replaces an earlier Evasion with its own Miss, whereas the evasion effect above
    // leaves a Miss alone.
    EXPECT_EQ(Send(stack, foe, Action(false, true), ActionResult::Evasion), ActionResult::Miss);
}

TEST_F(TurnEffectsTest, AVeilMakesOnlyTheDefaultAttackMiss) {
    // Points the creature's default action at its child named Attack, which is created together
    // with the stack below.
    const nlohmann::json fields = {{"defaultAction", {{"ref", "$/Attack"}}}};
    CreatureStack* stack =
        Stack({1, 1}, 2, nlohmann::json::object(), hero, fields,
              nlohmann::json::array({{{"name", "Attack"}, {"components", {{{"type", "TestAction"}}}}}}));
    CreatureStack* foe = Target({}, {2, 1}, enemy);
    auto* veil = Builder<VeilEffect>();
    veil->missChance = 0.5f;
    EffectRules::Apply(veil, enemy, stack, 1);
    // The veil must be given this very action object, since the creature's default action is what
    // it compares against.
    ActionBase* attack = stack->creature()->GetDefaultAction();
    ASSERT_NE(attack, nullptr);
    // Against a miss chance of 0.5 the draw of 0.25 misses and 0.75 gets through.
    Draws({0.25f, 0.75f});
    EXPECT_EQ(Send(stack, foe, attack), ActionResult::Miss);
    EXPECT_EQ(Send(stack, foe, attack), ActionResult::Apply);
    EXPECT_EQ(Send(stack, foe, Action(true, false)), ActionResult::Apply) << "a special action";
    EXPECT_EQ(Send(stack, stack, attack), ActionResult::Apply) << "aimed at the veiled stack itself";
    // Only the two default attacks on the foe drew a number. The special action and the one aimed
    // at the stack itself were let through before any draw.
    EXPECT_EQ(scripted->draws(), 2u);
}

}  // namespace
