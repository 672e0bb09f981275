// The action framework: when an animated action applies, how the effects of both stacks turn an application
// into a miss or an evasion, charges and cooldowns over the owner's turns, silence, targeting by fields, the
// success roll of an effect and the default target list.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/localization/localization.h"
#include "model/creatures/action_effects.h"
#include "model/creatures/spell.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::CountingAction;
using actiontest::ScriptedAnimation;
using Kestrava::ActionResult;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureAction;
using Kestrava::CreatureStack;
using nlohmann::json;

// The fixture puts two stacks of two side by side in row 1, the hero's in column 0 and the enemy's
// in column 1. The tests drive the attacker's CountingAction at a tile and read back what it
// recorded.
class AnimatedActionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        attacker = Fighter({0, 1}, 2, hero, {{"type", "CountingAction"}});
        defender = Fighter({1, 1}, 2, enemy, {{"type", "CountingAction"}});
        action = ActionOf<CountingAction>(attacker);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the action
        // without checking it for null.
        ASSERT_NE(action, nullptr);
    }
    // Builds an animation on an object of its own. Here length is a number of frames, and frames
    // lists those in which the event is raised; an empty list means it is never raised.
    ScriptedAnimation* Animation(int length, std::vector<int> frames) {
        auto* a =
            engine::Object::Create("Animation " + std::to_string(++animations))->AddComponent<ScriptedAnimation>();
        a->length = length;
        a->eventFrames = std::move(frames);
        return a;
    }

    // These are filled in SetUp, and googletest builds a fresh fixture for each test, so no stack
    // or recorded application carries over from one test to the next.
    CreatureStack* attacker = nullptr;
    CreatureStack* defender = nullptr;
    CountingAction* action = nullptr;
    // Increased before use, so the first object is named "Animation 1" and no two animations of a
    // test share a name.
    int animations = 0;
};

