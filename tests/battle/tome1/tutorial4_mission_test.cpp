// The lesson of rage and spells in its mission, played by taps: the hero's side plays as it likes until its
// rage pays for the taught spell; then every choice but the rage button is refused (unless the button cannot
// open the popup, when nothing is refused), the popup cannot be left but by the taught spell, the lesson is
// recorded once it is picked, and the spell is then cast. A hero who does not know the spell gets no lesson.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/hud/rage_button.h"
#include "battle/tutorial/battle_tutorial.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/spell.h"
#include "render/buttons/vo_button_base.h"
#include "tests/battle/tome1/lesson_mission_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::Tome1::UI::RagePopup;

constexpr const char* Taught = "FireArrow";

// Hands every phase on to the lesson and keeps the last one it let pass: after SelectStart the player's
// input waits for a choice.
class PhaseWatch final : public Kestrava::IBattleTutorial {
public:
    explicit PhaseWatch(Kestrava::IBattleTutorial* lesson) : lesson_(lesson) {}
    bool ProcessPhase(Kestrava::BattleScene& scene, Kestrava::BattleTutorialPhase phase) override {
        const bool wait = lesson_->ProcessPhase(scene, phase);
        if (!wait) passed = phase;
        return wait;
    }
    Kestrava::BattleTutorialPhase passed{};

private:
    Kestrava::IBattleTutorial* lesson_;
};

class Tutorial4MissionTest : public battletest::LessonMissionTest {
protected:
    void SetUp() override {
        LessonMissionTest::SetUp();
        Equip(0, "Archer", 20);
        Equip(1, "Archer", 20);
    }
    // The hero knows these spells, in this order of slots; the mission starts.
    void StartKnowing(const std::vector<const char*>& spells) {
        auto& hero = Kestrava::GameData::Save::Current()->Player();
        for (const char* name : spells)
            ASSERT_TRUE(hero.AddSpell(Kestrava::GameData::SpellTemplate::Find(name))) << name;
        LessonMissionTest::Start("b1_mission_tutorial4");
        ASSERT_FALSE(HasFatalFailure());
        side = dynamic_cast<Kestrava::Tome1::BattlePlayer*>(battle->userPlayer());
        ASSERT_NE(side, nullptr);
        watch = std::make_unique<PhaseWatch>(battle->tutorials().tutorial);
        battle->tutorials().tutorial = watch.get();
    }
    void TearDown() override {
        if (battle && watch && battle->tutorials().tutorial == watch.get()) battle->tutorials().tutorial = nullptr;
        LessonMissionTest::TearDown();
    }
    void TapStack(const CreatureStack* stack) {
        ASSERT_NE(stack, nullptr);
        TapTile(stack->tile());
    }
    // The first living stack of the enemy.
    CreatureStack* AnEnemy() const {
        for (CreatureStack* stack : battle->cpuPlayer()->aliveArmy()) return stack;
        return nullptr;
    }
    // One of the hero's stacks is choosing: the player's input waits for a tap.
    bool HeroChoosing() const {
        const CreatureStack* acting = battle->roster().currentStack.get();
        return acting && acting->player() == side && watch->passed == Kestrava::BattleTutorialPhase::SelectStart &&
               !battle->outcome().hasEnded();
    }
    // Whether the choice that `tap` makes for the stack now choosing is taken: its turn passes to another.
    bool Taken(const std::function<void()>& tap, int frames = 240) {
        const CreatureStack* acting = battle->roster().currentStack.get();
        tap();
        return FramesUntil([&] { return battle->roster().currentStack.get() != acting; }, frames) >= 0;
    }
    RagePopup* OpenPopup() const { return side->currentRagePopup.get(); }
    Kestrava::Tome1::UI::RagePopupSpell* SlotOf(const std::string& spell) const {
        for (const auto& slot : OpenPopup()->spellSlots())
            if (slot && slot->spell && slot->spell->className == spell) return slot.get();
        return nullptr;
    }
    static bool Completed() { return LessonMissionTest::Completed("Tutorial4"); }

