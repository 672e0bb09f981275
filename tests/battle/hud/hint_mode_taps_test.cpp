// Hint mode played by the mouse on the forest battle, each a real press and release on the screen: the help
// button starts it, a tap on a help icon "?" opens its explanation (the control under the icon takes none of
// it meanwhile), the explanation's OK ends hint mode and gives the control its taps back, and all of it works
// again the next time.
#include <gtest/gtest.h>

#include <functional>

#include "battle/hud/help_button.h"
#include "engine/graphics/camera.h"
#include "render/buttons/vo_button_base.h"
#include "tests/battle/battle_fixture.h"
#include "ui/info_popup.h"

namespace battletest {
namespace {

class HintModeTapsTest : public BattleTest {
protected:
    // A press and a release on the middle of the button, through the camera that shows it.
    void Click(const VoTech::VoButtonBase& button, engine::Camera& camera) {
        const engine::Vec3 p = button.transform().position();
        const engine::Vec3 centre{p.x + button.TouchArea.x + button.TouchArea.width / 2,
                                  p.y + button.TouchArea.y + button.TouchArea.height / 2, p.z};
        const engine::Vec3 screen = camera.WorldToScreenPoint(centre);
        input->PointerDown(1, {screen.x, screen.y});
        Frames(2);
        input->PointerUp(1, {screen.x, screen.y});
        Frames(2);
    }
    VoTech::VoButtonBase* Icon(Kestrava::BattleScene& battle, int index) {
        for (const auto& icon : battle.hud().helpIconButtons)
            if (icon && icon->Index == index) return icon.get();
        return nullptr;
    }
};

TEST_F(HintModeTapsTest, TheHelpButtonStartsHintModeAgainAfterAnExplanationClosedWithOk) {
    Equip(0, "Peasant", 12);
    Kestrava::BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_GE(UntilClosingCards([&] {
                  const VoTech::VoButtonBase* defend = battle->hud().defenseButton.get();
                  return defend && defend->IsEnabled && battle->roster().currentPlayer.get() == battle->userPlayer();
              }),
              0);
    Kestrava::HelpButton* help = battle->hud().helpButton.get();
    engine::Camera* camera = battle->hud().uiCamera();
    ASSERT_TRUE(help && camera);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click(*help, *camera);
        ASSERT_GE(UntilClosingCards([&] { return help->isSelected(); }, 30), 0) << "the help button starts hint mode";
        VoTech::VoButtonBase* wait = Icon(*battle, 1);
        ASSERT_NE(wait, nullptr);
        ASSERT_GE(UntilClosingCards([&] { return wait->IsEnabled; }, 30), 0);
        Click(*wait, *camera);
        VoTech::InfoPopup* window = nullptr;
        ASSERT_GE(UntilClosingCards(
                      [&] {
                          for (VoTech::InfoPopup* w : eng().FindComponents<VoTech::InfoPopup>())
                              if (w->isReady() && !w->isAppearing()) window = w;
                          return window != nullptr;
                      },
                      120),
                  0);
        Click(*window->okButton, *camera);
        ASSERT_GE(UntilClosingCards(
                      [&] { return !help->isSelected() && eng().FindComponents<VoTech::InfoPopup>().empty(); }, 120),
                  0)
            << "OK ends hint mode";
        EXPECT_TRUE(battle->hud().waitButton->ShouldReceiveInput) << "the control takes taps again";
    }
}

}  // namespace
}  // namespace battletest