// One action object runs through all the rows. Whatever a row can change, namely the animation,
// allowMultipleApply and the recorded applications, is therefore set again before each use.
TEST_F(AnimatedActionTest, ApplyEventTable) {
    struct Row {
        const char* what;
        int length;
        std::vector<int> frames;
        bool multiple;
        bool twin;
        std::size_t applications;
    };
    const Row rows[] = {
        {"the event once", 4, {2}, false, false, 1},
        {"the event in two frames, once without multiple applies", 5, {1, 3}, false, false, 1},
        {"the event in two frames, twice with multiple applies", 5, {1, 3}, true, false, 2},
        {"two animations raising it in one frame apply once", 4, {2}, true, true, 1},
        {"the event never comes: once at the end", 4, {}, false, false, 1},
        {"another event name is not the apply event", 4, {}, false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedAnimation* played = Animation(row.length, row.frames);
        // The twin has the same length and event frames but is a separate object, so the event
        // arrives twice in frame 2. One application is still expected with multiple applies
        // allowed: repeats count by frame, not by event.
        if (row.twin) played->twin = Animation(row.length, row.frames);
        action->actionAnimation = played;
        action->allowMultipleApply = row.multiple;
        // The action outlives the row, so without this the size check below would count the
        // applications of earlier rows too.
        action->applied.clear();
        ASSERT_TRUE(Run(action, defender->tile()));
        EXPECT_EQ(action->applied.size(), row.applications);
        EXPECT_EQ(action->lastTile, defender->tile());
        // The animation is played once however often its event leads to an application.
        EXPECT_EQ(played->plays, 1);
        EXPECT_EQ(action->animationSequence(), nullptr) << "the sequence goes back when the use ends";
    }
}

TEST_F(AnimatedActionTest, TheEventAppliesInTheFrameItIsRaisedAndTheUseEndsAfterTheAnimation) {
    action->actionAnimation = Animation(6, {2});
    // The routine is started by hand instead of through Run, so that the test can advance one
    // frame at a time and count them.
    const engine::WaitHandle step = action->StartRoutine(action->Logic(defender->tile()));
    // The frame count is read right after the start and serves as the zero for the frame in which
    // the action applies.
    const std::int64_t start = eng().time().frameCount;
    int frames = 0;
    // The limit of 50 frames keeps a step that never finishes from hanging the test.
    while (!step.finished() && frames < 50) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(action->applied.size(), 1u);
    // The list stores the frame count of each application. If the start was frame 100, an event in
    // frame 2 of the animation must leave 102 here.
    EXPECT_EQ(action->applied[0] - start, 2) << "applied in the frame the event was raised";
    EXPECT_GE(frames, 6) << "the step waits for the animation to end";
}

TEST_F(AnimatedActionTest, WithoutAnAnimationItAppliesAtOnceAndTheOwnerFacesTheTarget) {
    action->actionAnimation = nullptr;
    // The attacker is first turned away from the defender, so the facing check at the end can pass
    // only if the use itself turns it.
    attacker->creature()->Look(true);
    const engine::WaitHandle step = action->StartRoutine(action->Logic(defender->tile()));
    // A single frame has to be enough for the application. The step as a whole may take longer,
    // which is why the loop below grants it up to 20 more frames before it must be finished.
    Frames(1);
    EXPECT_EQ(action->applied.size(), 1u);
    for (int i = 0; i < 20 && !step.finished(); ++i) Frames(1);
    EXPECT_TRUE(step.finished());
    EXPECT_FALSE(attacker->creature()->isLookingLeft()) << "the target stands to the right";
}

// An effect of the target that turns every action it receives into the given result.
class DodgeEffect final : public Kestrava::CreatureStackEffect {
public:
    // The result is fixed at construction, so a test needs a new effect for each outcome it wants
    // to force.
    explicit DodgeEffect(ActionResult r) : result(r) {}
    std::string id() const override { return "Dodge"; }
    bool isActive() const override { return true; }
    Kestrava::CreatureStackEffectType type() const override { return Kestrava::CreatureStackEffectType::Mechanics; }
    Kestrava::CreatureStackEffectIndication GetIndication() const override {
        return Kestrava::CreatureStackEffectIndication::None;
    }
    // The state comes by reference and is shared with the running action. Overwriting its result
    // is all the effect does; the action reads it afterwards and shows a miss or an evasion
    // instead of applying.
    void BeforeReceiveAction(CreatureStack*, Kestrava::ActionBase*, Kestrava::ActionState& state) override {
        state.result = result;
    }
    ActionResult result;
};

TEST_F(AnimatedActionTest, AMissOrAnEvasionIsShownInsteadOfApplying) {
    action->actionAnimation = nullptr;
    for (ActionResult result : {ActionResult::Evasion, ActionResult::Miss}) {
        SCOPED_TRACE(static_cast<int>(result));
        // Removes the effect of the previous round, so that one DodgeEffect alone decides the
        // result of this one.
        defender->effects.clear();
        defender->AddEffectToList(std::make_shared<DodgeEffect>(result));
        recording->log.clear();
        action->applied.clear();
        // The use still runs to its end and reports success. A miss or an evasion replaces the
        // application, not the use.
        ASSERT_TRUE(Run(action, defender->tile()));
        EXPECT_TRUE(action->applied.empty());
        EXPECT_EQ(recording->last(), result == ActionResult::Miss ? "miss" : "evasion");
    }
    // The action's own BeforeAction decides last.
    defender->effects.clear();
    // The defender has no effects at this point, so the miss can only come from the action itself.
    action->forced = ActionResult::Miss;
    recording->log.clear();
    ASSERT_TRUE(Run(action, defender->tile()));
    EXPECT_TRUE(action->applied.empty());
    EXPECT_EQ(recording->last(), "miss");
}

// The tile at column 3 holds no stack, so there is no target whose effects could be asked. The
// application still happens once, and the empty log shows that neither a miss nor an evasion was
// presented.
TEST_F(AnimatedActionTest, AnEmptyTargetTileSkipsTheHooksAndStillApplies) {
    action->actionAnimation = nullptr;
    action->forced.reset();
    ASSERT_TRUE(Run(action, Tile({3, 1})));
    EXPECT_EQ(action->applied.size(), 1u);
    EXPECT_TRUE(recording->log.empty());
}

// Cooldowns

class CooldownTest : public ActionTest {
protected:
    // Builds a stack whose creature has a plain default action and a child object "Special"
    // carrying the action under test. The caller's fields are copied and the type is set last, so
    // a row needs to name only the fields it is about. Each call takes the next column of row 1,
    // so several specials can stand on the board within one test.
    CreatureAction* Special(const json& fields) {
        json action = fields;
        action["type"] = "CountingAction";
        stack = Fighter({next++, 1}, 2, hero, {{"type", "CountingAction"}}, json::object(), 1,
                        json::array({{{"name", "Special"}, {"components", {action}}}}));
        // The default action is found first; the special is its child's.
        CreatureAction* special = stack->creature()->object()->GetComponentsInChildren<CreatureAction>(true).back();
        special->SetOwner(stack);
        special->Initialize();
        return special;
    }
    // The availability on each of the owner's turns, one letter a turn: "-" unavailable, "A" available.
    static std::string Turns(CreatureAction* a, int turns, std::vector<int> usedOn = {}) {
        std::string seen;
        for (int t = 1; t <= turns; ++t) {
            a->NewTurn();
            const bool available = a->IsAvailable();
            seen += available ? 'A' : '-';
            // A use listed for a turn on which the action is unavailable is dropped, so usedOn has
            // to match the letters expected.
            if (available && std::find(usedOn.begin(), usedOn.end(), t) != usedOn.end()) a->Consume();
        }
        return seen;
    }
    void SetUp() override {
        ActionTest::SetUp();
        // The tests place stacks as far out as column 8, which is why they switch to the big
        // board.
        BigBoard();
    }
    // The stack of the latest Special call. Another call overwrites it, so a test that still needs
    // the earlier stack has to fetch what it wants first.
    CreatureStack* stack = nullptr;
    // The column for the next stack, increased by each Special call so that no two stacks are put
    // on one tile.
    int next = 0;
};

TEST_F(CooldownTest, TurnsTable) {
    struct Row {
        const char* what;
        json fields;
        std::vector<int> usedOn;
        const char* turns;
    };
    // In "--A-A" the use on turn 3 starts a cooldown of 2, which reads 1 on turn 4 and 0 on turn
    // 5. In "A--A---" the second use spends the last charge, so the final dashes come from the
    // missing charges and not from a cooldown.
    const Row rows[] = {
        {"no cooldown", json::object(), {1, 2, 3}, "AAAA"},
        {"cooldown 3 after a use on turn 1", {{"cooldown", 3}}, {1}, "A--AA"},
        {"cooldown 1 blocks no turn", {{"cooldown", 1}}, {1, 2, 3}, "AAAA"},
        // The initial cooldown is the number of the owner's turns before the first use.
        {"initial cooldown 1", {{"initialCooldown", 1}}, {}, "-AAA"},
        {"initial cooldown 2", {{"initialCooldown", 2}}, {}, "--AA"},
        {"initial cooldown 2, then cooldown 2", {{"initialCooldown", 2}, {"cooldown", 2}}, {3}, "--A-A"},
        {"two charges with cooldown 3: no cooldown after the last",
         {{"charges", 2}, {"cooldown", 3}},
         {1, 4},
         "A--A---"},
        {"locked", {{"isLocked", true}}, {}, "---"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureAction* special = Special(row.fields);
        // The expected string also sets the number of turns played, one for each letter.
        EXPECT_EQ(Turns(special, static_cast<int>(std::string(row.turns).size()), row.usedOn), row.turns);
    }
}

TEST_F(CooldownTest, ChargesAndTheCooldownFraction) {
    CreatureAction* special = Special({{"charges", 2}, {"cooldown", 3}});
    EXPECT_EQ(special->GetChargesLeft(), 2);
    special->NewTurn();
    special->Consume();
    EXPECT_EQ(special->cooldownTurnsLeft(), 3);
    // The fraction is the turns left over the full cooldown, here 3 / 3, so it starts at 1 and
    // falls towards 0.
    EXPECT_FLOAT_EQ(special->GetCooldown(), 1.0f);
    special->NewTurn();
    EXPECT_FLOAT_EQ(special->GetCooldown(), 2.0f / 3.0f);
    // The delta is the size of the last step: the fraction went from 1 to 2/3, a change of 1/3.
    EXPECT_FLOAT_EQ(special->cooldownDelta, 1.0f / 3.0f);
    EXPECT_TRUE(special->shouldNotify);
    // Two more turns bring the counter from 2 to 0, which makes the second and last charge usable.
    special->NewTurn();
    special->NewTurn();
    EXPECT_TRUE(special->IsAvailable());
    EXPECT_TRUE(special->Consume()) << "it ends the turn";
    EXPECT_EQ(special->GetChargesLeft(), 0);
    EXPECT_EQ(special->cooldownTurnsLeft(), 0) << "the last charge starts no cooldown";
    EXPECT_FALSE(special->IsAvailable());
    // Without a charges field the answer is -1, meaning no limit, which differs from the 0 of an
    // action that has used its charges up.
    EXPECT_EQ(Special({})->GetChargesLeft(), -1);
}

// WillBeAvailableOnCreatureTurn looks one turn ahead, so one remaining turn of cooldown still
// counts as ready. With an initial cooldown of 2, two turns remain after the first NewTurn, which
// is too many, and one after the second, which is allowed.
TEST_F(CooldownTest, TheComingTurnAllowsOneTurnOfCooldownUnlessTheOwnerWaits) {
    CreatureAction* special = Special({{"initialCooldown", 2}});
    special->NewTurn();  // turn 1: 2 turns to go
    EXPECT_FALSE(special->WillBeAvailableOnCreatureTurn());
    special->NewTurn();  // turn 2: available on turn 3
    EXPECT_FALSE(special->IsAvailable());
    EXPECT_TRUE(special->WillBeAvailableOnCreatureTurn());
    EXPECT_FALSE(special->IsAvailable()) << "the slack is for the question about the coming turn only";
    // For a waiting stack the coming turn is still the current one. No further NewTurn will lower
    // the counter before it acts, so the one remaining turn blocks it.
    stack->isWaiting = true;
    EXPECT_FALSE(special->WillBeAvailableOnCreatureTurn()) << "a waiting stack still plays this turn";
}

// An action whose availability question fails.
class FailingAction final : public CreatureAction {
public:
    // Throws while the flag is set and otherwise gives the normal answer.
    // WillBeAvailableOnCreatureTurn asks through this method, so the exception strikes while the
    // one-turn allowance is in force.
    bool IsAvailable() override {
        if (fail) throw std::runtime_error("no answer");
        return CreatureAction::IsAvailable();
    }
    bool fail = false;
};

TEST_F(CooldownTest, TheComingTurnsSlackEndsAlsoWhenTheQuestionFails) {
    auto* a = engine::Object::Create("Failing")->AddComponent<FailingAction>();
    // One turn must be left when the question fails. With none left the action would be available
    // with or without the allowance, and the test could not tell whether it had ended.
    a->initialCooldown = 1;
    a->SetOwner(Fighter({8, 1}, 1, hero, {{"type", "CountingAction"}}));
    a->Initialize();
    a->NewTurn();  // one turn left
    a->fail = true;
    EXPECT_THROW(a->WillBeAvailableOnCreatureTurn(), std::runtime_error);
    a->fail = false;
    // One turn of cooldown remains, so true here would mean the allowance had survived the
    // exception. The line after it shows that a normal question about the coming turn still works.
    EXPECT_FALSE(a->IsAvailable());
    EXPECT_TRUE(a->WillBeAvailableOnCreatureTurn());
}

TEST_F(CooldownTest, SilenceStopsASpecialsCooldownButNotTheDefaultAction) {
    CreatureAction* special = Special({{"cooldown", 2}});
    CreatureAction* standard = stack->creature()->GetDefaultAction();
    // The special's JSON fields do not reach the default action, so its cooldown is set directly,
    // after initialization and before the first use.
    standard->cooldown = 2;
    special->NewTurn();
    standard->NewTurn();
    special->Consume();
    standard->Consume();
    stack->creature()->attributes.custom["silence"] = 1;
    // The attribute was written directly, so the stack is told that its attributes have changed.
    // The same pair of lines appears again for the second stack below.
    stack->SetAttributesDirty();
    // Three turns are more than the cooldown of 2, so a counter that kept running would be at 0.
    // The special must still read 2, while the default action has run down.
    for (int turn = 0; turn < 3; ++turn) {
        special->NewTurn();
        standard->NewTurn();
    }
    EXPECT_EQ(special->cooldownTurnsLeft(), 2);
    EXPECT_FALSE(special->IsAvailable());
    EXPECT_FALSE(special->HasAvailabilityDescription()) << "the cooldown, not the silence, blocks it";
    EXPECT_EQ(standard->cooldownTurnsLeft(), 0);
    EXPECT_TRUE(standard->IsAvailable());
    // This call makes a new stack and points the fixture at it, so the silence has to be set again
    // on the new creature. Having no cooldown, this special can be blocked by the silence alone.
    CreatureAction* ready = Special({});
    stack->creature()->attributes.custom["silence"] = 1;
    stack->SetAttributesDirty();
    EXPECT_FALSE(ready->IsAvailable());
    EXPECT_TRUE(ready->HasAvailabilityDescription());
    // Checked apart from the comparison below, which would also hold if both texts were empty.
    EXPECT_FALSE(ready->GetAvailabilityDescription().empty());
    EXPECT_EQ(ready->GetAvailabilityDescription(), VoTech::Localization::GetMessage("Actions.SilenceNotAvailable"));
}

// Targeting by fields and the default target list

class TargetingTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        BigBoard();
    }
};

