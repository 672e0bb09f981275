// The pad's menu navigation: the stick's four directions; a grid of buttons walked by the stick (held, let go,
// a disabled button passed over), Act tapping the hovered one and Cancel the navigator's cancel button; the
// search's in-line rule; the scrolling list's and the grid's own searches; the hover left alone outside the
// pad's mode and under a window; buttons a window adds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "tests/shell/comics_fixture.h"

namespace {

using namespace Kestrava;
using VoTech::VoInputMode;
using VoTech::VoSpriteButton;

class StickPad final : public Gamepad {
public:
    bool isConnected() const override { return true; }
    bool GetButton(GamepadButton b, const VoTech::VoInputLayer*) const override { return down.count(b) > 0; }
    bool GetButtonDown(GamepadButton b, const VoTech::VoInputLayer*) const override { return down.count(b) > 0; }
    float GetAxis(GamepadAxis axis, const VoTech::VoInputLayer*) const override {
        return axis == GamepadAxis::MainX ? stick.x : axis == GamepadAxis::MainY ? stick.y : 0;
    }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return !down.empty(); }
    std::set<GamepadButton> down;
    engine::Vec2 stick{0, 0};
};

TEST(GamepadDirectionTest, TheStickPointsInOneOfFourDirectionsOnlyWhenPushedFarAndStraight) {
    struct Case {
        engine::Vec2 stick;
        std::int32_t dir;
    } cases[] = {{{0.95f, 0.69f}, 1}, {{0.95f, 0.7f}, 0},    {{0.9f, 0}, 0},    {{0, -0.95f}, 4}, {{0, 1}, 2},
                 {{-1, 0}, 3},        {{-0.91f, -0.69f}, 3}, {{0.5f, 0.5f}, 0}, {{1, 1}, 0},      {{0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GamepadUINavigator::GetDirection(c.stick), c.dir) << c.stick.x << ", " << c.stick.y;
}

// A 3 × 2 grid of buttons 100 units apart and a back button, with a navigator over them.
class NavigatorTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<std::unique_ptr<Gamepad>> pads;
        auto made = std::make_unique<StickPad>();
        pad = made.get();
        pads.push_back(std::move(made));
        GamepadManager::current()->SetGamepads(std::move(pads));
    }
    void TearDown() override {
        GamepadManager::current()->SetGamepads({});
        VoTech::VoInputManager::current()->SetMode(VoInputMode::Unknown);
        ScreenTest::TearDown();
    }
    // Buttons named by their places: "A" .. "F" at the given points, and the navigator of the given type over
    // the listed ones.
    void Build(const std::string& type, const std::vector<std::pair<std::string, engine::Vec2>>& places,
               const std::string& extra = "") {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
             "components": [{"type": "Camera", "orthographicSize": 384}]},
            {"name": "Back", "components": [{"type": "VoSpriteButton", "TouchArea": [-20, -20, 40, 40]}]},
            {"name": "Mark"}]})");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, at] : places) {
            scene["objects"].push_back(
                {{"name", name},
                 {"position", {at.x, at.y, 0}},
                 {"components", {{{"type", "VoSpriteButton"}, {"TouchArea", {-20, -20, 40, 40}}}}}});
            list.push_back({{"ref", name}});
        }
        nlohmann::json navigator = {{"type", type},
                                    {"_buttons", list},
                                    {"cancelButton", {{"ref", "Back"}}},
                                    {"highlight", {{"ref", "Mark"}}},
                                    {"highlightOffset", {0, -30, -1}}};
        if (!extra.empty()) navigator.update(nlohmann::json::parse(extra));
        scene["objects"].push_back({{"name", "Menu"}, {"components", {navigator}}});
        eng().LoadSceneNow("menu", scene);
        Frames(1);
        for (const auto& [name, at] : places) Watch(name);
        Watch("Back");
        nav = eng().FindObject("Menu")->GetComponent<GamepadUINavigator>();
    }
    void Watch(const std::string& name) {
        Button(name)->TapHandler = [this, name](VoTech::VoButtonBase*) { taps.push_back(name); };
    }
    VoSpriteButton* Button(const std::string& name) { return eng().FindObject(name)->GetComponent<VoSpriteButton>(); }
    std::string Hovered() const {
        const VoSpriteButton* b = nav->currentHoveredItem().button.get();
        return b ? b->object()->name() : "";
    }
    void PadMode() { VoTech::VoInputManager::current()->SetMode(VoInputMode::Gamepad); }
    void Press(GamepadButton button) {
        pad->down.insert(button);
        Frames(1);
        pad->down.erase(button);
        Frames(1);
    }
    // The stick pushed for one frame and let go.
    void Flick(engine::Vec2 stick) {
        pad->stick = stick;
        Frames(1);
        pad->stick = {0, 0};
        Frames(1);
    }

    StickPad* pad = nullptr;
    GamepadUINavigator* nav = nullptr;
    std::vector<std::string> taps;
};

