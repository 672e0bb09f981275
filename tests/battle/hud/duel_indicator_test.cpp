// The duel's banner: in the two-player mission each side is announced when it comes to choose (the first
// turn of the battle too), with its own text and an arrow towards it, and fades in; a battle against the
// computer announces nobody.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/hud/duel_indicator.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {
namespace {

using Kestrava::DuelNextPlayerIndicator;

class DuelIndicatorTest : public BattleTest {
protected:
    // A person chooses: the bottom buttons take taps (and the choice has run a few frames).
    bool Choosing(Kestrava::BattleScene& battle) {
        const VoTech::VoButtonBase* defend = battle.hud().defenseButton.get();
        if (!defend || !defend->IsEnabled || !battle.roster().currentStack) {
            choosingFrames_ = 0;
            return false;
        }
        return ++choosingFrames_ > 3;
    }
    // The label's text as one line (the banner may break it to fit).
    static std::string OneLine(std::string text) {
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }

private:
    int choosingFrames_ = 0;
};

TEST_F(DuelIndicatorTest, EachSideIsAnnouncedWhenItComesToChoose) {
    Kestrava::BattleScene* battle = LoadMission("b1_mission_duel");
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->roster().twoPlayer);
    auto* banner = dynamic_cast<DuelNextPlayerIndicator*>(battle->hud().nextPlayerIndicator.get());
    ASSERT_NE(banner, nullptr);
    ASSERT_GE(UntilClosingCards([&] { return Choosing(*battle) && banner->plays() > 0; }), 0);

    const auto expectAnnounced = [&] {
        EXPECT_EQ(banner->announcesSecondPlayer(), battle->roster().currentPlayer.get() == battle->cpuPlayer());
        const char* key = banner->announcesSecondPlayer() ? DuelNextPlayerIndicator::SecondPlayerKey
                                                          : DuelNextPlayerIndicator::FirstPlayerKey;
        EXPECT_EQ(OneLine(banner->label->text()), VoTech::Localization::GetMessage(key));
    };
    expectAnnounced();
    EXPECT_GE(UntilClosingCards([&] { return banner->opacityController->opacity() >= 1; }, 60), 0)
        << "the banner shows";

    // Stack after stack defends; the banner comes again each time the other side comes to choose.
    int changes = 0;
    Kestrava::BattlePlayer* last = battle->roster().currentPlayer.get();
    const auto watch = [&] {
        Kestrava::BattlePlayer* now = battle->roster().currentPlayer.get();
        if (now && now != last) ++changes;
        if (now) last = now;
    };
    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE(turn);
        const Kestrava::CreatureStack* acting = battle->roster().currentStack.get();
        auto* defend = dynamic_cast<VoTech::VoSpriteButton*>(battle->hud().defenseButton.get());
        ASSERT_NE(defend, nullptr);
        // Tapped until the stack's turn is over (a tap before its choice begins does nothing).
        ASSERT_GE(UntilClosingCards([&] {
                      watch();
                      if (battle->roster().currentStack.get() != acting) return true;
                      engine::Object::Create("Tap")->AddComponent<shelltest::TapInFrame>()->button =
                          engine::Ref<VoTech::VoSpriteButton>(defend);
                      return false;
                  }),
                  0);
        // A second in which the next choice begins.
        UntilClosingCards(
            [&] {
                watch();
                return false;
            },
            60);
        EXPECT_EQ(banner->plays(), 1 + changes);
        expectAnnounced();
    }
    EXPECT_GT(changes, 0) << "both sides chose";
}

TEST_F(DuelIndicatorTest, ABattleAgainstTheComputerAnnouncesNobody) {
    Equip(0, "Peasant", 12);
    Kestrava::BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->roster().twoPlayer);
    auto* banner = dynamic_cast<DuelNextPlayerIndicator*>(battle->hud().nextPlayerIndicator.get());
    ASSERT_NE(banner, nullptr);
    ASSERT_GE(UntilClosingCards([&] { return Choosing(*battle); }), 0);
    EXPECT_EQ(banner->plays(), 0);
    EXPECT_EQ(banner->opacityController->opacity(), 0);
}

}  // namespace
}  // namespace battletest