// With rangeMin 2 and range 3 both limits count as inside, so the enemies at distances 2 and 3 can
// be struck while those at 1 and 4 cannot.
TEST_F(TargetingTest, RingOfDistancesTable) {
    CreatureStack* owner =
        Fighter({2, 2}, 1, hero, {{"type", "ActionRanged"}, {"targetType", 1}, {"range", 3}, {"rangeMin", 2}});
    auto* a = ActionOf<Kestrava::LegacyCreatureAction>(owner);
    ASSERT_NE(a, nullptr);
    Fighter({3, 2}, 1, enemy, {{"type", "CountingAction"}});  // distance 1
    Fighter({4, 2}, 1, enemy, {{"type", "CountingAction"}});  // 2
    Fighter({5, 2}, 1, enemy, {{"type", "CountingAction"}});  // 3
    Fighter({6, 2}, 1, enemy, {{"type", "CountingAction"}});  // 4
    Fighter({2, 4}, 1, hero, {{"type", "CountingAction"}});   // an ally at 2
    // The state is updated once all the stacks are placed and before the first CheckTarget.
    a->UpdateState();
    EXPECT_EQ(a->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::None);
    EXPECT_EQ(a->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(a->CheckTarget(Tile({5, 2})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(a->CheckTarget(Tile({6, 2})), ActionTargetCheckInfo::None);
    EXPECT_EQ(a->CheckTarget(Tile({2, 4})), ActionTargetCheckInfo::None) << "not an enemy";
    EXPECT_EQ(a->CheckTarget(Tile({1, 0})), ActionTargetCheckInfo::Hint) << "an empty free tile in the ring";
    EXPECT_EQ(a->CheckTarget(Tile({1, 1})), ActionTargetCheckInfo::None) << "an empty tile too close";
    // The type is changed without another UpdateState and the answers follow at once. The free
    // tile that was only a hint and the ally that was refused both become targets, as they lie
    // within the ring.
    a->targetType = Kestrava::ActionTargetType::AnyTile;
    EXPECT_EQ(a->CheckTarget(Tile({1, 0})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(a->CheckTarget(Tile({2, 4})), ActionTargetCheckInfo::Action);
}

// Each entry tells whom to strike, from which tile, and how far to walk to get there. The
// neighbour needs no step and is struck from the owner's own tile; the enemy at {3, 3} needs one
// step, to {2, 2}.
TEST_F(TargetingTest, TheDefaultTargetListTakesTheLivingOfTheTypeWithinAWalk) {
    CreatureStack* owner =
        Fighter({1, 1}, 1, hero, {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"maxValue", 1}}}});
    CreatureStack* near = Fighter({2, 1}, 1, enemy, {{"type", "CountingAction"}});
    CreatureStack* walk = Fighter({3, 3}, 1, enemy, {{"type", "CountingAction"}});
    Fighter({8, 1}, 1, enemy, {{"type", "CountingAction"}});  // too far for 3 points
    Fighter({1, 2}, 1, hero, {{"type", "CountingAction"}});   // an ally
    auto* a = ActionOf(owner);
    const std::vector<Kestrava::ActionTarget> targets = a->CreatureTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].stack, near);
    EXPECT_EQ(targets[0].distanceToAct, 0);
    EXPECT_EQ(targets[0].positionToAct, owner->tile());
    EXPECT_EQ(targets[1].stack, walk);
    EXPECT_EQ(targets[1].distanceToAct, 1);
    EXPECT_EQ(targets[1].positionToAct, Tile({2, 2}));
    int asked = 0;
    // The first call makes the counter 1, and 1 < 1 is false, so the callback asks to stop. Two
    // targets exist, so a count of 2 would mean the answer was ignored.
    a->EnumerateCreatureTargets([&](const Kestrava::ActionTarget&) { return ++asked < 1; });
    EXPECT_EQ(asked, 1) << "the list stops when the caller does";
}

