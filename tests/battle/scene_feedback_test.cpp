// The battle's feedback and stack set-up on the forest mission: effects applied twice, the permanent effects
// a stack gets as it enters the battle and the hit points that follow its maximum, numbers, bars and marks
// over the stacks, stacks that die and come back, and stacks and objects made during the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/scene_scripts.h"
#include "engine/core/component_registry.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/catalogue/item.h"
#include "model/items/item_effects.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/text_label.h"
#include "tests/battle/battle_fixture.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::CreatureStack;

// Gives every stack it sets up an effect that changes its maximum hit points by `bonus`.
class MaximumScript final : public Kestrava::BattleSceneScript {
public:
    // Makes a fresh effect on each call, so two stacks set up by this script never share one, and
    // a stack set up twice gets a second effect unless its list is cleared in between.
    void InitializeCreatureStack(CreatureStack* stack) override {
        auto effect = std::make_shared<stacktest::TestEffect>("Toughness");
        // Zeroed so that the maximum's bonus below is the one number this effect is given to
        // change.
        effect->bonus = 0;
        effect->maxHitPointsBonus = bonus;
        stack->AddEffectToList(effect);
    }
    // Read at the moment of the call, so a test can alter it between two set-ups with the same
    // script in place.
    int bonus = 0;
};

class SceneFeedbackTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::ComponentRegistry::Register<stacktest::TestBuilder>("TestBuilder");
    }
    // Equips the army before loading, because the mission builds the hero's side from what is
    // equipped at that time. It uses EXPECT_NE because the ASSERT macros need a function that
    // returns void; a null battle therefore goes back to the caller, and the tests assert on it
    // before going on.
    BattleScene* Battle() {
        Equip(0, "Peasant", 12);
        BattleScene* battle = LoadMission();
        EXPECT_NE(battle, nullptr);
        return battle;
    }
    // The index is not checked. The tests here use 0 to 2, so the forest mission must keep at
    // least three enemy stacks.
    CreatureStack* Enemy(BattleScene& battle, std::size_t i = 0) { return battle.cpuPlayer()->totalArmy()[i]; }
    // The texts of the numbers and marks standing over the tiles now.
    std::vector<std::string> Indicators() {
        std::vector<std::string> out;
        // The texts come out in the order in which the components are found, and the tests compare
        // whole lists, so they rely on older indicators coming before newer ones.
        for (auto* indicator : eng().FindComponents<Kestrava::FieldTileIndicator>()) {
            const VoTech::VoTextLabel* label = indicator->value.get();
            // An indicator without a label gives its bare name, as "MissIndicator"; one with a
            // label gives both, as "HealingIndicator 3".
            out.push_back(indicator->object()->name() + (label ? " " + label->text() : std::string()));
        }
        return out;
    }
    // Counts the bars of the whole scene, not those of one stack, so the tests follow how the
    // total grows from call to call.
    std::size_t Bars() { return eng().FindComponents<Kestrava::CreatureHitAnimation>().size(); }
    template <class T>
    static bool Has(const CreatureStack& stack) {
        // The cast also accepts types derived from T, and a null entry simply does not match.
        for (const auto& e : stack.effects)
            if (dynamic_cast<T*>(e.get())) return true;
        return false;
    }
};

