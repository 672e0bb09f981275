// The battle's pad cursor keeps its pace whatever the battle's speed: the stick moves it over the board on real
// time, so it goes as far in a quickened battle as in a plain one.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_button_base.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {
namespace {

class PadCursorPaceTest : public BattleTest {
protected:
    void TearDown() override {
        eng().time().timeScale = 1;
        if (auto* manager = VoTech::VoInputManager::current()) manager->SetMode(VoTech::VoInputMode::Unknown);
        BattleTest::TearDown();
    }
};

TEST_F(PadCursorPaceTest, TheStickMovesTheCursorAsFarWhateverTheBattlesSpeed) {
    Equip(0, "Peasant", 12);
    Kestrava::BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_GE(UntilClosingCards([&] {
                  const VoTech::VoButtonBase* wait = battle->hud().waitButton.get();
                  return wait && wait->IsEnabled && battle->roster().currentPlayer.get() == battle->userPlayer();
              }),
              0);
    const int pad = input->PadConnected("Test pad", "test");
    // The pad's mode shows the cursor on the acting stack.
    input->PadButtonChanged(pad, engine::PadButton::Select, true);
    Frames(1);
    input->PadButtonChanged(pad, engine::PadButton::Select, false);
    Frames(2);
    Kestrava::BattleGamepadCursor* cursor = battle->hud().gamepadCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(cursor->visible());

    // Six frames of the stick pushed to the right at each speed, and back.
    float travelled[2] = {0, 0};
    const float speeds[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        eng().time().timeScale = speeds[i];
        Frames(60);  // the cursor settles on its tile
        const float from = cursor->position().x;
        input->PadAxisChanged(pad, engine::PadAxis::MainX, 1);
        Frames(6);
        travelled[i] = cursor->position().x - from;
        input->PadAxisChanged(pad, engine::PadAxis::MainX, -1);
        Frames(6);
        input->PadAxisChanged(pad, engine::PadAxis::MainX, 0);
    }
    EXPECT_GT(travelled[0], 0);
    EXPECT_NEAR(travelled[1], travelled[0], 0.01f * travelled[0]) << "four times the speed, the same way";
}

}  // namespace
}  // namespace battletest
