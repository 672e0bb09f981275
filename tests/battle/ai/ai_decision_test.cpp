// The computer player's decisions: the forced defence, the strength thresholds, the retreat of a shooter
// with its execution over two calls, the filter for a stack that cannot move, the cap on fresh decisions
// within one call, and the melee reach that one walk per stack gives a decision.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/rules/distances.h"
#include "engine/core/random.h"
#include "model/actions/action_ranged.h"
#include "model/actions/board_search.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "tests/battle/ai/ai_fixture.h"

namespace {

using namespace aitest;

class DecisionTest : public AiTest {};

TEST_F(DecisionTest, DefendOnceForcesOneDefenceAndIsUsedUp) {
    Begin({{"Knight", 1}});
    CreatureStack* knight = Stack("Knight");
    Acting(knight);
    knight->scriptData()[std::string(AILogicState::DefendOnceKey)] = true;
    const PossibleAction first = ai.Decide();
    EXPECT_EQ(first.special, PossibleActionSpecial::Defend);
    EXPECT_EQ(first.priority, 1000);
    EXPECT_EQ(Candidates(), (std::vector<std::string>{"Defend,  1000()"}));
    EXPECT_EQ(knight->scriptData().count(std::string(AILogicState::DefendOnceKey)), 0u);
    ai.ClearCandidates();
    ai.Decide();
    for (const PossibleAction& a : ai.possibleActions()) EXPECT_NE(a.priority, 1000) << a.ToString();
}

// One stack a side with counts chosen so that the sides' strengths (count + leadership) are as given.
TEST_F(DecisionTest, TheSidesStrengthsDecideBetweenAttackDefenceAndWaiting) {
    Begin({{"Archer", 10}});
    CreatureStack* archers = Stack("Archer");
    CreatureStack* orcs = Stack("Orc");
    OnlyThese({archers, orcs});
    Place({{archers, {1, 1}}, {orcs, {10, 4}}});
    const struct {
        std::int32_t ally, enemy;
        float waitDraw;
        bool attacks;  // a candidate acts on the orcs
        bool defends;  // Defend 100 is a candidate
        bool waitAllowed;
    } cases[] = {
        // The archers cover the orcs and nothing reaches them: not offensive by itself.
        {100, 300, 0.9f, true, false, true},   // 300 > 2 × 100: attack anyway
        {100, 200, 0.9f, false, true, true},   // 200 is not more than 200: defend
        {200, 159, 0.9f, false, true, false},  // 160 > 159: no wait weight, no draw
        {200, 160, 0.9f, false, true, true},   // a draw of 0.9 allows waiting
        {200, 160, 0.5f, false, true, false},  // a draw below 0.6 does not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ally) + " against " + std::to_string(c.enemy));
        archers->count = c.ally - 12;
        orcs->count = c.enemy - 25;
        auto source = std::make_unique<engine::ScriptedRandom>();
        source->PushValue(c.waitDraw);
        const engine::ScopedRandomSource scoped(std::move(source));
        Acting(archers);
        EXPECT_FALSE(ai.IsOffensive()) << "the archers cover all the enemy's strength";
        ai.Decide();
        std::int32_t allies = 0, enemies = 0;
        for (CreatureStack* s : battle->totalCreatures())
            if (!s->isDead) (ai.IsAlly(s) ? allies : enemies) += s->count + s->creature()->metadata()->leadership;
        EXPECT_EQ(allies, c.ally);
        EXPECT_EQ(enemies, c.enemy);
        bool attacks = false, defends = false;
        for (const PossibleAction& a : ai.possibleActions()) {
            if (a.special == PossibleActionSpecial::None && a.target.get() == orcs->tile()) attacks = true;
            if (a.special == PossibleActionSpecial::Defend && a.priority == 100) defends = true;
        }
        EXPECT_EQ(attacks, c.attacks) << ::testing::PrintToString(Candidates());
        EXPECT_EQ(defends, c.defends) << ::testing::PrintToString(Candidates());
        EXPECT_EQ(ai.waitAllowed(), c.waitAllowed);
    }
}

TEST_F(DecisionTest, RelativeStrengthIsOneWithoutStacksToCount) {
    Begin({{"Footman", 3}});
    Acting(Stack("Footman"));
    const auto none = [](const CreatureStack*) { return false; };
    const auto all = [](const CreatureStack*) { return true; };
    EXPECT_EQ(ai.ComputeRelativeStrength(none, all), 1.0f);
    // The bandits' archers reach the footmen: their share of everything that has a default action.
    const float share = ai.ComputeRelativeStrength([&](const CreatureStack* s) { return ai.IsEnemy(s); },
                                                   [&](const CreatureStack* s) { return ai.IsAlly(s); });
    CreatureStack* shooters = Stack("ArcherBandit");
    std::int64_t total = 0;
    for (CreatureStack* s : battle->aliveCreatures())
        if (ai.IsEnemy(s)) total += s->power();
    EXPECT_FLOAT_EQ(share, static_cast<float>(shooters->power()) / static_cast<float>(total));
}

// The archers stand with wolves at their side: they walk away to a tile no enemy stands next to, as far from
// the wolves as two steps take them, then decide again within the same call and shoot.
TEST_F(DecisionTest, AnEngagedShooterRetreatsThenDecidesAgainWithoutRetreatingTwice) {
    Begin({{"Archer", 10}});
    CreatureStack* archers = Stack("Archer");
    CreatureStack* wolves = Stack("Wolf");
    OnlyThese({archers, wolves});
    Place({{archers, {3, 3}}, {wolves, {4, 3}}});
    Acting(archers);
    auto* shot = dynamic_cast<Kestrava::ActionRanged*>(archers->creature()->GetDefaultAction());
    ASSERT_NE(shot, nullptr);
    FieldTile* away = ai.DecideRangedEscape(wolves->tile(), shot, ai.moverActionPoints(), nullptr);
    ASSERT_NE(away, nullptr);
    // Every tile the archers reach with points to spare and no enemy beside it: none is farther from the
    // wolves than the one chosen.
    const auto steps = [&](FieldTile* t) {
        return battle->search().GetDistance(archers->tile()->index(), t->index(), false);
    };
    const auto fromWolves = [&](FieldTile* t) { return Kestrava::Hex::Distance(t->index(), wolves->tile()->index()); };
    EXPECT_LT(steps(away), ai.moverActionPoints());
    EXPECT_GT(fromWolves(away), 1);
    for (FieldTile* t : battle->field()->tiles()) {
        if (!t->IsFreeFor(archers) || steps(t) >= ai.moverActionPoints() || fromWolves(t) <= 1) continue;
        EXPECT_LE(fromWolves(t), fromWolves(away)) << t->index().ToString();
    }

    // The decision: the draws pick the only target, then the last candidate, the retreat.
    auto source = std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{0, 0xFFFFFFFFu});
    const engine::ScopedRandomSource scoped(std::move(source));
    ai.scene = battle;
    ai.Think();
    ASSERT_FALSE(ai.possibleActions().empty());
    const PossibleAction& escape = ai.possibleActions().back();
    EXPECT_EQ(escape.special, PossibleActionSpecial::Escape);
    EXPECT_EQ(escape.priority, 500);
    EXPECT_EQ(escape.memorize.get(), wolves->tile());
    EXPECT_EQ(battle->decision().action(), BattleScenePlayerAction::Move);
    EXPECT_EQ(battle->decision().target(), away);
    EXPECT_TRUE(ai.escaped());
    const auto& memorized = archers->scriptData().at(std::string(AILogicState::MemorizedTargetKey));
    EXPECT_EQ(std::any_cast<engine::Ref<FieldTile>>(memorized).get(), wolves->tile());

