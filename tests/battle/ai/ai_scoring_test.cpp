// The computer player's target score on a made board, with its factors as the decision gathers them, and the
// offensive choice's memorized target, flanking, waiting and approach. The score's rules over plain numbers
// are tested with the rules library (tests/model/rules/ai_scoring_test.cpp).
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/random.h"
#include "model/actions/action_ranged.h"
#include "model/board/hex.h"
#include "tests/battle/ai/ai_fixture.h"

namespace {

using namespace aitest;
using Kestrava::PriorityPair;

class TargetScoreTest : public AiTest {};

// The footmen strike at the orcs next to them: min(damage, hit points) ÷ (1 + 0.3 × 1), times the factors.
TEST_F(TargetScoreTest, TheScoreMultipliesItsFactors) {
    Begin({{"Footman", 3}, {"Archer", 4}});
    CreatureStack* footmen = Stack("Footman");
    CreatureStack* archers = Stack("Archer");
    CreatureStack* orcs = Stack("Orc");
    CreatureStack* shooters = Stack("ArcherBandit");
    ASSERT_TRUE(footmen && archers && orcs && shooters);
    OnlyThese({footmen, archers, orcs, shooters});
    Place({{footmen, {3, 3}}, {orcs, {4, 3}}, {archers, {1, 1}}, {shooters, {9, 3}}});
    Acting(footmen);
    Kestrava::ActionBase* strike = footmen->creature()->GetDefaultAction();
    const auto base = [&](CreatureStack* target, float divisor) {
        return std::min(strike->GetAverageDamage(target), static_cast<float>(target->totalHitPoints())) / divisor;
    };
    const float line = 1.5f;
    // The orcs reach the footmen now (0 turns): (1/1 + 1)/1 = 2.
    EXPECT_FLOAT_EQ(ai.CalculateTargetPriority(*strike, orcs, nullptr).value, base(orcs, 1.3f) * line * 2);
    // The bandits' archers shoot both stacks this turn: 2 + (1/1 + 1)/2 = 3; a shooter; the walk there goes
    // round the orcs.
    const float steps =
        static_cast<float>(battle->search().GetDistance(footmen->tile()->index(), shooters->tile()->index(), false));
    EXPECT_EQ(steps, 7);
    EXPECT_FLOAT_EQ(ai.CalculateTargetPriority(*strike, shooters, nullptr).value,
                    base(shooters, 1 + 0.3f * steps) * 2 * line * 3);

    struct Case {
        const char* name;
        std::function<void()> change;
        float factor;
    };
    const std::vector<Case> cases = {
        {"out of the line", [&] { battle->roster().initiativeLine.Remove(orcs); }, 2},
        {"will not strike back", [&] { orcs->perActionData()[CreatureStack::DontRetaliateKey] = true; }, line * 2 * 2},
        {"a shooter", [&] { orcs->creature()->isShooter = true; }, line * 2 * 2},
        // Skipping its turn it does not strike back (× 2), cannot move (× 0.3), skips (× 0.1) and, with no
        // points left, reaches the footmen next turn: (1/2 + 1)/1 = 1.5.
        {"skips its turn", [&] { scriptedbattle::Raise(orcs, "skipTurn"); }, line * 2 * 0.3f * 0.1f * 1.5f},
        {"cannot move", [&] { scriptedbattle::Raise(orcs, "cantMove"); }, line * 0.3f * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t count = orcs->count;
        c.change();
        battle->search().CalculateActionMap(footmen->GetActionPoints());
        EXPECT_FLOAT_EQ(ai.CalculateTargetPriority(*strike, orcs, nullptr).value, base(orcs, 1.3f) * c.factor);
        // Undo: back in the line, striking back, no shooter, no flags.
        orcs->perActionData().clear();
        orcs->creature()->isShooter = false;
        orcs->creature()->attributes.custom = nlohmann::json::object();
        orcs->SetAttributesDirty();
        if (!battle->roster().initiativeLine.Contains(orcs)) battle->roster().initiativeLine.Append(orcs);
        EXPECT_EQ(orcs->count, count);
    }
}

// The score reads the actions as the decision found them when it started: scoring the bandits' archers after
// the hero's archers stepped next to them leaves their bow as it was, not in the archers' proximity.
TEST_F(TargetScoreTest, ScoringChangesNoActionsState) {
    Begin({{"Footman", 3}, {"Archer", 4}});
    CreatureStack* footmen = Stack("Footman");
    CreatureStack* archers = Stack("Archer");
    CreatureStack* shooters = Stack("ArcherBandit");
    ASSERT_TRUE(footmen && archers && shooters);
    OnlyThese({footmen, archers, shooters});
    Place({{footmen, {3, 3}}, {archers, {1, 1}}, {shooters, {9, 3}}});
    Acting(footmen);
    auto* bow = dynamic_cast<Kestrava::ActionRanged*>(shooters->creature()->GetDefaultAction());
    ASSERT_NE(bow, nullptr);
    ASSERT_FALSE(bow->inProximity());
    Place({{footmen, {3, 3}}, {archers, {8, 3}}, {shooters, {9, 3}}});
    const PriorityPair score = ai.CalculateTargetPriority(*footmen->creature()->GetDefaultAction(), shooters, nullptr);
    EXPECT_GT(score.value, 0);
    EXPECT_FALSE(bow->inProximity()) << "scoring brought the bow up to date";
    bow->UpdateState();
    EXPECT_TRUE(bow->inProximity()) << "the archers do stand next to the bandits' archers";
}

// The score changes nothing it reads. What can be seen from outside is compared before and after: of every
// action of every stack its authored fields, its uses, cooldown and availability and what it answers for every
// tile of the board (whether it is a target, the walk to it and where from); of every stack where it stands,
// its numbers, its turn state and its scratch data.
class ScoringSideEffectsTest : public AiTest {
protected:
    std::string Seen(Kestrava::ActionBase& action) const {
        nlohmann::json authored = nlohmann::json::object();
        engine::FieldSet fields(engine::FieldSet::Mode::Write, authored, nullptr, action.className);
        action.Fields(fields);
        std::ostringstream seen;
        seen << authored.dump() << " charges " << action.GetChargesLeft() << " cooldown " << action.GetCooldown()
             << " available " << action.IsAvailable() << " close " << action.firedInMeleeProximity();
        if (const auto* creatureAction = dynamic_cast<const Kestrava::CreatureAction*>(&action))
            seen << " used " << creatureAction->chargesUsed() << " cooling " << creatureAction->cooldownTurnsLeft();
        for (FieldTile* tile : battle->field()->tiles()) {
            FieldTile* from = nullptr;
            const std::int32_t walk = action.GetDistanceToAct(tile, from);
            seen << "\n"
                 << tile->index().ToString() << " " << static_cast<int>(action.CheckTarget(tile)) << " " << walk << " "
                 << (from ? from->index().ToString() : "-");
        }
        return seen.str();
    }
    static std::vector<Kestrava::ActionBase*> ActionsOf(const CreatureStack* stack) {
        std::vector<Kestrava::ActionBase*> actions{stack->creature()->GetDefaultAction()};
        for (const auto& special : stack->creature()->specialActions)
            if (special) actions.push_back(special.get());
        return actions;
    }
    std::string Seen(const std::vector<CreatureStack*>& stacks) const {
        std::ostringstream seen;
        for (CreatureStack* s : stacks) {
            FieldTile* tile = s->tile();
            seen << KindOf(s) << " " << (tile ? tile->index().ToString() : "-") << " " << s->count << " "
                 << s->hitPoints << " " << s->isDead << s->isWaiting << s->hasFinishedTurn << " "
                 << s->actionPointsSpent << " " << s->retaliated() << " " << s->effects.size() << " "
                 << s->scriptData().size() << "\n";
            for (Kestrava::ActionBase* action : ActionsOf(s)) seen << Seen(*action) << "\n";
        }
        return seen.str();
    }
};

// Every stack of both sides scores every stack on the board with each of its actions, twice: the two rounds
// give the same scores, and neither the actions, nor the stacks, nor the random source have changed. One
// stack's attributes wait to be brought up to date each time a decision starts.
TEST_F(ScoringSideEffectsTest, ScoringEveryTargetTwiceChangesNoActionNoStackAndDrawsNothing) {
    Begin({{"Footman", 3}, {"Archer", 4}, {"Knight", 2}, {"Healer", 3}, {"Peasant", 12}});
    Place({{Stack("Footman"), {3, 3}},
           {Stack("Orc"), {4, 3}},
           {Stack("Archer"), {5, 4}},
           {Stack("ArcherBandit"), {6, 4}},
           {Stack("Knight"), {2, 2}},
           {Stack("Healer"), {1, 1}},
           {Stack("Peasant"), {2, 4}},
           {Stack("Wolf"), {8, 2}},
           {Stack("Bandit"), {9, 3}}});
    Stack("Orc")->hitPoints -= 2;
    const std::vector<CreatureStack*> stacks = battle->aliveCreatures();
    ASSERT_EQ(stacks.size(), 9u);
    int scored = 0;
    CreatureStack* wolves = Stack("Wolf");
    for (CreatureStack* mover : stacks) {
        SCOPED_TRACE(KindOf(mover));
        // An effect raised the wolves' maximum since their attributes were last read, which settles their top
        // creature's hit points at the next read: the decision makes that read when it starts.
        wolves->creature()->attributes.maxHitPoints += 1;
        wolves->SetAttributesDirty();
        Acting(mover);
        for (Kestrava::ActionBase* action : ActionsOf(mover)) {
            SCOPED_TRACE(action->className);
            const std::string before = Seen(stacks);
            engine::Random::Seed(11);
            std::vector<PriorityPair> first, second;
            for (CreatureStack* target : stacks) first.push_back(ai.CalculateTargetPriority(*action, target, nullptr));
            for (CreatureStack* target : stacks) second.push_back(ai.CalculateTargetPriority(*action, target, nullptr));
            const float draw = engine::Random::Value();
            engine::Random::Seed(11);
            EXPECT_EQ(draw, engine::Random::Value()) << "scoring drew from the random source";
            for (std::size_t i = 0; i < stacks.size(); ++i) {
                EXPECT_EQ(first[i].value, second[i].value) << KindOf(stacks[i]);
                EXPECT_EQ(first[i].k, second[i].k) << KindOf(stacks[i]);
                if (first[i].value > 0) ++scored;
            }
            EXPECT_EQ(before, Seen(stacks));
        }
    }
    EXPECT_GT(scored, 20) << "most pairs of enemies score above 0";
}

TEST_F(TargetScoreTest, KIsTheSquaredShareOfTheDamageTheTargetCanAbsorbAndTheCacheScoresOnce) {
    Begin({{"Knight", 40}});
    CreatureStack* knights = Stack("Knight");
    CreatureStack* wolves = Stack("Wolf");
    ASSERT_TRUE(knights && wolves);
    OnlyThese({knights, wolves});
    wolves->count = 1;
    Place({{knights, {3, 3}}, {wolves, {4, 3}}});
    Acting(knights);
    Kestrava::ActionBase* strike = knights->creature()->GetDefaultAction();
    const float dmg = strike->GetAverageDamage(wolves);
    ASSERT_GT(dmg, static_cast<float>(wolves->totalHitPoints())) << "forty knights overkill one wolf";
    const float share = static_cast<float>(wolves->totalHitPoints()) / dmg;
    Kestrava::PriorityCache cache;
    const PriorityPair first = ai.CalculateTargetPriority(*strike, wolves, &cache);
    EXPECT_FLOAT_EQ(first.k, share * share);
    // The cached pair is returned even after the stack changed.
    wolves->count = 50;
    const PriorityPair again = ai.CalculateTargetPriority(*strike, wolves, &cache);
    EXPECT_EQ(again.value, first.value);
    EXPECT_EQ(again.k, first.k);
    EXPECT_FLOAT_EQ(ai.CalculateTargetPriority(*strike, wolves, nullptr).k, 1) << "fifty wolves absorb it all";
}

class OffensiveTest : public AiTest {};

// The knights reach all four enemy stacks; the bandits (third in the scan) were their target last time.
TEST_F(OffensiveTest, AMemorizedTargetStopsTheScanAndBecomesTheMainTarget) {
    Begin({{"Knight", 2}});
    CreatureStack* knights = Stack("Knight");
    CreatureStack* bandits = Stack("Bandit");
    Place({{knights, {3, 3}},
           {Stack("Orc"), {5, 3}},
           {Stack("Wolf"), {3, 5}},
           {bandits, {1, 3}},
           {Stack("ArcherBandit"), {5, 4}}});
    Acting(knights);
    knights->scriptData()[std::string(AILogicState::MemorizedTargetKey)] = engine::Ref<FieldTile>(bandits->tile());
    EXPECT_EQ(ai.DecideOffensive(), bandits->tile());
    ASSERT_EQ(ai.possibleTargets().size(), 2u) << "only the orcs and the wolves were listed";
    EXPECT_EQ(ai.possibleTargets()[0].target.get(), Stack("Orc")->tile());
    EXPECT_EQ(ai.possibleTargets()[1].target.get(), Stack("Wolf")->tile());
    EXPECT_EQ(Candidates(), (std::vector<std::string>{"Bandit,  100()", "Wait,  0()"}))
        << "no flanking with two listed";
}

// The knight's only target is a weaker stack of wolves; the orcs threaten the footmen elsewhere: the knight
// walks round the wolves to the side that faces the orcs.
TEST_F(OffensiveTest, AWeakerLoneTargetIsFlankedTowardsTheNearestThreat) {
    Begin({{"Knight", 1}, {"Footman", 2}});
    CreatureStack* knight = Stack("Knight");
    CreatureStack* wolves = Stack("Wolf");
    CreatureStack* orcs = Stack("Orc");
    OnlyThese({knight, Stack("Footman"), wolves, orcs});
    wolves->count = 4;
    ASSERT_LT(wolves->power(), knight->power());
    Place({{knight, {3, 3}}, {wolves, {6, 3}}, {orcs, {10, 1}}, {Stack("Footman"), {10, 3}}});
    Acting(knight);
    FieldTile* main = ai.DecideOffensive();
    ASSERT_EQ(main, wolves->tile());
    ASSERT_FALSE(ai.possibleActions().empty());
    const PossibleAction& attack = ai.possibleActions().front();
    EXPECT_EQ(attack.priority, 2000);
    FieldTile* flank = attack.moveTo.get();
    ASSERT_NE(flank, nullptr);
    EXPECT_TRUE(ai.CanGoToAct(flank));
    EXPECT_EQ(Kestrava::Hex::Distance(flank->index(), wolves->tile()->index()), 1) << "beside the wolves";
    const auto toOrcs = [&](FieldTile* t) {
        return battle->search().GetDistance(t->index(), orcs->tile()->index(), false);
    };
    for (FieldTile* next : wolves->tile()->neighbours()) {
        if (!ai.CanGoToAct(next)) continue;
        EXPECT_LE(toOrcs(flank), toOrcs(next)) << next->index().ToString();
    }
}

// Nobody is within the knight's reach: it may wait for the faster wolves, and walks at the stack that scores
// best (the bandits' archers, the only ones that can hurt it from afar).
TEST_F(OffensiveTest, WithoutATargetInReachTheStackWaitsForFasterEnemiesOrApproaches) {
    Begin({{"Knight", 1}});
    CreatureStack* knight = Stack("Knight");
    Place({{knight, {1, 1}},
           {Stack("Orc"), {9, 3}},
           {Stack("Wolf"), {10, 4}},
           {Stack("Bandit"), {9, 2}},
           {Stack("ArcherBandit"), {10, 2}}});
    knight->specialsAIDelay = 1;
    for (const float draw : {0.9f, 0.5f}) {
        SCOPED_TRACE(draw);
        auto source = std::make_unique<engine::ScriptedRandom>();
        source->PushValue(draw);
        const engine::ScopedRandomSource scoped(std::move(source));
        Acting(knight);
        const PossibleAction chosen = ai.Decide();
        // Four enemies, one of them faster with points left: 50 + 200 × 1 ÷ 4 when waiting is allowed.
        const bool waits = draw >= 0.6f;
        EXPECT_EQ(ai.waitAllowed(), waits);
        EXPECT_EQ(Candidates(), (std::vector<std::string>{waits ? "Wait,  100()" : "Wait,  0()", "ArcherBandit,  50()",
                                                          "Wait,  0()"}));
        EXPECT_EQ(chosen.special, waits ? PossibleActionSpecial::Wait : PossibleActionSpecial::None);
    }
}

}  // namespace