    // Waits for the first bubble beside the rage button to come and go by itself; then the hero defends at
    // every choice (which the lesson lets pass while the rage is short) until the lesson points at the rage
    // button. The number of turns the hero defended.
    int DefendUntilTheRageButtonIsShown(int cost) {
        EXPECT_GE(
            FramesUntil([&] { return Bubble("Tutorial.Mission4.1") && Bubble("Tutorial.Mission4.1")->isVisible(); },
                        1200),
            0);
        EXPECT_GE(FramesUntil([&] { return !Bubble("Tutorial.Mission4.1"); }, 400), 0)
            << "the first bubble goes by itself";
        int defended = 0;
        for (int i = 0; i < 400 && !Bubble("Tutorial.Mission4.2") && !battle->outcome().hasEnded(); ++i) {
            if (FramesUntil([&] { return HeroChoosing() || Bubble("Tutorial.Mission4.2"); }, 1200) < 0) break;
            Frames(10);
            if (Bubble("Tutorial.Mission4.2")) break;
            EXPECT_LT(side->rage, cost) << "the lesson lets the hero defend only while the rage is short";
            EXPECT_TRUE(Taken([&] { TapButton(battle->hud().defenseButton.get()); }))
                << "a defence before the rage pays is taken";
            ++defended;
        }
        return defended;
    }

    Kestrava::Tome1::BattlePlayer* side = nullptr;
    std::unique_ptr<PhaseWatch> watch;
};

TEST_F(Tutorial4MissionTest, TheHeroPlaysFreelyUntilTheRagePaysThenOnlyTheRageButtonAndTheTaughtSpellAreTaken) {
    StartKnowing({Taught, "Curse"});
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t cost = side->availableSpells.front()->GetCost();
    ASSERT_GT(cost, side->rage) << "the hero starts short of rage";
    EXPECT_GT(DefendUntilTheRageButtonIsShown(cost), 0);
    ASSERT_NE(Bubble("Tutorial.Mission4.2"), nullptr);
    ASSERT_GE(FramesUntil([&] { return HeroChoosing(); }, 120), 0);
    EXPECT_GE(side->rage, cost);
    EXPECT_FALSE(Completed());

    // Every other choice is refused: the turn stays with the stack, nobody is hurt.
    Frames(20);
    EXPECT_FALSE(Taken([&] { TapButton(battle->hud().defenseButton.get()); }, 60)) << "a defence is refused";
    CreatureStack* enemy = AnEnemy();
    ASSERT_NE(enemy, nullptr);
    const std::int32_t hitPoints = enemy->totalHitPoints();
    EXPECT_FALSE(Taken([&] { TapStack(enemy); }, 60)) << "a shot is refused";
    EXPECT_EQ(enemy->totalHitPoints(), hitPoints);
    EXPECT_NE(Bubble("Tutorial.Mission4.2"), nullptr);

    // The rage button opens the popup, and the lesson points at the taught spell's place.
    TapButton(battle->hud().rageButton.get());
    ASSERT_GE(FramesUntil([&] { return OpenPopup() && OpenPopup()->isReady(); }, 120), 0);
    ASSERT_GE(FramesUntil([&] { return Bubble("Tutorial.Mission4.3") != nullptr; }, 60), 0);
    EXPECT_EQ(Bubble("Tutorial.Mission4.2"), nullptr);
    const engine::Ref<RagePopup> popup(OpenPopup());

    // Neither its close nor another spell leaves it.
    TapButton(popup->closeButton.get());
    Frames(20);
    ASSERT_TRUE(popup) << "the close is refused";
    EXPECT_TRUE(popup->isReady());
    ASSERT_NE(SlotOf("Curse"), nullptr);
    ASSERT_TRUE(SlotOf("Curse")->button->IsEnabled) << "the rage pays for the other spell too";
    TapButton(SlotOf("Curse")->button.get());
    Frames(20);
    ASSERT_TRUE(popup) << "another spell is refused";
    EXPECT_FALSE(popup->selectedSpell);
    EXPECT_FALSE(Completed());

    // The taught spell closes it and ends the lesson; the spell then wants its target and is cast there.
    const std::int32_t rage = side->rage;
    TapButton(SlotOf(Taught)->button.get());
    ASSERT_GE(FramesUntil([&] { return !popup; }, 60), 0);
    ASSERT_GE(FramesUntil([&] { return Completed(); }, 60), 0);
    EXPECT_EQ(Bubble("Tutorial.Mission4.3"), nullptr);
    ASSERT_NE(battle->turns().currentAction.get(), nullptr);
    EXPECT_EQ(battle->turns().currentAction->className, Taught);
    Frames(10);
    TapStack(enemy);
    ASSERT_GE(FramesUntil([&] { return enemy->totalHitPoints() < hitPoints || enemy->isDead; }, 300), 0);
    EXPECT_EQ(side->rage, rage - cost) << "the spell was paid for";
}