TEST_F(SceneFeedbackTest, AnEffectAppliedTwiceJoinsTheOneOfItsIdAndAnEmptyIdMakesAnother) {
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    CreatureStack* orcs = Enemy(*battle);
    // The stack may already carry effects from its set-up, so the counts below are relative to
    // this number.
    const std::size_t before = orcs->effects.size();
    auto* builder = engine::Object::Create("Haste")->AddComponent<stacktest::TestBuilder>();
    builder->className = "Haste";
    Kestrava::CreatureStackEffect* first = battle->stacks().AddEffect(builder, battle->userPlayer(), orcs, 3);
    ASSERT_NE(first, nullptr);
    // The builder has the same class name as before, so the call hands back the effect already in
    // the list instead of adding one.
    EXPECT_EQ(battle->stacks().AddEffect(builder, battle->userPlayer(), orcs, 2), first);
    EXPECT_EQ(orcs->effects.size(), before + 1);
    // The single effect keeps one cookie for each of the two applications, which is how the second
    // one leaves a trace although the list did not grow.
    EXPECT_EQ(builder->made.front()->cookies.size(), 2u);

    // No class name is set on this builder, so its effects have no id to be joined by.
    auto* plain = engine::Object::Create("Plain")->AddComponent<stacktest::TestBuilder>();
    Kestrava::CreatureStackEffect* a = battle->stacks().AddEffect(plain, nullptr, orcs, 1);
    Kestrava::CreatureStackEffect* b = battle->stacks().AddEffect(plain, nullptr, orcs, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // One "Haste" and two separate plain effects: 1 + 2 = 3 above the starting count.
    EXPECT_EQ(orcs->effects.size(), before + 3);

    EXPECT_EQ(battle->stacks().AddEffect(nullptr, nullptr, orcs, 1), nullptr);
    EXPECT_TRUE(battle->stacks().RemoveEffectFromStack(first));
    EXPECT_FALSE(battle->stacks().RemoveEffectFromStack(first)) << "no longer in its stack's list";
    // The "Haste" effect is gone by now, so this call takes out the two plain ones and the list is
    // back at its starting size. What the stack had from its set-up is not cast and stays.
    EXPECT_TRUE(battle->stacks().RemoveCastedEffects(orcs)) << "the test effects are cast ones";
    EXPECT_EQ(orcs->effects.size(), before);
    // With no cast effect left the call has nothing to remove and says so.
    EXPECT_FALSE(battle->stacks().RemoveCastedEffects(orcs));
}

TEST_F(SceneFeedbackTest, StacksEnterWithTheHerosAttributesAndItemsOnHerSideOnly) {
    // The item has to be served before it is looked up, and equipped before the battle loads,
    // because stacks get their permanent effects as they enter.
    engine::Resources::Override("Tome 1/Items/TestPeasantVest", R"({"name": "TestPeasantVest", "components": [
        {"type": "Item", "slot": 1},
        {"type": "CreatureHitPointsItemEffect", "creatureType": "Peasant", "percent": 50}]})");
    const auto* vest = Kestrava::GameData::Item::Find("TestPeasantVest");
    ASSERT_NE(vest, nullptr);
    Kestrava::GameData::Save::Current()->Player().SetEquippedItem(vest->slot, vest);
    // Taken from the creature's kind, which the battle's effects do not touch, so it can serve as
    // the base for the expected maximum.
    const std::int32_t base = Kind("Peasant")->attributes.maxHitPoints;
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    CreatureStack* peasants = battle->userPlayer()->totalArmy().front();
    EXPECT_TRUE(Has<Kestrava::PlayerAttributesEffect>(*peasants));
    EXPECT_FALSE(Has<Kestrava::PlayerAttributesEffect>(*Enemy(*battle)));
    // 50 percent more is a factor of 1.5, and halves go to the even neighbour: a base of 5 would
    // give 7.5 and so 8, a base of 3 would give 4.5 and so 4. Plain rounding up would disagree on
    // the second.
    EXPECT_EQ(peasants->GetEffectiveAttributes().maxHitPoints,
              Kestrava::RoundHalfEven(static_cast<float>(base) * 1.5f));
    // The hit points have to rise along with the maximum; otherwise the vest would make a full
    // stack look wounded from the start.
    EXPECT_EQ(peasants->hitPoints, peasants->GetEffectiveAttributes().maxHitPoints) << "a fresh stack enters unhurt";
}

TEST_F(SceneFeedbackTest, SetUpRaisesTheHitPointsByTheRiseOfTheMaximumAndKeepsAtLeastOne) {
    struct Case {
        int bonus;
        std::int32_t woundedTo;
        std::int32_t expected;  // -1: the new maximum
    };
    // The change of the maximum is added to the current hit points: 3 + 10 = 13, 3 + 0 = 3, 3 - 2
    // = 1. The last case would end far below zero and stops at 1, so losing maximum hit points in
    // the set-up cannot kill a stack.
    const Case cases[] = {{10, 3, 13}, {0, 3, 3}, {-2, 3, 1}, {-100000, 1, 1}};
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    auto* script = battle->object()->AddComponent<MaximumScript>();
    // The set-up goes through the roster's list of scripts, so the component has to be entered
    // there as well as added to the object.
    battle->roster().scripts.emplace_back(script);
    for (const Case& c : cases) {
        CreatureStack* wolves = Enemy(*battle, 1);
        // The same stack serves every case. Without an empty list and freshly computed attributes,
        // the bonus of the case before would still be part of the maximum from which the next
        // change is measured.
        wolves->effects.clear();
        wolves->SetAttributesDirty();
        wolves->hitPoints = c.woundedTo;
        script->bonus = c.bonus;
        battle->stacks().InitializeCreature(wolves);
        EXPECT_EQ(wolves->hitPoints, c.expected) << "bonus " << c.bonus;
    }
}