// Effects of actions

using EffectRollTest = ActionTest;

TEST_F(EffectRollTest, SureAndImpossibleRollsDrawNothingAndOthersDrawOnce) {
    // These are the only two values supplied, and both are meant for the 50 % rolls. The first
    // three calls must leave them untouched, which the count of 0 confirms.
    Draws({0.5f, 0.51f});
    EXPECT_TRUE(Kestrava::CreatureActionExtensions::RollPercent(100));
    EXPECT_FALSE(Kestrava::CreatureActionExtensions::RollPercent(0));
    EXPECT_FALSE(Kestrava::CreatureActionExtensions::RollPercent(-5));
    EXPECT_EQ(scripted->draws(), 0u);
    EXPECT_TRUE(Kestrava::CreatureActionExtensions::RollPercent(50)) << "a draw of 0.5 is not above 50 %";
    // The second draw, 0.51, is above 50 % and fails. Together with the success at exactly 0.5,
    // this pins the boundary as inclusive.
    EXPECT_FALSE(Kestrava::CreatureActionExtensions::RollPercent(50));
    EXPECT_EQ(scripted->draws(), 2u);
}

TEST_F(EffectRollTest, AnEffectIsAddedAfterItsRollAndNotToARefusingStack) {
    CreatureStack* target = Fighter({1, 1}, 2, enemy, {{"type", "CountingAction"}});
    auto* builder = engine::Object::Create("Builder")->AddComponent<stacktest::TestBuilder>();
    builder->className = "Poison";
    // The second member works against the effect: with 0 it is added, with 100 it is not.
    Kestrava::ActionEffect sure{builder, 0, {}};
    Kestrava::ActionEffect never{builder, 100, {}};
    // No draws are supplied, because both effects are certain one way or the other and must be
    // settled without one.
    Draws({});
    EXPECT_NE(Kestrava::CreatureActionExtensions::Apply(sure, hero, target, 2, nullptr), nullptr);
    EXPECT_EQ(Kestrava::CreatureActionExtensions::Apply(never, hero, target, 2, nullptr), nullptr);
    EXPECT_EQ(target->effects.size(), 1u);
    // PreAnimate settles the rolls in the order of the list and only notes each outcome in apply,
    // so an animation can know the result before the stack changes.
    const auto rolled = Kestrava::CreatureActionExtensions::PreAnimate(std::vector{sure, never}, target, nullptr);
    ASSERT_EQ(rolled.size(), 2u);
    EXPECT_TRUE(rolled[0].apply);
    EXPECT_FALSE(rolled[1].apply);
    EXPECT_EQ(target->effects.size(), 1u) << "pre-animating adds nothing yet";
    EXPECT_EQ(scripted->draws(), 0u);
}

}  // namespace

