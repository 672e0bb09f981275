// The bottom buttons as a battle's turns go: before a decision of the hero's side they take taps (wait only
// for a stack that has not waited yet), while the decision is carried out none does, and on the enemy's
// turns the hero's buttons stay off; the special button carries the acting stack's ability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/hud/action_button.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "render/buttons/vo_button_base.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;
using Kestrava::BattleTutorialPhase;
using Kestrava::CreatureStack;

// The buttons at one phase of a turn.
struct Buttons {
    BattleTutorialPhase phase;
    bool heroActs;
    bool waited;
    bool wait, defense, settings;
    bool specialDisabled;
    bool specialIsTheStacks;
};

// Listens to the phases and writes down the buttons at each decision of the first round and after each was
// carried out.
class ButtonWatch final : public Kestrava::IBattleTutorial {
public:
    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase) override {
        // The first round only.
        if (scene.currentRound() != 1) return false;
        if (phase != BattleTutorialPhase::Decide && phase != BattleTutorialPhase::ActionEnd) return false;
        const CreatureStack* stack = scene.roster().currentStack.get();
        const Kestrava::BattlePlayer* side = scene.roster().currentPlayer.get();
        const Kestrava::ActionButton* special = scene.hud().specialButton.get();
        const Kestrava::Creature* creature = stack ? stack->creature() : nullptr;
        const Kestrava::ActionBase* ability =
            creature && !creature->specialActions.empty() ? creature->specialActions.front().get() : nullptr;
        seen.push_back({phase, side && side->playerSide() == Kestrava::PlayerSide::Player, stack && stack->isWaiting,
                        scene.hud().waitButton->IsEnabled, scene.hud().defenseButton->IsEnabled,
                        scene.hud().settingsButton->IsEnabled, special && special->isDisabled,
                        special && special->action() == ability});
        return false;
    }
    std::vector<Buttons> seen;
};

// The hero's stacks wait once and then defend; the enemy's defend.
class WaitThenDefend final : public Kestrava::BattleStateBase {
public:
    engine::Routine Logic() override {
        co_yield engine::NextFrame{};
        const CreatureStack* stack = scene->roster().currentStack.get();
        scene->decision().Choose(stack && !stack->isWaiting && waits ? BattleScenePlayerAction::Wait
                                                                     : BattleScenePlayerAction::Defend);
        ++decisions;
    }
    bool waits = true;
    int decisions = 0;
};

class ButtonTurnTest : public battletest::BattleTest {};

TEST_F(ButtonTurnTest, TheBottomButtonsFollowTheTurnsOfBothSides) {
    Equip(0, "Footman", 10);
    Equip(1, "Archer", 6);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    ButtonWatch watch;
    WaitThenDefend hero;
    WaitThenDefend enemy;
    enemy.waits = false;
    battle->tutorials().tutorial = &watch;
    battle->turns().humanState = &hero;
    battle->turns().computerState = &enemy;
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 2; }), 0);
    battle->tutorials().tutorial = nullptr;

    int heroFirst = 0, heroAfterWaiting = 0, enemyTurns = 0, carriedOut = 0;
    for (std::size_t i = 0; i < watch.seen.size(); ++i) {
        const Buttons& b = watch.seen[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        if (b.phase == BattleTutorialPhase::ActionEnd) {
            // While and right after a decision is carried out nothing takes taps.
            EXPECT_FALSE(b.wait);
            EXPECT_FALSE(b.defense);
            EXPECT_FALSE(b.settings);
            EXPECT_TRUE(b.specialDisabled);
            ++carriedOut;
            continue;
        }
        EXPECT_TRUE(b.specialIsTheStacks) << "the special button carries the acting stack's ability";
        EXPECT_FALSE(b.specialDisabled);
        if (!b.heroActs) {
            EXPECT_FALSE(b.wait);
            EXPECT_FALSE(b.defense);
            EXPECT_FALSE(b.settings);
            ++enemyTurns;
        } else {
            EXPECT_TRUE(b.defense);
            EXPECT_TRUE(b.settings);
            EXPECT_EQ(b.wait, !b.waited) << "a stack that waited cannot wait again";
            ++(b.waited ? heroAfterWaiting : heroFirst);
        }
    }
    EXPECT_EQ(heroFirst, 2) << "footmen and archers, each once";
    EXPECT_EQ(heroAfterWaiting, 2) << "and each again after waiting";
    EXPECT_EQ(enemyTurns, 4) << "the forest's four enemy stacks";
    EXPECT_EQ(carriedOut, heroFirst + heroAfterWaiting + enemyTurns);
}

}  // namespace