TEST_F(SceneFeedbackTest, NumbersBarsAndMarksStandOverTheStack) {
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    CreatureStack* orcs = Enemy(*battle);
    const std::int32_t max = orcs->GetEffectiveAttributes().maxHitPoints;
    // The steps below start from max - 3 and from 2 hit points, and both must lie strictly inside
    // the bar.
    ASSERT_GT(max, 4);

    // Healing a full stack: a 0 and no bar.
    battle->feedback().ShowHealing(orcs, max, 30, nullptr);
    // The top creature already has max hit points, so of the 30 healed max - max = 0 fit.
    EXPECT_EQ(Bars(), 0u);
    EXPECT_EQ(Indicators(), std::vector<std::string>{"HealingIndicator 0"});
    // Healing within the top creature counts only what fits, with a rising bar.
    battle->feedback().ShowHealing(orcs, max - 3, 30, nullptr);
    EXPECT_EQ(Bars(), 1u);
    // Starting at max - 3, just 3 of the 30 fit. The earlier 0 is still listed because no frame
    // has run to play it out.
    EXPECT_EQ(Indicators(), (std::vector<std::string>{"HealingIndicator 0", "HealingIndicator 3"}));
    // Damage clamps to the bar; a hit that takes nothing draws none.
    battle->feedback().ShowDamage(orcs, max + 50, -7, true, nullptr);
    // From max + 50 down to -7 is drawn as max down to 0, a real drop, so a second bar appears.
    EXPECT_EQ(Bars(), 2u);
    battle->feedback().ShowDamage(orcs, 2, 2, false, nullptr);
    // Both ends lie below zero and clamp to 0, so this is as empty a change as the one from 2 to 2
    // above it.
    battle->feedback().ShowDamage(orcs, -5, -1, false, nullptr);
    EXPECT_EQ(Bars(), 2u);
    battle->feedback().ShowDamageNumber(orcs, 17, true, nullptr, nullptr);
    battle->feedback().ShowDamageNumber(orcs, 9, false, nullptr, nullptr);
    battle->feedback().ShowMiss(orcs);
    battle->feedback().ShowEvasion(orcs);
    // ShowDamage adds bars but no numbers: its three calls have left no entry here. The flag of
    // ShowDamageNumber picks the critical indicator for 17 and the ordinary one for 9.
    EXPECT_EQ(Indicators(),
              (std::vector<std::string>{"HealingIndicator 0", "HealingIndicator 3", "CriticalDamageIndicator 17",
                                        "DamageIndicator 9", "MissIndicator", "EvasionIndicator"}));
    // A template that is no indicator shows nothing and leaves nothing behind.
    engine::Template plain{"", std::make_shared<const nlohmann::json>(nlohmann::json{{"name", "NotAnIndicator"}}),
                           "test"};
    EXPECT_EQ(Kestrava::BattleFeedback::ShowDamageNumber(orcs, 5, plain), nullptr);
    // The rejected object may still be found until a frame has passed, so the check comes after
    // one.
    Frames(1);
    EXPECT_EQ(eng().FindObject("NotAnIndicator"), nullptr);
    // The indicators play out and go.
    EXPECT_GE(FramesUntil([&] { return Indicators().empty() && Bars() == 0; }), 0);
}

TEST_F(SceneFeedbackTest, BadgesFollowTheIndicationAndTheTurnOrderTheLine) {
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    // The start-up sets up stacks and badges itself, so the test waits until that is over before
    // it hides anything.
    ASSERT_GE(FramesUntil([&] { return battle->startUpPhase() == Kestrava::BattleStartUpPhase::TurnLoop; }), 0);
    battle->feedback().HideIndication();
    CreatureStack* orcs = Enemy(*battle);
    // Going dead and alive again runs the stack's set-up a second time, now while the badges are
    // hidden.
    battle->stacks().SetCreatureDead(orcs);
    battle->stacks().SetCreatureAlive(orcs);
    const auto countShown = [](CreatureStack* s) { return BadgeOf(s)->creatureCountOpacity->opacity() > 0; };
    EXPECT_FALSE(countShown(orcs)) << "a stack set up while the badges are hidden hides its own";
    battle->feedback().ShowIndication();
    EXPECT_TRUE(battle->feedback().indicationVisible());
    EXPECT_TRUE(countShown(orcs));
    // Every stack of the line numbered in its order, the rest "-".
    battle->roster().initiativeLine.Append(Enemy(*battle, 2));
    // Appended in the reverse of their army order, so the numbers below can only come from places
    // in the line. They start at 1, which needs the line to be empty beforehand.
    battle->roster().initiativeLine.Append(orcs);
    battle->feedback().SetOrderIndication();
    EXPECT_EQ(BadgeOf(Enemy(*battle, 2))->order->text(), "1");
    EXPECT_EQ(BadgeOf(orcs)->order->text(), "2");
    EXPECT_EQ(BadgeOf(Enemy(*battle, 1))->order->text(), "-");
}