const std::vector<std::pair<std::string, engine::Vec2>> kGrid{{"A", {-100, 100}}, {"B", {0, 100}}, {"C", {100, 100}},
                                                              {"D", {-100, 0}},   {"E", {0, 0}},   {"F", {100, 0}}};

TEST_F(NavigatorTest, TheStickWalksAGridOfButtonsAndActTapsTheHoveredOne) {
    Build("GamepadUINavigator", kGrid);
    PadMode();
    Frames(1);
    EXPECT_TRUE(nav->driving());
    EXPECT_EQ(Hovered(), "A");
    EXPECT_TRUE(Button("A")->isHover());

    Flick({1, 0});
    EXPECT_EQ(Hovered(), "B");
    EXPECT_TRUE(Button("B")->isHover());
    EXPECT_FALSE(Button("A")->isHover());
    Flick({0, -1});
    EXPECT_EQ(Hovered(), "E");
    Flick({-1, 0});
    EXPECT_EQ(Hovered(), "D");
    Flick({0, 1});
    EXPECT_EQ(Hovered(), "A");
    // Nothing further up or left: the hover stays.
    Flick({0, 1});
    Flick({-1, 0});
    EXPECT_EQ(Hovered(), "A");
    // A diagonal push is no direction.
    Flick({0.8f, -0.8f});
    EXPECT_EQ(Hovered(), "A");

    Flick({1, 0});
    Press(GamepadButton::Act);
    EXPECT_EQ(taps, (std::vector<std::string>{"B"}));
    Press(GamepadButton::Cancel);
    EXPECT_EQ(taps, (std::vector<std::string>{"B", "Back"}));

    // The highlight stands under the hovered button.
    const engine::Object* mark = eng().FindObject("Mark");
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().position(), (engine::Vec3{0, 70, -1}));
}

TEST_F(NavigatorTest, AHeldStickStepsOnceACooldownAndALetGoStickStepsAtOnce) {
    Build("GamepadUINavigator", kGrid);
    PadMode();
    Frames(1);
    pad->stick = {1, 0};
    Frames(1);
    EXPECT_EQ(Hovered(), "B");
    Frames(10);  // a sixth of a second: still on B
    EXPECT_EQ(Hovered(), "B");
    Frames(6);  // past a quarter of a second: the next step
    EXPECT_EQ(Hovered(), "C");
    pad->stick = {-1, 0};  // turned the other way while held: still the same cooldown
    Frames(1);
    EXPECT_EQ(Hovered(), "C");
    pad->stick = {0, 0};
    Frames(1);
    pad->stick = {-1, 0};
    Frames(1);
    EXPECT_EQ(Hovered(), "B");
}

