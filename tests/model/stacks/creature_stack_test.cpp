// The stack itself: initialization, attributes through effects, the effect arrow, a change of side, raising,
// turn state, the instant actor and the scratch dictionaries.
#include <gtest/gtest.h>

#include <vector>

#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::CreatureStackEffectIndication;
using stacktest::StackTest;
using stacktest::TestBuilder;

// A side that keeps army lists, as the battle's players do.
class ArmySide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return side_; }
    // Side 1 stands on the right, so a test picks the side by setting side_ alone.
    bool onRightSide() const override { return side_ == 1; }
    void AddToArmy(CreatureStack* s) override { army.push_back(s); }
    bool RemoveFromArmy(CreatureStack* s) override { return Erase(army, s); }
    void AddToAliveArmy(CreatureStack* s) override { alive.push_back(s); }
    bool RemoveFromAliveArmy(CreatureStack* s) override { return Erase(alive, s); }

    int side_ = 0;
    // Plain pointers: the side does not own its stacks. Adding does not look for duplicates, so a
    // stack added twice shows up twice.
    std::vector<CreatureStack*> army, alive;

private:
    // Takes out every entry for s and tells by the change in size whether there was one.
    static bool Erase(std::vector<CreatureStack*>& list, CreatureStack* s) {
        const auto before = list.size();
        std::erase(list, s);
        return list.size() != before;
    }
};

class CreatureStackTest : public StackTest {
protected:
    TestBuilder* Builder(const std::string& name,
                         CreatureStackEffectIndication indication = CreatureStackEffectIndication::Positive) {
        auto* b = engine::Object::Create("Builder " + name)->AddComponent<TestBuilder>();
        b->className = name;
        b->indication = indication;
        return b;
    }
};

TEST_F(CreatureStackTest, InitializeTakesTheCountTheOwnerAndFullHitPoints) {
    // Fixes the random draws made while the stack is set up; the AI delay is still checked only as
    // 0 or 1, so the test does not depend on what the seed yields.
    engine::Random::Seed(5);
    CreatureStack* stack = Stack({1, 1}, 7, {{"maxHitPoints", 12}}, enemy);
    EXPECT_TRUE(stack->initialized);
    EXPECT_EQ(stack->startCount, 7);
    EXPECT_EQ(stack->startPlayer(), enemy);
    EXPECT_EQ(stack->hitPoints, 12);
    EXPECT_TRUE(stack->specialsAIDelay == 0 || stack->specialsAIDelay == 1);
    EXPECT_EQ(stack->totalHitPoints(), 12 * 7);
    EXPECT_EQ(stack->GetActionPoints(), 3);
}

TEST_F(CreatureStackTest, ActionPointsTable) {
    // Points are the speed less what was spent, never below 0: 4 - 3 gives 1, and 4 - 6 gives 0
    // and not -2.
    CreatureStack* stack = Stack({1, 1}, 1, {{"speed", 4}}, hero);
    stack->actionPointsSpent = 3;
    EXPECT_EQ(stack->GetActionPoints(), 1);
    stack->actionPointsSpent = 6;
    EXPECT_EQ(stack->GetActionPoints(), 0);
    stack->actionPointsSpent = 0;
    // No points are spent here, so the 0 comes from the attribute alone. The creature's own
    // attributes are edited directly, and SetAttributesDirty has to follow for the stack to work
    // them out again.
    stack->creature()->attributes.custom["cantMove"] = 1;
    stack->SetAttributesDirty();
    EXPECT_EQ(stack->GetActionPoints(), 0);
    stack->creature()->attributes.custom = nlohmann::json::object();
    stack->SetAttributesDirty();
    // A finished turn gives 0 even with nothing spent, until ResetTurn brings the full 4 back.
    stack->FinishTurn();
    EXPECT_EQ(stack->GetActionPoints(), 0);
    stack->ResetTurn();
    EXPECT_EQ(stack->GetActionPoints(), 4);
}