namespace {

// A side that allows a spell while it has the rage for it, and pays.
class CastingSide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return 0; }
    bool onRightSide() const override { return false; }
    // Having exactly the cost is enough: 7 rage pays for a cost of 7.
    bool CheckSpellAvailable(Kestrava::Spell* spell) override { return rage >= spell->GetCost(); }
    // Subtracts without a check of its own, so the availability has to be asked before the cast.
    void ConsumeSpell(Kestrava::Spell* spell) override { rage -= spell->GetCost(); }
    int rage = 10;
};

// Adds nothing, so the tests see the behaviour of Spell itself.
class TestSpell final : public Kestrava::Spell {};

class CostMeta final : public Kestrava::SpellMeta {
public:
    // The cost is fixed and differs from the rageCost the test gives its spell, so the answer
    // shows which of the two was used.
    std::int32_t GetCost(Kestrava::Spell*) override { return 7; }
    void Consume(Kestrava::Spell*) override { ++casts; }
    int casts = 0;
};

class CastCounter final : public engine::Component {
public:
    // Subscribes on construction, so the counter has to be on the spell's object before the cast
    // it should hear.
    CastCounter() {
        OnMessage(Kestrava::Spell::ConsumeMessage, [this](const std::any&) { ++heard; });
    }
    int heard = 0;
};

