// Buffs and heals as small scenarios on the board: what a buff hands out and in which order, where it acts
// from, the split of damage and effects over apply events, the backfire's cost, the heal's amount and reach,
// and the mass buffs' choice of stacks and their step with per-target animations.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "model/actions/board_search.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::BuilderChild;
using actiontest::Has;
using actiontest::ScriptedAnimation;
using actiontest::Strike;
using actiontest::TemplateAnimation;
using Kestrava::ActionBuff;
using Kestrava::ActionBuffAll;
using Kestrava::ActionBuffAndDamage;
using Kestrava::ActionBuffBackfire;
using Kestrava::ActionBuffRandom;
using Kestrava::ActionHeal;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// Checks buffs, heals and mass buffs by placing stacks on a board, running an action against a
// tile and reading back hit points, counts, effects and the tiles it chose. The action is
// described in JSON, the fixture builds the stack that owns it, and the test fetches the typed
// action from that stack. Where chance plays a part, the draws are scripted before the run, so the
// outcome is fixed. Tests that loop over rows reuse one board, so a row must free its tiles before
// the next one places stacks on the same coordinates.
class BuffTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The scenarios reach as far as (7, 4), so the board is enlarged once the base fixture
        // stands.
        BigBoard();
    }
    // Makes a live animation under the test's control: it runs for `length` frames and raises
    // `event` on the listed frames. The object stays active, which suits an action's main
    // animation; a per-target animation has to come from StoredAnimation.
    ScriptedAnimation* Animation(int length, std::vector<int> frames, const std::string& event = "apply") {
        auto* a =
            engine::Object::Create("Animation " + std::to_string(++animations_))->AddComponent<ScriptedAnimation>();
        a->length = length;
        a->eventFrames = std::move(frames);
        a->event = event;
        return a;
    }
    // A stored (inactive) template of an animation that lasts `length` frames and raises apply on `frames`.
    TemplateAnimation* StoredAnimation(int length, std::vector<int> frames) {
        engine::Object* o = engine::Object::Create("Stored " + std::to_string(++animations_));
        auto* a = o->AddComponent<TemplateAnimation>();
        a->length = length;
        a->eventFrames = std::move(frames);
        // A per-target animation is a template to be copied, and the mass buff tells one by its
        // being inactive. Left active, it would be refused with a warning, as the test of the live
        // per-target animation shows.
        o->SetActive(false);
        return a;
    }
    // Adds a player of side 2, whose stacks belong neither to hero nor to enemy. A call creates a
    // new player object, so stacks meant to share this owner need the same returned pointer.
    boardtest::FakePlayer* Neutral() {
        auto* side = engine::Object::Create("Neutral")->AddComponent<boardtest::FakePlayer>();
        side->side_ = 2;
        return side;
    }

private:
    // Shared by both animation helpers and raised before use, so that objects within one test get
    // different names.
    int animations_ = 0;
};