TEST_F(CreatureStackTest, AChangeOfMaximumKeepsTheTopCreaturesLossAndNeverKills) {
    CreatureStack* stack = Stack({1, 1}, 2, {{"maxHitPoints", 20}}, hero);
    stack->hitPoints = 14;  // 6 lost
    TestBuilder* builder = Builder("Vigour");
    Kestrava::EffectRules::Apply(builder, hero, stack, 1);
    // The effect is changed after it was applied, so the stack is told by hand. What stays fixed
    // is the loss of 6: a maximum of 30 gives 24, while a maximum of 20 - 15 = 5 would give -1 and
    // the result is raised to 1, so a shrinking maximum cannot kill.
    builder->made.back()->maxHitPointsBonus = 10;
    stack->SetAttributesDirty();
    EXPECT_EQ(stack->GetEffectiveAttributes().maxHitPoints, 30);
    EXPECT_EQ(stack->hitPoints, 24);
    builder->made.back()->maxHitPointsBonus = -15;
    stack->SetAttributesDirty();
    EXPECT_EQ(stack->GetEffectiveAttributes().maxHitPoints, 5);
    EXPECT_EQ(stack->hitPoints, 1);
}

TEST_F(CreatureStackTest, EffectsChangeTheAttributesInListOrderAndOnlyTheChosenKindsForACard) {
    CreatureStack* stack = Stack({1, 1}, 1, {{"initiative", 5}}, hero);
    Kestrava::EffectRules::Apply(Builder("Haste"), hero, stack, 1);
    EXPECT_EQ(stack->initiative(), 7);
    Kestrava::GameData::CreatureAttributes card;
    // The card starts from the creature's own 5, not the stack's effective 7. Both calls work on
    // this one card, so ending at 7 and not 9 also shows that the call for Mechanics added
    // nothing.
    card.Assign(stack->creature()->attributes);
    stack->ApplyEffectsToAttributes(card, Kestrava::CreatureStackEffectType::Mechanics);
    EXPECT_EQ(card.initiative, 5);
    stack->ApplyEffectsToAttributes(card, Kestrava::CreatureStackEffectType::All);
    EXPECT_EQ(card.initiative, 7);
}

TEST_F(CreatureStackTest, TheArrowCombinesTheIndications) {
    using I = CreatureStackEffectIndication;
    struct Row {
        std::vector<I> indications;
        I expected;
    };
    // Positive and Negative together give Both, and equal ones stay as they are; None gives way to
    // another, and a stack without effects has None.
    const Row rows[] = {
        {{I::Positive, I::Negative}, I::Both},
        {{I::Positive, I::Positive}, I::Positive},
        {{I::None, I::Negative}, I::Negative},
        {{I::None}, I::None},
        {{}, I::None},
    };
    int table = 0;
    for (const Row& row : rows) {
        CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), hero);
        int n = 0;
        // The row and the position in it make each builder's name its own, so no two effects share
        // a class name.
        for (I indication : row.indications)
            Kestrava::EffectRules::Apply(Builder("E" + std::to_string(table) + "_" + std::to_string(++n), indication),
                                         hero, stack, 1);
        stack->RefreshEffectIndication();
        EXPECT_EQ(stack->effectIndication(), row.expected) << table;
        engine::Destroy(stack->object());
        Frames(1);
        ++table;
    }
}