// The rage button cannot open the popup once a spell was cast this round: the lesson then refuses nothing
// (else the battle could not go on), and takes up its refusals again with the next round.
TEST_F(Tutorial4MissionTest, WhileTheRageButtonCannotOpenThePopupNoChoiceIsRefused) {
    StartKnowing({Taught});
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t cost = side->availableSpells.front()->GetCost();
    DefendUntilTheRageButtonIsShown(cost);
    ASSERT_NE(Bubble("Tutorial.Mission4.2"), nullptr);
    ASSERT_GE(FramesUntil([&] { return HeroChoosing(); }, 120), 0);
    Frames(20);
    // As when another stack of the hero cast a spell earlier in this round.
    side->ConsumeSpell(nullptr);
    ASSERT_FALSE(side->isSpecialButtonAvailable());
    const std::int32_t round = battle->currentRound();
    EXPECT_TRUE(Taken([&] { TapButton(battle->hud().defenseButton.get()); }))
        << "the defence is taken while the popup cannot open";
    EXPECT_NE(Bubble("Tutorial.Mission4.2"), nullptr) << "the lesson still waits for the popup";
    for (int i = 0; i < 20 && battle->currentRound() == round; ++i) {
        if (FramesUntil([&] { return HeroChoosing() || battle->currentRound() != round; }, 1200) < 0) break;
        if (battle->currentRound() != round) break;
        Frames(10);
        EXPECT_TRUE(Taken([&] { TapButton(battle->hud().defenseButton.get()); }))
            << "every choice of this round is taken";
    }
    ASSERT_GE(FramesUntil([&] { return HeroChoosing() && battle->currentRound() != round; }, 2400), 0);
    EXPECT_TRUE(side->isSpecialButtonAvailable());
    Frames(20);
    EXPECT_FALSE(Taken([&] { TapButton(battle->hud().defenseButton.get()); }, 60))
        << "in the next round the lesson refuses again";
    TapButton(battle->hud().rageButton.get());
    EXPECT_GE(FramesUntil([&] { return OpenPopup() && OpenPopup()->isReady(); }, 120), 0);
}

// A hero who does not know the taught spell (or no spell at all) gets no lesson, and it counts as done.
class Tutorial4WithoutTheSpellTest : public Tutorial4MissionTest,
                                     public ::testing::WithParamInterface<std::vector<const char*>> {};

TEST_P(Tutorial4WithoutTheSpellTest, AHeroWhoDoesNotKnowTheSpellGetsNoLessonAndItCountsAsDone) {
    StartKnowing(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(FramesUntil([&] { return Completed(); }, 600), 0);
    ASSERT_GE(FramesUntil([&] { return HeroChoosing(); }, 1200), 0);
    Frames(30);
    EXPECT_EQ(eng().FindComponent<Kestrava::BattleTutorialMessage>(), nullptr);
    EXPECT_TRUE(Taken([&] { TapButton(battle->hud().defenseButton.get()); })) << "the hero plays freely";
}

INSTANTIATE_TEST_SUITE_P(Spells, Tutorial4WithoutTheSpellTest,
                         ::testing::Values(std::vector<const char*>{}, std::vector<const char*>{"Curse", "Haste"}));

}  // namespace
