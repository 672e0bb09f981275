// The rage button in the hero's turn: its tap opens the rage popup and the player's input waits for it
// (and takes the close as the end of the wait); a tutorial that does not let the popup open has it gone at
// once, and the input takes that as a close instead of waiting for a popup that no longer exists.
#include <gtest/gtest.h>

#include "battle/hud/rage_button.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "model/catalogue/spell_template.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/battle/battle_fixture.h"

namespace {

// Skips the popup's start when `skip` is set.
class PopupSkipper final : public Kestrava::IBattleTutorial {
public:
    bool ProcessPhase(Kestrava::BattleScene& scene, Kestrava::BattleTutorialPhase phase) override {
        if (phase == Kestrava::BattleTutorialPhase::SpecialPopupStart) {
            ++starts;
            if (skip) scene.tutorials().skipPhase = true;
        }
        return false;
    }
    bool skip = false;
    int starts = 0;
};

class RageOpeningTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Footman", 10);
        auto& hero = Kestrava::GameData::Save::Current()->Player();
        ASSERT_TRUE(hero.AddSpell(Kestrava::GameData::SpellTemplate::Find("Haste")));
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        side = dynamic_cast<Kestrava::Tome1::BattlePlayer*>(battle->userPlayer());
        ASSERT_NE(side, nullptr);
        battle->tutorials().tutorial = &skipper;
        // The footmen's first choice.
        ASSERT_GE(FramesUntil(
                      [&] {
                          return battle->roster().currentStack.get() == side->totalArmy().front() &&
                                 battle->hud().rageButton->enabled();
                      },
                      1200),
                  0);
        Frames(3);
    }
    void TearDown() override {
        if (battle) battle->tutorials().tutorial = nullptr;
        BattleTest::TearDown();
    }
    // A finger's tap on the button, where the interface's camera shows it.
    void TapOn(const VoTech::VoButtonBase* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vec3 p = battle->hud().uiCamera()->WorldToScreenPoint(button->transform().position());
        input->PointerDown(1, {p.x, p.y});
        Frames(1);
        input->PointerUp(1, {p.x, p.y});
        Frames(1);
    }
    // The defence button's tap, and whether the footmen's turn then ended.
    bool DefendEndsTheTurn() {
        Kestrava::CreatureStack* footmen = side->totalArmy().front();
        TapOn(battle->hud().defenseButton.get());
        return FramesUntil([&] { return battle->roster().currentStack.get() != footmen; }, 120) >= 0;
    }

    Kestrava::BattleScene* battle = nullptr;
    Kestrava::Tome1::BattlePlayer* side = nullptr;
    PopupSkipper skipper;
};

TEST_F(RageOpeningTest, TheRageButtonOpensThePopupAndItsCloseLetsThePlayerGoOn) {
    TapOn(battle->hud().rageButton.get());
    ASSERT_GE(FramesUntil([&] { return side->currentRagePopup && side->currentRagePopup->isReady(); }), 0);
    EXPECT_EQ(skipper.starts, 1);
    Kestrava::Tome1::UI::RagePopup* popup = side->currentRagePopup.get();
    EXPECT_EQ(popup->currentRage, side->rage);
    EXPECT_EQ(popup->maxRage, side->maxRage);
    popup->OnButtonCloseTap(popup->closeButton.get());
    ASSERT_GE(FramesUntil([&] { return eng().FindComponent<Kestrava::Tome1::UI::RagePopup>() == nullptr; }), 0);
    EXPECT_TRUE(DefendEndsTheTurn());
}

TEST_F(RageOpeningTest, APopupTheTutorialDoesNotLetOpenIsGoneAndThePlayerGoesOn) {
    skipper.skip = true;
    TapOn(battle->hud().rageButton.get());
    ASSERT_GE(FramesUntil([&] { return skipper.starts == 1; }), 0);
    Frames(2);
    EXPECT_EQ(eng().FindComponent<Kestrava::Tome1::UI::RagePopup>(), nullptr);
    EXPECT_FALSE(side->currentRagePopup);
    EXPECT_TRUE(DefendEndsTheTurn()) << "the input does not wait for the popup";
}

}  // namespace