TEST_F(CreatureStackTest, AChangeOfSideMovesTheArmiesAndBack) {
    auto* owner = engine::Object::Create("Owner")->AddComponent<ArmySide>();
    auto* rival = engine::Object::Create("Rival")->AddComponent<ArmySide>();
    rival->side_ = 1;
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), owner);
    // Assigned and not appended, so both lists hold the stack exactly once whatever happened while
    // it was made.
    owner->army = {stack};
    owner->alive = {stack};
    stack->SetEffectivePlayer(rival);
    EXPECT_EQ(stack->player(), rival);
    EXPECT_EQ(rival->army, std::vector<CreatureStack*>{stack});
    EXPECT_EQ(rival->alive, std::vector<CreatureStack*>{stack});
    EXPECT_TRUE(owner->army.empty());
    stack->SetEffectivePlayer(owner);
    EXPECT_EQ(stack->player(), owner);
    EXPECT_EQ(owner->army, std::vector<CreatureStack*>{stack});
    EXPECT_TRUE(rival->alive.empty());
}

TEST_F(CreatureStackTest, TheControllerFallsBackToTheOwnerOnceDestroyed) {
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), hero);
    auto* rival = engine::Object::Create("Rival")->AddComponent<ArmySide>();
    stack->SetEffectivePlayer(rival);
    EXPECT_EQ(stack->player(), rival);
    // The frame carries the destruction out. The stack must notice that its controller is gone,
    // not keep the old pointer, and answer with the player it started with.
    engine::Destroy(rival->object());
    Frames(1);
    EXPECT_EQ(stack->player(), hero);
}

TEST_F(CreatureStackTest, ResurrectRaisesADeadStackWhereItFell) {
    auto* owner = engine::Object::Create("Owner")->AddComponent<ArmySide>();
    CreatureStack* stack = Stack({1, 1}, 4, nlohmann::json::object(), owner);
    // Taken while the stack lives, to check later that it rises on this very tile.
    Kestrava::FieldTile* at = stack->tile();
    EXPECT_FALSE(stack->Resurrect(2)) << "a living stack is not raised";
    stack->Die(nullptr, nullptr, nullptr);
    EXPECT_FALSE(stack->Resurrect(0));
    EXPECT_TRUE(stack->Resurrect(2));
    EXPECT_FALSE(stack->isDead);
    // Two of the four come back, the top one at its full 10.
    EXPECT_EQ(stack->count, 2);
    EXPECT_EQ(stack->hitPoints, 10);
    EXPECT_EQ(at->creature, stack);
    EXPECT_EQ(at->GetTopDeadCreature(), nullptr);
    // The list does not filter duplicates, so a single entry shows that the stack is back and
    // listed once.
    EXPECT_EQ(owner->alive, std::vector<CreatureStack*>{stack});
    EXPECT_EQ(recording->last(), "alive");
}

TEST_F(CreatureStackTest, ResurrectOntoAnOccupiedTileFails) {
    CreatureStack* fallen = Stack({1, 1}, 4, nlohmann::json::object(), hero);
    Kestrava::FieldTile* at = fallen->tile();
    fallen->Die(nullptr, nullptr, nullptr);
    // The dead stack has left the tile's living place, so another can be set there, and that one
    // then blocks the raising. A failed raise leaves fallen as it was: dead, with a count of 0,
    // and still on top of the tile's dead.
    CreatureStack* newcomer = Stack({1, 1}, 1, nlohmann::json::object(), enemy);
    EXPECT_FALSE(fallen->Resurrect(3));
    EXPECT_TRUE(fallen->isDead);
    EXPECT_EQ(fallen->count, 0);
    EXPECT_EQ(at->creature, newcomer);
    EXPECT_EQ(at->GetTopDeadCreature(), fallen);
}

TEST_F(CreatureStackTest, DeathDropsEveryEffectCleanedFirst) {
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), hero);
    TestBuilder* builder = Builder("Haste");
    Kestrava::EffectRules::Apply(builder, hero, stack, 1);
    stack->Die(nullptr, nullptr, nullptr);
    EXPECT_FALSE(stack->hasEffects());
    // The builder's list still holds the effect after the stack drops it, so the test can see that
    // it was deactivated, and only once.
    EXPECT_EQ(builder->made.back()->deactivations, 1);
    EXPECT_FALSE(builder->made.back()->isActive());
    EXPECT_EQ(Kestrava::EffectRules::Apply(builder, hero, stack, 1), nullptr) << "a dead stack takes no effect";
}