TEST_F(NavigatorTest, ADisabledButtonIsPassedOverAndNeverHoveredFirst) {
    Build("GamepadUINavigator", kGrid);
    Button("A")->IsEnabled = false;
    Button("B")->IsEnabled = false;
    Frames(1);
    PadMode();
    Frames(1);
    EXPECT_EQ(Hovered(), "C");
    Flick({0, -1});
    EXPECT_EQ(Hovered(), "F");
    Flick({-1, 0});
    EXPECT_EQ(Hovered(), "E");
    Flick({0, 1});  // B above is off: the nearest enabled one up is C
    EXPECT_EQ(Hovered(), "C");
    Flick({-1, 0});  // nothing enabled on C's row to its left: the nearest one below and to the left
    EXPECT_EQ(Hovered(), "E");
}

TEST_F(NavigatorTest, OutsideThePadsModeNothingIsHoveredAndThePadTapsNothing) {
    Build("GamepadUINavigator", kGrid);
    VoTech::VoInputManager::current()->SetMode(VoInputMode::MouseAndKeyboard);
    Frames(2);
    EXPECT_FALSE(nav->driving());
    EXPECT_EQ(Hovered(), "");
    EXPECT_TRUE(taps.empty());
    nav->RefreshHover(true);
    nav->SetButtonHover(Button("C"));
    EXPECT_EQ(Hovered(), "");
    EXPECT_FALSE(eng().FindObject("Mark")->activeSelf());

    // Into the pad's mode and out again: the hover and the highlight go.
    PadMode();
    Frames(1);
    EXPECT_EQ(Hovered(), "A");
    VoTech::VoInputManager::current()->SetMode(VoInputMode::Touch);
    Frames(1);
    EXPECT_EQ(Hovered(), "");
    EXPECT_FALSE(Button("A")->isHover());
    EXPECT_FALSE(eng().FindObject("Mark")->activeSelf());
}

TEST_F(NavigatorTest, ANavigatorUnderAWindowLeavesThePadToTheWindow) {
    Build("GamepadUINavigator", kGrid);
    PadMode();
    Frames(1);
    VoTech::VoInputLayer* window = VoTech::VoInputManager::current()->CreateLayer(5);
    window->CheckBlocksInputDelegate = [] { return true; };
    Frames(1);
    EXPECT_FALSE(nav->driving());
    Press(GamepadButton::Act);
    Flick({1, 0});
    EXPECT_TRUE(taps.empty());
    VoTech::VoInputManager::ReleaseLayer(window);
    Frames(1);
    EXPECT_TRUE(nav->driving());
    Press(GamepadButton::Act);
    EXPECT_EQ(taps, (std::vector<std::string>{"A"}));
}

TEST_F(NavigatorTest, RefreshHoverWithResetGoesBackToTheFirstAndWithoutKeepsTheHoveredOne) {
    Build("GamepadUINavigator", kGrid);
    PadMode();
    Frames(1);
    Flick({1, 0});
    Flick({1, 0});
    ASSERT_EQ(Hovered(), "C");
    nav->RefreshHover(false);
    EXPECT_EQ(Hovered(), "C");
    nav->RefreshHover(true);
    EXPECT_EQ(Hovered(), "A");
    nav->SetButtonHover(Button("E"));
    EXPECT_EQ(Hovered(), "E");
}

TEST_F(NavigatorTest, AButtonInLineWinsOverANearerOneOffTheLine) {
    // Right from (0, 0): (100, 8) is in line, (60, 40) is nearer but not.
    Build("GamepadUINavigator", {{"O", {0, 0}}, {"Near", {60, 40}}, {"InLine", {100, 8}}, {"Behind", {-50, 0}}});
    PadMode();
    Frames(1);
    ASSERT_EQ(Hovered(), "O");
    EXPECT_EQ(nav->FindButtonByDirection(1), 2);
    EXPECT_EQ(nav->FindButtonByDirection(3), 3);
    // Up, neither is in line (both are far to the right): the lower one, nearer along y, wins.
    EXPECT_EQ(nav->FindButtonByDirection(2), 2);
    EXPECT_EQ(nav->FindButtonByDirection(4), -1);
    EXPECT_EQ(nav->FindButtonByDirection(0), -1);
}