TEST_F(BuffTest, ABuffDealsItsDamageThenAddsItsEffectAndRollsForTheSecond) {
    const json buff = {{"type", "ActionBuff"},
                       {"targetType", 3},
                       {"damage", {{"type", 0}, {"minValue", 2}, {"maxValue", 2}}},
                       {"effect", {{"ref", "$/Action/Haste"}}},
                       {"effect2", {{"effect", {{"ref", "$/Action/Shield"}}}, {"failurePercent", 50}}}};
    struct Row {
        float draw;
        bool second;
    };
    for (const Row row : {Row{0.3f, true}, Row{0.7f, false}}) {
        SCOPED_TRACE(row.draw);
        CreatureStack* owner = Fighter({2, 2}, 3, hero, buff, json::object(), 1,
                                       json::array({BuilderChild("Haste"), BuilderChild("Shield")}));
        CreatureStack* target = Fighter({4, 2}, 2, enemy, Strike());
        auto* action = ActionOf<ActionBuff>(owner);
        EXPECT_FALSE(action->CanRetaliate());
        EXPECT_FALSE(action->CanProvokeRetaliation(target));
        // Emptied just before the run, so that the front entry checked below is the first thing
        // the buff itself did and not something logged while the stacks were placed.
        recording->log.clear();
        DrawsOf({0.5f, row.draw});  // the damage spread, then the second effect's roll
        ASSERT_TRUE(Run(action, target->tile()));
        // 3 × 2 = 6 of the target's 20 hit points.
        EXPECT_EQ(target->count, 2);
        EXPECT_EQ(target->hitPoints, 4);
        ASSERT_FALSE(recording->log.empty());
        EXPECT_EQ(recording->log.front(), "number 6") << "the damage comes first";
        EXPECT_TRUE(Has(target, "Haste")) << "the first effect needs no roll";
        EXPECT_EQ(Has(target, "Shield"), row.second);
        EXPECT_EQ(scripted->remaining(), 0u) << "one draw for the damage, one for the second effect";
        // The tile's pointer is cleared by hand before the stack is destroyed. Otherwise the next
        // row would find (2, 2) and (4, 2) still taken by stacks that are on their way out.
        for (CreatureStack* s : {owner, target}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// GetDistanceToAct answers two things: the steps to walk as its result, and the tile to act from
// through the reference. A result of 0 means that the stack acts from its own tile, here (1, 2).
TEST_F(BuffTest, WhereABuffActsFrom) {
    struct Row {
        const char* what;
        std::int32_t range;
        VoTech::IntVector2 target;
        std::vector<VoTech::IntVector2> blockers;
        std::int32_t distance;
        VoTech::IntVector2 from;
    };
    // In the fourth row the target at (4, 2) is three tiles off and the range is 1, so two steps
    // to (3, 2) are enough. In the last row (3, 2) and (2, 3) are taken, and the walk becomes (2,
    // 2), (3, 3), (4, 3), which is three steps and ends beside the target.
    const Row rows[] = {
        {"unlimited: from where it stands", -1, {7, 4}, {}, 0, {1, 2}},
        {"range 0 as a buff: from where it stands", 0, {7, 4}, {}, 0, {1, 2}},
        {"already within range", 2, {3, 2}, {}, 0, {1, 2}},
        {"the nearest free tile within range, first in direction order", 1, {4, 2}, {}, 2, {3, 2}},
        {"around a stack in the way", 1, {4, 2}, {{3, 2}, {2, 3}}, 3, {4, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        json buff = {{"type", "ActionBuff"}, {"targetType", 2}, {"range", row.range}};
        CreatureStack* owner = Fighter({1, 2}, 1, hero, buff);
        std::vector<CreatureStack*> placed{owner};
        for (VoTech::IntVector2 at : row.blockers) placed.push_back(Fighter(at, 1, hero, Strike()));
        placed.push_back(Fighter(row.target, 1, hero, Strike()));
        // Starts as null for each row, so a tile found here afterwards was set by this call and is
        // not left over from the row before.
        FieldTile* from = nullptr;
        EXPECT_EQ(ActionOf<ActionBuff>(owner)->GetDistanceToAct(Tile(row.target), from), row.distance);
        EXPECT_EQ(from, Tile(row.from)) << (from ? std::to_string(from->tileX) + ", " + std::to_string(from->tileY)
                                                 : "none");
        for (CreatureStack* s : placed) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// ZoneReach takes the range as a plain number, and its 0 differs from a buff's: here 0 means
// walking onto the target tile itself, whereas a buff of range 0 acts from where it stands.
TEST_F(BuffTest, TheZoneSearchAnswersMinusOneWhereThereIsNoWay) {
    // Deliberately a real tile and not null, so that the null expected below proves that a failed
    // search clears the reference.
    FieldTile* from = Tile({0, 0});
    EXPECT_EQ(Kestrava::BoardSearch::ZoneReach(nullptr, Tile({3, 2}), 2, from), -1)
        << "a limited range without a stack";
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(Kestrava::BoardSearch::ZoneReach(nullptr, Tile({3, 2}), -1, from), 0) << "an unlimited one";
    CreatureStack* owner = Fighter({1, 2}, 1, hero, Strike());
    // Range 0: the walk onto a free tile, and none onto a tile walled in by stacks.
    EXPECT_EQ(Kestrava::BoardSearch::ZoneReach(owner, Tile({3, 2}), 0, from), 2);
    EXPECT_EQ(from, Tile({3, 2}));
    // These six tiles are the whole ring around (5, 3). That tile stays free itself, so the search
    // fails for want of a path and not because the goal is taken.
    for (VoTech::IntVector2 at : std::vector<VoTech::IntVector2>{{6, 3}, {6, 4}, {5, 4}, {4, 3}, {4, 2}, {5, 2}})
        Fighter(at, 1, enemy, Strike());
    // The reference still holds (3, 2) from the successful search above, so the null checked next
    // shows once more that failure resets it.
    EXPECT_EQ(Kestrava::BoardSearch::ZoneReach(owner, Tile({5, 3}), 0, from), -1) << "never the unreachable distance";
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(Kestrava::BoardSearch::ZoneReach(owner, Tile({4, 2}), 0, from), -1) << "a taken tile";
}

// The animation raises apply twice, and the test looks at the target between the two events and
// again at the end. That shows which part of the action belongs to which event.
TEST_F(BuffTest, BuffAndDamageSplitsItsPartsOverTheApplyEvents) {
    struct Row {
        bool multiple;
        bool effectFirst;
        // after the first event and after the second: hit points of the target and whether it has the effect
        std::int32_t hp1;
        bool effect1;
        std::int32_t hp2;
        bool effect2;
    };
    // The target starts with 10 hit points and a blow takes 2. With several applies and damage
    // first, the first event deals 2 and the second adds the effect, leaving 8. With the effect
    // first, the first event brings both and the second strikes again, leaving 6. Without several
    // applies, the first event does everything and the second changes nothing.
    const Row rows[] = {
        {true, false, 8, false, 8, true},
        {true, true, 8, true, 6, true},
        {false, false, 8, true, 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.multiple) + " " + std::to_string(row.effectFirst));
        const json buff = {{"type", "ActionBuffAndDamage"},
                           {"targetType", 1},
                           {"allowMultipleApply", row.multiple},
                           {"effectFirst", row.effectFirst},
                           {"damage", {{"type", 2}, {"minValue", 2}, {"maxValue", 2}}},
                           {"effect", {{"ref", "$/Action/Slow"}}}};
        CreatureStack* owner = Fighter({2, 2}, 1, hero, buff, json::object(), 1, json::array({BuilderChild("Slow")}));
        CreatureStack* target = Fighter({3, 2}, 1, enemy, Strike());
        auto* action = ActionOf<ActionBuffAndDamage>(owner);
        // The events fall on frames 1 and 3, so the two frames run below get past the first event
        // and stop short of the second.
        action->actionAnimation = Animation(6, {1, 3});
        action->UpdateState();
        // The step is started directly and not through Run, because the test has to pause it
        // halfway. UpdateState therefore has to be called by hand beforehand.
        const engine::WaitHandle step = action->StartRoutine(action->Logic(target->tile()));
        Frames(2, 1.0f / 30);
        EXPECT_EQ(target->hitPoints, row.hp1);
        EXPECT_EQ(Has(target, "Slow"), row.effect1);
        // The limit of 100 frames turns a step that never ends into a failed assertion instead of
        // a test that hangs.
        for (int i = 0; i < 100 && !step.finished(); ++i) Frames(1, 1.0f / 30);
        ASSERT_TRUE(step.finished());
        EXPECT_EQ(target->hitPoints, row.hp2);
        EXPECT_EQ(Has(target, "Slow"), row.effect2);
        for (CreatureStack* s : {owner, target}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// The cost is the factor times the ally's maximum hit points, 0.5 × 20 = 10, but no more than
// leaves the top creature 1 hit point. Neither the four casters nor the three allies multiply it.
TEST_F(BuffTest, BackfireCostsHitPointsButNeverACreature) {
    const json buff = {{"type", "ActionBuffBackfire"},
                       {"targetType", 2},
                       {"hpDamageFactor", 0.5},
                       {"damage", {{"type", 0}, {"minValue", 9}, {"maxValue", 9}}},
                       {"effect", {{"ref", "$/Action/Rage"}}},
                       {"effect2", {{"effect", {{"ref", "$/Action/Frenzy"}}}}}};
    struct Row {
        std::int32_t hitPoints;
        std::int32_t left;
    };
    // With 7 hit points the cost of 10 is cut to 6 and leaves 1. With 1 there is nothing to give
    // and the cost is 0. With 20 the full 10 is paid.
    for (const Row row : {Row{7, 1}, Row{1, 1}, Row{20, 10}}) {
        SCOPED_TRACE(row.hitPoints);
        CreatureStack* owner = Fighter({2, 2}, 4, hero, buff, json::object(), 1,
                                       json::array({BuilderChild("Rage"), BuilderChild("Frenzy")}));
        CreatureStack* ally = Fighter({4, 2}, 3, hero, Strike(), {{"maxHitPoints", 20}});
        ally->hitPoints = row.hitPoints;
        auto* action = ActionOf<ActionBuffBackfire>(owner);
        // Asked before the run, because the answer depends on the ally's current hit points, which
        // the run lowers.
        EXPECT_EQ(action->BackfireDamage(ally), row.hitPoints - row.left);
        ASSERT_TRUE(Run(action, ally->tile()));
        EXPECT_EQ(ally->count, 3) << "no creature falls";
        EXPECT_EQ(ally->hitPoints, row.left) << "and the buff's own damage is not dealt";
        EXPECT_TRUE(Has(ally, "Rage"));
        EXPECT_TRUE(Has(ally, "Frenzy"));
        for (CreatureStack* s : {owner, ally}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// The heal is the value times the healer's count, and the mode decides what happens to points left
// over once the top creature is full.
TEST_F(BuffTest, AHealMendsValuePerCreatureOfTheHealerInItsMode) {
    struct Row {
        Kestrava::CreatureStackHealing mode;
        std::int32_t count;
        std::int32_t hitPoints;
    };
    // 4 healers × 3 = 12 on a stack of 2 (start 3) with 4 of 10 on top: up to 10 on top, raising the fallen
    // to the starting count, or without limit.
    const Row rows[] = {
        {Kestrava::CreatureStackHealing::HitPointsOnly, 2, 10},
        {Kestrava::CreatureStackHealing::Resurrect, 3, 6},
        {Kestrava::CreatureStackHealing::SpawnMore, 3, 6},
    };
    // The top creature needs 6 of the 12 points to go from 4 to 10. The first mode drops the other
    // 6. The two others put them into a third creature, which then stands on top with 6. That
    // third creature is still within the starting count of 3, so both of these modes give the same
    // result here.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        const json heal = {
            {"type", "ActionHeal"}, {"targetType", 2}, {"value", 3}, {"mode", static_cast<int>(row.mode)}};
        CreatureStack* healer = Fighter({2, 2}, 4, hero, heal);
        CreatureStack* ally = Fighter({5, 2}, 2, hero, Strike());
        // Set by hand to make a stack that has already lost one creature; placed with 2, it would
        // otherwise have no record of a third one to raise.
        ally->startCount = 3;
        ally->hitPoints = 4;
        auto* action = ActionOf<ActionHeal>(healer);
        EXPECT_EQ(action->CheckTarget(ally->tile()), ActionTargetCheckInfo::Action);
        EXPECT_EQ(action->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::None) << "no empty tile";
        ASSERT_TRUE(Run(action, ally->tile()));
        EXPECT_EQ(ally->count, row.count);
        EXPECT_EQ(ally->hitPoints, row.hitPoints);
        for (CreatureStack* s : {healer, ally}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// For a heal, range 0 limits the targets to the healer's own stack, unlike a plain buff of range
// 0, which still reaches a distant ally. CheckTarget, GetDistanceToAct and CreatureTargets have to
// agree on this.
TEST_F(BuffTest, AHealOfRangeZeroIsForTheHealerAlone) {
    const json heal = {{"type", "ActionHeal"}, {"targetType", 2}, {"value", 1}, {"range", 0}};
    CreatureStack* healer = Fighter({2, 2}, 1, hero, heal);
    CreatureStack* ally = Fighter({3, 2}, 1, hero, Strike());
    auto* action = ActionOf<ActionHeal>(healer);
    FieldTile* from = nullptr;
    EXPECT_EQ(action->CheckTarget(healer->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(action->GetDistanceToAct(healer->tile(), from), 0);
    EXPECT_EQ(from, healer->tile());
    EXPECT_EQ(action->CheckTarget(ally->tile()), ActionTargetCheckInfo::None);
    // The adjacent ally is refused with -1 and not 0, although no walk would be needed. The
    // reference, which held the healer's tile from the call before, is reset to null.
    EXPECT_EQ(action->GetDistanceToAct(ally->tile(), from), -1);
    EXPECT_EQ(from, nullptr);
    // The ally qualifies by side, so a list of one entry shows that the range limits the
    // enumeration as well as the check of a single tile.
    ASSERT_EQ(action->CreatureTargets().size(), 1u);
    EXPECT_EQ(action->CreatureTargets()[0].stack, healer);
}

// A stack is taken when both its side and its kind match. The four stacks left out fail in
// different ways: one ally and the leader by kind, the enemy by side and kind, the neutral one by
// both as well.
TEST_F(BuffTest, AMassBuffOfAlliesOfTwoKindsTakesOnlyThoseAndNeverANeutralStack) {
    CreatureStack* wolfA = Fighter({1, 1}, 1, hero, Strike());
    CreatureStack* wolfB = Fighter({1, 3}, 1, hero, Strike());
    CreatureStack* other = Fighter({2, 2}, 1, hero, Strike());
    CreatureStack* enemyWolf = Fighter({6, 2}, 1, enemy, Strike());
    CreatureStack* neutral = Fighter({5, 4}, 1, Neutral(), Strike());
    // Kinds are compared by the metadata name. The fixture gives stacks different names, so the
    // list can pick two allies and leave out a third that has the same strike.
    const auto kindOf = [](CreatureStack* s) { return s->creature()->metadata()->name; };
    json howl = {{"type", "ActionBuffAll"},
                 {"targetType", 2},
                 {"targetSide", 2},
                 {"targetTypes", {kindOf(wolfA), kindOf(wolfB)}},
                 {"effects", json::array({{{"effect", {{"ref", "$/Action/Howl"}}}}})}};
    CreatureStack* leader = Fighter({4, 4}, 2, hero, howl, json::object(), 1, json::array({BuilderChild("Howl")}));
    auto* action = ActionOf<ActionBuffAll>(leader);
    EXPECT_TRUE(action->IsAvailable());
    // The action is aimed at the leader's own tile, which only sets it off. The stacks it affects
    // come from the filters, and the leader is not among them, since its kind is not listed.
    EXPECT_EQ(action->CheckTarget(leader->tile()), ActionTargetCheckInfo::Action);
    ASSERT_TRUE(Run(action, leader->tile()));
    EXPECT_EQ(action->targets(), (std::vector<FieldTile*>{wolfA->tile(), wolfB->tile()}));
    EXPECT_TRUE(Has(wolfA, "Howl"));
    EXPECT_TRUE(Has(wolfB, "Howl"));
    for (CreatureStack* s : {other, enemyWolf, neutral, leader}) EXPECT_FALSE(Has(s, "Howl"));

    // Any side: the neutral stack still stays out; no side at all takes nothing.
    action->targetSide = Kestrava::ActionTargetSide::Any;
    // The neutral stack's kind is put on the list on purpose, so that its absence from the result
    // can only come from its side.
    action->targetTypes = {kindOf(wolfA), kindOf(enemyWolf), kindOf(neutral)};
    std::vector<FieldTile*> taken;
    action->GetTargets(taken);
    EXPECT_EQ(taken, (std::vector<FieldTile*>{wolfA->tile(), enemyWolf->tile()}));
    action->targetSide = Kestrava::ActionTargetSide::None;
    EXPECT_FALSE(action->IsAvailable());
    // Emptied first, so that the empty list expected below speaks for this call and not for the
    // two tiles of the previous one.
    taken.clear();
    action->GetTargets(taken);
    EXPECT_TRUE(taken.empty());
    // A mass buff never walks.
    FieldTile* from = nullptr;
    EXPECT_EQ(action->GetDistanceToAct(Tile({7, 4}), from), 0);
    EXPECT_EQ(from, leader->tile());
}

// The action starts from the full list of qualifying stacks and drops entries by draw until no
// more than the maximum is left, so the survivors keep the order of the battle's list.
TEST_F(BuffTest, ARandomMassBuffTakesAtMostItsNumberOfStacks) {
    struct Row {
        std::int32_t maxTargets;
        std::vector<float> draws;  // each drops the entry at that share of the list left
        std::vector<int> taken;    // indexes among the four qualifying stacks
    };
    // For the first row the list is 0, 1, 2, 3. A draw of 0.0 drops 0, then 0.9 × 3 = 2.7 points
    // at index 2 and drops 3, then 0.0 drops 1, and 2 remains. In the second row 0.5 × 4 = 2 drops
    // 2 and 0.0 drops 0, leaving 1 and 3. A maximum of 5 exceeds the four stacks, so nothing is
    // dropped.
    const Row rows[] = {
        {1, {0.0f, 0.9f, 0.0f}, {2}},
        {2, {0.5f, 0.0f}, {1, 3}},
        {5, {}, {0, 1, 2, 3}},
        {0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maxTargets);
        const json cry = {{"type", "ActionBuffRandom"},
                          {"targetType", 2},
                          {"targetSide", 2},
                          {"maxTargets", row.maxTargets},
                          {"effects", json::array({{{"effect", {{"ref", "$/Action/Cry"}}}}})}};
        CreatureStack* foe = Fighter({0, 0}, 1, enemy, Strike());
        CreatureStack* crier = Fighter({4, 4}, 1, hero, cry, json::object(), 1, json::array({BuilderChild("Cry")}));
        // The battle's list is row by row: the foe, the three allies, then the crier, one of its own side too.
        const std::vector<CreatureStack*> qualifying{Fighter({2, 1}, 1, hero, Strike()),
                                                     Fighter({2, 2}, 1, hero, Strike()),
                                                     Fighter({2, 3}, 1, hero, Strike()), crier};
        DrawsOf(row.draws);
        auto* action = ActionOf<ActionBuffRandom>(crier);
        // Holds for a maximum of 0 too: the action can be used and simply takes nobody.
        EXPECT_TRUE(action->IsAvailable());
        ASSERT_TRUE(Run(action, crier->tile()));
        std::vector<FieldTile*> expected;
        for (int i : row.taken) expected.push_back(qualifying[static_cast<std::size_t>(i)]->tile());
        EXPECT_EQ(action->targets(), expected);
        // Checks the stacks that were dropped as well as those taken: an index listed in the row
        // must have the effect, and an index not listed must lack it.
        for (std::size_t i = 0; i < qualifying.size(); ++i)
            EXPECT_EQ(Has(qualifying[i], "Cry"),
                      std::count(row.taken.begin(), row.taken.end(), static_cast<int>(i)) == 1)
                << i;
        EXPECT_FALSE(Has(foe, "Cry"));
        for (CreatureStack* s : {foe, qualifying[0], qualifying[1], qualifying[2], crier}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// Sets up one volley over three enemies of 10 hit points and varies the animations around it. A
// target that was applied once stands at 9, so 10 means not yet and 8 would mean twice.
class MassStepTest : public BuffTest {
protected:
    // A mass buff of 1 raw damage over the three enemies, with the given animations.
    ActionBuffAll* Volley(Kestrava::AnimationBase* main, Kestrava::AnimationBase* perTarget,
                          const std::string& trigger) {
        const json volley = {{"type", "ActionBuffAll"},
                             {"targetType", 1},
                             {"targetSide", 1},
                             {"damage", {{"type", 2}, {"minValue", 1}, {"maxValue", 1}}},
                             {"perTargetAnimationTrigger", trigger}};
        CreatureStack* owner = Fighter({2, 2}, 1, hero, volley);
        targets = {Fighter({5, 1}, 1, enemy, Strike()), Fighter({5, 2}, 1, enemy, Strike()),
                   Fighter({5, 3}, 1, enemy, Strike())};
        auto* action = ActionOf<ActionBuffAll>(owner);
        // The animations are set on the action's fields directly, because they are objects made by
        // the test and not part of the JSON. Either may be null.
        action->actionAnimation = main;
        action->perTargetAnimation = perTarget;
        return action;
    }
    std::vector<std::int32_t> HitPoints() const {
        std::vector<std::int32_t> hp;
        for (CreatureStack* s : targets) hp.push_back(s->hitPoints);
        return hp;
    }
    std::vector<CreatureStack*> targets;
};

// Here the main animation's apply event is also the trigger. It applies the three targets together
// and starts the copies, whose own apply on frame 2 must not count again: the hit points stay at
// 9.
TEST_F(MassStepTest, AnApplyEventBeforeTheTriggerAppliesEveryTargetAtOnce) {
    auto* action = Volley(Animation(6, {1}, "apply"), StoredAnimation(4, {2}), "apply");
    action->UpdateState();
    const engine::WaitHandle step = action->StartRoutine(action->Logic(action->owner()->tile()));
    Frames(2, 1.0f / 30);
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9}));
    for (int i = 0; i < 100 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    ASSERT_TRUE(step.finished());
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9})) << "the per-target animations only play";
}

// When the main animation raises the trigger without an apply, the damage waits for the copies,
// and a target is hit by the event of the copy that plays over it.
TEST_F(MassStepTest, EachTargetIsAppliedWhenItsOwnAnimationRaisesTheEvent) {
    // The main animation raises only the trigger; each copy over a target raises apply on its frame 2.
    auto* action = Volley(Animation(2, {1}, "launch"), StoredAnimation(5, {2}), "launch");
    action->UpdateState();
    const engine::WaitHandle step = action->StartRoutine(action->Logic(action->owner()->tile()));
    Frames(2, 1.0f / 30);
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{10, 10, 10})) << "the copies have just started";
    // Three more frames carry the copies past their frame 2 but not to their end at 5, so the
    // damage is seen to come from the event and not from the finish.
    for (int i = 0; i < 3; ++i) Frames(1, 1.0f / 30);
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9}));
    for (int i = 0; i < 100 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    ASSERT_TRUE(step.finished());
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9})) << "each once";
}

// Covers the fallback: neither the main animation nor the copies raise apply, so the step applies
// the targets itself at the end. Without that, such a volley would deal nothing.
TEST_F(MassStepTest, WithoutAnyApplyEventEveryTargetIsAppliedOnceAllHaveFinished) {
    auto* action = Volley(Animation(2, {1}, "launch"), StoredAnimation(8, {}), "launch");
    action->UpdateState();
    const engine::WaitHandle step = action->StartRoutine(action->Logic(action->owner()->tile()));
    // The copies start after frame 1 and last 8 frames, so after six frames the main animation is
    // over while they still play.
    Frames(6, 1.0f / 30);
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{10, 10, 10})) << "still playing";
    for (int i = 0; i < 100 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    ASSERT_TRUE(step.finished());
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9}));
}

// The per-target animation comes from Animation and is therefore active. The step refuses to use
// it, logs a warning and still deals the damage once.
TEST_F(MassStepTest, ALivePerTargetAnimationIsRefusedAndTheTargetsAreStillApplied) {
    auto* action = Volley(Animation(2, {1}, "launch"), Animation(5, {2}, "apply"), "launch");
    std::vector<std::string> warnings;
    // Declared after `warnings`, so it is destroyed before the vector that its callback writes to.
    engine::Connection listening = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view text) {
        // The text arrives as a view, so it is copied into a string to be kept beyond the
        // callback.
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    EXPECT_TRUE(Run(action, action->owner()->tile()));
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9}));
    EXPECT_FALSE(warnings.empty()) << "the refusal is logged";
}

// With both animations null there is no event to wait for, and the damage falls within the first
// frame. The step may take longer to finish, which is why it is run to its end separately.
TEST_F(MassStepTest, WithoutAnAnimationEveryTargetIsAppliedAtOnce) {
    auto* action = Volley(nullptr, nullptr, "");
    action->UpdateState();
    const engine::WaitHandle step = action->StartRoutine(action->Logic(action->owner()->tile()));
    Frames(1, 1.0f / 30);
    EXPECT_EQ(HitPoints(), (std::vector<std::int32_t>{9, 9, 9}));
    for (int i = 0; i < 100 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    EXPECT_TRUE(step.finished());
}

}  // namespace