TEST_F(CreatureStackTest, AnInstantActorLeavesTheStacksOwnBudgetAsItWas) {
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), hero);
    stack->randomSort = 0.25f;
    stack->isWaiting = true;
    stack->actionPointsSpent = 2;
    // The second stack gives the actor its initiative, order and waiting state; the bare actor
    // below has none and answers 0 and false.
    Kestrava::InstantCreatureActor actor(stack, stack);
    EXPECT_EQ(actor.initiative(), 5);
    EXPECT_FLOAT_EQ(actor.order(), 0.25f);
    EXPECT_TRUE(actor.isWaitingOrder());
    EXPECT_EQ(actor.actorType(), Kestrava::BattleSceneActorType::InstantCreature);
    // StartTurn puts the 2 spent points aside and starts from 0; the 3 spent during the extra turn
    // are dropped by FinishTurn, which puts the 2 back.
    actor.StartTurn();
    EXPECT_EQ(stack->actionPointsSpent, 0);
    stack->actionPointsSpent = 3;
    actor.FinishTurn();
    EXPECT_EQ(stack->actionPointsSpent, 2);
    EXPECT_FALSE(actor.expired());
    stack->Die(nullptr, nullptr, nullptr);
    EXPECT_TRUE(actor.expired());
    Kestrava::InstantCreatureActor bare(stack);
    EXPECT_EQ(bare.initiative(), 0);
    EXPECT_FALSE(bare.isWaitingOrder());
}

TEST_F(CreatureStackTest, PerActionDataHoldsNothingOfAnEarlierAction) {
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), hero);
    recording->action = 3;
    stack->perActionData()["IsFeared"] = true;
    stack->scriptData()["defendOnce"] = 1;
    EXPECT_EQ(stack->perActionData().count("IsFeared"), 1u);
    EXPECT_TRUE(stack->HasPerActionData("IsFeared"));
    // HasPerActionData compares the action number and leaves the data alone, while perActionData
    // empties it when the action is a new one. scriptData belongs to no action and is kept.
    recording->action = 4;
    EXPECT_FALSE(stack->HasPerActionData("IsFeared"));
    // Asking cleared nothing: the mark is there again for its own action.
    recording->action = 3;
    EXPECT_TRUE(stack->HasPerActionData("IsFeared"));
    recording->action = 4;
    EXPECT_TRUE(stack->perActionData().empty());
    EXPECT_EQ(stack->scriptData().count("defendOnce"), 1u);
}

TEST_F(CreatureStackTest, PowerIsCountTimesTheKindsLeadership) {
    CreatureStack* stack = StackOf("Creatures/Archer", field->GetTileAtIndex({1, 1})->transform().position(), hero);
    stack->count = 4;
    stack->Initialize(hero);
    ASSERT_NE(stack->creature()->metadata(), nullptr);
    // Leadership is read from the catalogue and not written here, so the test holds when the
    // creature's figures change.
    EXPECT_EQ(stack->power(), 4 * stack->creature()->metadata()->leadership);
}

// The kind comes from the creature's own class name where its object's name is not its template's name.
TEST_F(CreatureStackTest, AKindIsFoundByItsClassNameWhenTheObjectIsNamedOtherwise) {
    CreatureStack* stack = StackOf("Creatures/Archer", field->GetTileAtIndex({1, 1})->transform().position(), hero);
    Kestrava::Creature* creature = stack->creature();
    ASSERT_NE(creature, nullptr);
    // Only the object's name changes, so finding the Archer after this shows that the lookup does
    // not need it.
    creature->object()->SetName("Marksmen of the ford");
    const Kestrava::GameData::CreatureMetadata* kind = creature->metadata();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className, "Archer");
    EXPECT_EQ(kind->templatePath, "Creatures/Archer");
}

}  // namespace