TEST_F(SceneFeedbackTest, ADeadStackLosesItsEffectsAndARaisedOneGetsItsPermanentOnesAgain) {
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    CreatureStack* peasants = battle->userPlayer()->totalArmy().front();
    auto* builder = engine::Object::Create("Haste")->AddComponent<stacktest::TestBuilder>();
    builder->className = "Haste";
    ASSERT_NE(battle->stacks().AddEffect(builder, nullptr, peasants, 1), nullptr);
    const std::size_t alive = battle->aliveCreatures().size();
    // The caller sets the flag itself, before the call that takes the stack out of the living and
    // clears its effects; the same order is kept for the return to life below.
    peasants->isDead = true;
    battle->stacks().SetCreatureDead(peasants);
    // The permanent effects go too, not just the cast one.
    EXPECT_TRUE(peasants->effects.empty());
    EXPECT_EQ(battle->aliveCreatures().size(), alive - 1);
    EXPECT_EQ(battle->totalCreatures().size(), 5u) << "the body stays in the battle";
    // The builder's record still reaches the effect after the stack's list has been emptied, which
    // lets the test see that it was deactivated exactly once.
    EXPECT_EQ(builder->made.front()->deactivations, 1) << "cleaned before it left";

    peasants->isDead = false;
    battle->stacks().SetCreatureAlive(peasants);
    // The repeated call must not enter the stack among the living twice; the count below would
    // then be alive + 1.
    battle->stacks().SetCreatureAlive(peasants);
    EXPECT_EQ(battle->aliveCreatures().size(), alive);
    EXPECT_TRUE(Has<Kestrava::PlayerAttributesEffect>(*peasants));
    EXPECT_FALSE(Has<stacktest::TestEffect>(*peasants)) << "a cast effect does not come back";
}

TEST_F(SceneFeedbackTest, ACreatureMadeInBattleNeedsAFreeTileAndJoinsItsSide) {
    BattleScene* battle = Battle();
    ASSERT_NE(battle, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->startUpPhase() == Kestrava::BattleStartUpPhase::TurnLoop; }), 0);
    const engine::Template wolf{"Creatures/Wolf", nullptr, {}};
    Kestrava::FieldTile* taken = Enemy(*battle)->tile();
    // Taken before the refused calls, to show afterwards that none of them left a stack behind.
    const std::size_t stacks = eng().FindComponents<CreatureStack>().size();
    EXPECT_EQ(battle->stacks().InstantiateCreature(wolf, battle->userPlayer(), taken, 2), nullptr);
    EXPECT_EQ(CountLogged("Invalid target tile"), 1);
    // This call and the next also pass the taken tile, yet the missing creature or player is what
    // gets logged.
    EXPECT_EQ(battle->stacks().InstantiateCreature({}, battle->userPlayer(), taken, 2), nullptr);
    EXPECT_EQ(CountLogged("Invalid creature"), 1);
    EXPECT_EQ(battle->stacks().InstantiateCreature(wolf, nullptr, taken, 2), nullptr);
    EXPECT_EQ(CountLogged("Invalid player"), 1);
    Frames(1);
    EXPECT_EQ(eng().FindComponents<CreatureStack>().size(), stacks);

    // The acting stack heads the line and acts before the new one, which therefore joins after it.
    CreatureStack* peasants = battle->userPlayer()->totalArmy().front();
    // An actor is not placed into an empty line, so without this entry the summoned stack would
    // not be found in it below.
    battle->roster().initiativeLine.Append(peasants);
    Kestrava::FieldTile* free = battle->field()->GetTileAtIndex(5, 3);
    ASSERT_NE(free, nullptr);
    CreatureStack* summoned = battle->stacks().InstantiateCreature(wolf, battle->userPlayer(), free, 0);
    ASSERT_NE(summoned, nullptr);
    // A count of 0 was asked for and is raised to 1, so no empty stack comes into being.
    EXPECT_EQ(summoned->count, 1);
    EXPECT_EQ(summoned->object()->name(), "Wolf");
    EXPECT_EQ(summoned->tile(), free);
    // The link is kept in both directions: the stack knows its tile and the tile its creature.
    EXPECT_EQ(free->creature.get(), summoned);
    EXPECT_EQ(summoned->player(), battle->userPlayer());
    EXPECT_EQ(battle->totalCreatures().back(), summoned);
    EXPECT_EQ(battle->aliveCreatures().back(), summoned);
    EXPECT_TRUE(battle->roster().initiativeLine.Contains(summoned));
    EXPECT_TRUE(Has<Kestrava::PlayerAttributesEffect>(*summoned));
    // The builder that made the stack must not remain in the finished object.
    EXPECT_EQ(summoned->object()->GetComponentInChildren<Kestrava::CreatureStackBuilderBase>(true), nullptr);

    EXPECT_FALSE(battle->seam().PlaceObject(nullptr, free));
    EXPECT_EQ(CountLogged("Invalid placeable"), 1);
}

}  // namespace
