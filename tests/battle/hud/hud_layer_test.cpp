// The battle's buttons stand on the interface's layer, drawn by a camera of their own: however far the board's
// camera zooms or moves, every button keeps its place and size on the screen, a tap there still lands on it and
// not on the board below, and the windows the battle opens stand with the buttons, out of the board's zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field_camera.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "engine/graphics/camera.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_button_base.h"
#include "render/core/vo_cameras.h"
#include "shell/settings/settings_popup.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {
namespace {

class HudLayerTest : public BattleTest {
protected:
    // The battle's buttons, each with its name.
    static std::vector<std::pair<std::string, VoTech::VoButtonBase*>> Buttons(Kestrava::BattleScene& battle) {
        auto& hud = battle.hud();
        return {{"special", hud.specialButton.get()},  {"wait", hud.waitButton.get()},
                {"defend", hud.defenseButton.get()},   {"rage", hud.rageButton.get()},
                {"help", hud.helpButton.get()},        {"eye", hud.eyeButton.get()},
                {"speed", hud.speedButton.get()},      {"exit", hud.exitButton.get()},
                {"settings", hud.settingsButton.get()}};
    }
    // The button's touch rectangle on the screen, in pixels, as the camera drawing its layer shows it.
    static engine::Rect OnScreen(const VoTech::VoButtonBase& button) {
        const engine::Camera* camera = VoTech::VoCameras::Showing(button.object()->layer());
        if (!camera) return {};
        const engine::Vec3 p = button.transform().position();
        const engine::Vec3 low = camera->WorldToScreenPoint({p.x + button.TouchArea.x, p.y + button.TouchArea.y, p.z});
        const engine::Vec3 high = camera->WorldToScreenPoint({p.x + button.TouchArea.x + button.TouchArea.width,
                                                              p.y + button.TouchArea.y + button.TouchArea.height, p.z});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    Kestrava::BattleScene* PlayersTurn() {
        Equip(0, "Peasant", 12);
        Kestrava::BattleScene* battle = LoadMission();
        if (!battle) return nullptr;
        EXPECT_GE(UntilClosingCards([&] {
                      const VoTech::VoButtonBase* wait = battle->hud().waitButton.get();
                      return wait && wait->IsEnabled && battle->roster().currentPlayer.get() == battle->userPlayer();
                  }),
                  0);
        return battle;
    }
    // The board's camera far closer in and moved up, as the battle's view does on a wide screen.
    void ZoomBoard(Kestrava::BattleScene& battle) {
        engine::Camera* world = battle.hud().worldCamera();
        ASSERT_NE(world, nullptr);
        if (auto* view = world->object()->GetComponent<Kestrava::BattleFieldCameraConfiguration>())
            view->SetEnabled(false);
        world->SetOrthographicSize(world->orthographicSize() * 0.6f);
        const engine::Vec3 at = world->transform().position();
        world->transform().SetPosition({at.x + 40, at.y - 90, at.z});
        Frames(2);
    }
};

TEST_F(HudLayerTest, ZoomingTheBoardLeavesEveryButtonWhereItStandsOnTheScreen) {
    Kestrava::BattleScene* battle = PlayersTurn();
    ASSERT_NE(battle, nullptr);
    engine::Camera* world = battle->hud().worldCamera();
    engine::Camera* ui = battle->hud().uiCamera();
    ASSERT_TRUE(world && ui);
    EXPECT_NE(world, ui) << "the buttons have a camera of their own";

    std::vector<engine::Rect> before;
    for (const auto& [name, button] : Buttons(*battle)) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(world->Culls(button->object()->layer())) << name << " is drawn by the board's camera";
        before.push_back(OnScreen(*button));
    }
    ZoomBoard(*battle);
    std::size_t i = 0;
    for (const auto& [name, button] : Buttons(*battle)) {
        const engine::Rect now = OnScreen(*button), was = before[i++];
        EXPECT_NEAR(now.x, was.x, 0.01f) << name;
        EXPECT_NEAR(now.y, was.y, 0.01f) << name;
        EXPECT_NEAR(now.width, was.width, 0.01f) << name;
        EXPECT_NEAR(now.height, was.height, 0.01f) << name;
    }
}

TEST_F(HudLayerTest, ATapOnAButtonOverAZoomedBoardLandsOnTheButtonAlone) {
    Kestrava::BattleScene* battle = PlayersTurn();
    ASSERT_NE(battle, nullptr);
    ZoomBoard(*battle);
    VoTech::VoButtonBase* wait = battle->hud().waitButton.get();
    ASSERT_NE(wait, nullptr);
    const engine::Rect r = OnScreen(*wait);
    const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    auto* input = VoTech::VoInputManager::current();
    ASSERT_NE(input->GetLayer(centre), input->groundLayer()) << "the board's layer does not take a tap on a button";
    EXPECT_EQ(input->GetLayer(centre), wait->TouchLayer());

    Kestrava::CreatureStack* waiting = battle->roster().currentStack.get();
    ASSERT_NE(waiting, nullptr);
    this->input->PointerDown(1, centre);
    Frames(2);
    this->input->PointerUp(1, centre);
    EXPECT_GE(FramesUntil([&] { return battle->roster().currentStack.get() != waiting; }, 300), 0)
        << "the tap on wait ends the stack's choice";
}

TEST_F(HudLayerTest, TheSettingsWindowOpensOnTheInterfaceOverTheZoomedBoard) {
    Kestrava::BattleScene* battle = PlayersTurn();
    ASSERT_NE(battle, nullptr);
    ZoomBoard(*battle);
    battle->hud().OnButtonSettingsTap();
    Frames(2);
    const auto windows = eng().FindComponents<Kestrava::SettingsPopup>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->object()->layer(), VoTech::VoCameras::InterfaceLayer);
    EXPECT_EQ(VoTech::VoCameras::Showing(windows.front()->object()->layer()), battle->hud().uiCamera());
}

}  // namespace
}  // namespace battletest