    // The battle walks them there; at the next call they decide afresh: no second retreat, and the shot at
    // the remembered wolves is selected.
    const std::int32_t walked = steps(away);
    battle->field()->AssignStackToTile(archers, away);
    archers->actionPointsSpent += walked;
    battle->search().CalculateActionMap(archers->GetActionPoints());
    ai.Think();
    for (const PossibleAction& a : ai.possibleActions())
        EXPECT_NE(a.special, PossibleActionSpecial::Escape) << a.ToString();
    EXPECT_EQ(battle->decision().action(), BattleScenePlayerAction::SelectDefaultAction);
    battle->turns().currentAction = shot;
    ai.Think();
    EXPECT_EQ(battle->decision().action(), BattleScenePlayerAction::Action);
    EXPECT_EQ(battle->decision().target(), wolves->tile());
}

// A stack that cannot move keeps only what needs no walking.
TEST_F(DecisionTest, AStackThatCannotMoveDropsEveryCandidateThatWalks) {
    Begin({{"Knight", 1}});
    CreatureStack* knight = Stack("Knight");
    Place({{knight, {1, 1}},
           {Stack("Orc"), {9, 3}},
           {Stack("Wolf"), {10, 4}},
           {Stack("Bandit"), {9, 2}},
           {Stack("ArcherBandit"), {10, 2}}});
    knight->specialsAIDelay = 1;
    Acting(knight);
    ai.Decide();
    bool approached = false;
    for (const PossibleAction& a : ai.possibleActions()) approached = approached || static_cast<bool>(a.target);
    ASSERT_TRUE(approached) << "a moving knight walks at an enemy";
    scriptedbattle::Raise(knight, "cantMove");
    Acting(knight);
    ai.Decide();
    for (const PossibleAction& a : ai.possibleActions()) {
        EXPECT_FALSE(a.target) << a.ToString();
        EXPECT_FALSE(a.moveTo) << a.ToString();
    }
}