using SpellTest = ActionTest;

TEST_F(SpellTest, ASideCastsWhatItCanPayForAndTheTurnGoesOn) {
    auto* side = engine::Object::Create("Side")->AddComponent<CastingSide>();
    engine::Object* o = engine::Object::Create("Spell");
    auto* spell = o->AddComponent<TestSpell>();
    auto* heard = o->AddComponent<CastCounter>();
    spell->rageCost = 4;
    EXPECT_FALSE(spell->IsAvailable()) << "a spell without its side";
    spell->SetPlayer(side);
    EXPECT_TRUE(spell->IsAvailable());
    // This is the opposite of the special action above, whose Consume returns true because it ends
    // the turn.
    EXPECT_FALSE(spell->Consume()) << "a cast does not end the turn";
    // The side started with 10 rage and the spell costs 4. The remaining 6 carry over to the
    // second spell, which is cast by the same side.
    EXPECT_EQ(side->rage, 6);
    EXPECT_EQ(heard->heard, 1);
    EXPECT_FALSE(spell->CanRetaliate());
    EXPECT_FALSE(spell->CanProvokeRetaliation(nullptr));
    EXPECT_EQ(spell->GetChargesLeft(), -1);
    // A meta component takes over the cost and hears every cast.
    engine::Object* withMeta = engine::Object::Create("Dear spell");
    auto* dear = withMeta->AddComponent<TestSpell>();
    auto* meta = withMeta->AddComponent<CostMeta>();
    dear->rageCost = 1;
    dear->SetPlayer(side);
    EXPECT_EQ(dear->GetCost(), 7);
    EXPECT_FALSE(dear->IsAvailable()) << "6 rage for a cost of 7";
    // Raised to exactly the cost, so the same spell becomes available and its cast leaves 0.
    side->rage = 7;
    EXPECT_TRUE(dear->IsAvailable());
    dear->Consume();
    EXPECT_EQ(side->rage, 0);
    EXPECT_EQ(meta->casts, 1);
}

}  // namespace