TEST_F(NavigatorTest, TheScrollingListTapsItsScrollButtonsOffTheEndsOfTheList) {
    Build("GamepadUINavigatorScroll",
          {{"R0", {0, 150}}, {"R1", {0, 50}}, {"R2", {0, -50}}, {"Up", {200, 150}}, {"Down", {200, -150}}},
          R"({"_buttons": [{"ref": "R0"}, {"ref": "R1"}, {"ref": "R2"}], "upButton": {"ref": "Up"},
              "downButton": {"ref": "Down"}})");
    PadMode();
    Frames(1);
    nav->SetButtonHover(Button("R2"));
    EXPECT_EQ(nav->FindButtonByDirection(4), 2);  // the last item moving down: clamped to the last
    Frames(1);
    EXPECT_EQ(taps, (std::vector<std::string>{"Down"}));
    nav->SetButtonHover(Button("R1"));
    EXPECT_EQ(nav->FindButtonByDirection(2), 0);  // the search finds R0 itself
    nav->SetButtonHover(Button("R0"));
    EXPECT_EQ(nav->FindButtonByDirection(2), 0);  // off the top with a step of 2: index 0
    Frames(1);
    EXPECT_EQ(taps, (std::vector<std::string>{"Down", "Up"}));
    // A switched-off scroll button is not tapped and the index stays.
    Button("Down")->IsEnabled = false;
    Frames(1);
    nav->SetButtonHover(Button("R2"));
    EXPECT_EQ(nav->FindButtonByDirection(4), -1);
}

TEST_F(NavigatorTest, TheGridSearchesRowBandsAndWholeRows) {
    Build("GamepadUINavigatorTable", {{"O", {0, 0}},
                                      {"Above16", {50, 16}},
                                      {"Right14", {80, -14}},
                                      {"Down120", {30, -120}},
                                      {"Down179", {-30, -179}},
                                      {"Down180", {0, -180}},
                                      {"Up61", {0, 61}}});
    PadMode();
    Frames(1);
    ASSERT_EQ(Hovered(), "O");
    auto* table = static_cast<GamepadUINavigatorTable*>(nav);
    EXPECT_EQ(table->FindBetterIndexByX(1), 2);  // 16 above is out of the row band, 14 below is in it
    EXPECT_EQ(table->FindBetterIndexByX(3), -1);
    // 120 and 179 below are both one row down at the same distance across: the earlier one wins.
    EXPECT_EQ(table->FindBetterIndexByY(4), 3);
    EXPECT_EQ(table->FindBetterIndexByY(2), 6);
    Button("Down120")->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(table->FindButtonByDirection(4), 4);
    Button("Down179")->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(table->FindButtonByDirection(4), 5);  // two rows down
    EXPECT_EQ(table->FindButtonByDirection(0), -1);
}

TEST_F(NavigatorTest, AButtonAWindowAddsIsNavigatedAtItsPlaceInTheList) {
    Build("GamepadUINavigator", {{"A", {-100, 0}}, {"B", {100, 0}}, {"Spell", {0, 0}}, {"Help", {0, 40}}},
          R"({"_buttons": [{"ref": "A"}, {"ref": "B"}]})");
    nav->AddButton(Button("Spell"), Button("Help"), {}, 0);
    nav->AddButton(Button("A"));  // listed already
    ASSERT_EQ(nav->items().size(), 3u);
    EXPECT_EQ(nav->items()[0].button.get(), Button("Spell"));
    PadMode();
    Frames(1);
    EXPECT_EQ(Hovered(), "Spell");
    Watch("Help");
    Press(GamepadButton::SpecialUp);
    EXPECT_EQ(taps, (std::vector<std::string>{"Help"}));
    Flick({1, 0});
    EXPECT_EQ(Hovered(), "B");
}

}  // namespace