// A decision maker that asks for a fresh decision every time: the call stops after the cap, logs it and
// skips the stack's turn.
TEST_F(DecisionTest, FreshDecisionsWithinOneCallAreCapped) {
    Begin({{"Knight", 1}});
    CreatureStack* knight = Stack("Knight");
    Acting(knight);
    int decisions = 0;
    const int warnings = CountLogged("fresh decisions in one call");
    ai.Think([&] {
        ++decisions;
        PossibleAction walkNowhere;
        walkNowhere.moveTo = knight->tile();
        return walkNowhere;
    });
    EXPECT_EQ(decisions, AILogicState::MaxDecisionsPerCall);
    EXPECT_EQ(CountLogged("fresh decisions in one call"), warnings + 1);
    EXPECT_EQ(battle->decision().action(), BattleScenePlayerAction::Wait);
    knight->isWaiting = true;
    ai.NewCreature();
    ai.Think([&] { return PossibleAction{}; });
    EXPECT_EQ(battle->decision().action(), BattleScenePlayerAction::Defend) << "nothing to do while waiting: defend";
}

}  // namespace

namespace {

// Within a decision every stack's melee reach comes from one walk: for every stack and every tile it gives
// the steps and the tile to strike from that a walk to that one tile gives.
TEST_F(DecisionTest, TheReachOfOneWalkIsTheReachOfAWalkPerTarget) {
    Begin({{"Peasant", 20}, {"Archer", 8}, {"Footman", 6}, {"Knight", 2}});
    using Kestrava::BoardSearch::MeleeReach;
    struct Answer {
        std::int32_t steps;
        Kestrava::FieldTile* from;
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> alone, together;
    const std::vector<Kestrava::FieldTile*> tiles = battle->field()->tiles();
    for (Kestrava::CreatureStack* owner : battle->aliveCreatures())
        for (Kestrava::FieldTile* target : tiles) {
            Kestrava::FieldTile* from = nullptr;
            const std::int32_t steps = MeleeReach(owner, target, from);
            alone.push_back({steps, from});
        }
    {
        const Kestrava::BoardSearch::MeleeReachScope scope;
        for (Kestrava::CreatureStack* owner : battle->aliveCreatures())
            for (Kestrava::FieldTile* target : tiles) {
                Kestrava::FieldTile* from = nullptr;
                const std::int32_t steps = MeleeReach(owner, target, from);
                together.push_back({steps, from});
            }
    }
    ASSERT_EQ(alone.size(), together.size());
    int reached = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].steps, together[i].steps) << i;
        EXPECT_EQ(alone[i].from, together[i].from) << i;
        if (alone[i].steps > 0) ++reached;
    }
    EXPECT_GT(reached, 100) << "the stacks reach most of the board";
}

}  // namespace
