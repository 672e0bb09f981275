// The battle screen's template: every button is wired, the help icons explain each control once, the rage
// button starts hidden, and the top buttons stand in the order the settings cursor walks them.
#include <gtest/gtest.h>

#include <set>

#include "render/buttons/vo_state_button.h"
#include "tests/battle/hud/hud_fixture.h"

namespace battletest {
namespace {

class BattleHudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadPlainScene();
        hud = eng().Instantiate("Battle/BattleHud", engine::Vec3{0, 0, 0});
        Frames(2);
        for (const std::string& line : logged) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
    template <class T>
    T* At(const std::string& path) {
        engine::Object* o = hud ? hud->Find(path) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::Object* hud = nullptr;
};

TEST_F(BattleHudTest, TheSpecialButtonHasEveryPartItDrives) {
    auto* special = At<Kestrava::ActionButton>("Bottom/Special");
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->icon && special->frame && special->innerContent && special->panel && special->counterText &&
                special->hourglass && special->hourglassTransform && special->cooldown && special->accent &&
                special->gamepadIcon && special->speedButton);
    EXPECT_EQ(special->speedButton.get(), At<Kestrava::HelpButton>("LeftTop/Speed"));

    // Without an ability it shows the empty, disabled button.
    engine::WaitHandle yi;
    special->Refresh(yi);
    EXPECT_TRUE(yi.null());
    EXPECT_FALSE(special->IsEnabled);
    Frames(1);
    EXPECT_EQ(special->state(), VoTech::VoButtonState::Disabled);
}

TEST_F(BattleHudTest, TheRageButtonStartsHiddenAndUntappable) {
    auto* rage = At<Kestrava::RageButton>("Bottom/Rage");
    ASSERT_NE(rage, nullptr);
    EXPECT_TRUE(rage->mainOpacityController && rage->counterText && rage->waiter && rage->frame && rage->gamepadIcon);
    rage->Refresh();
    EXPECT_FALSE(rage->IsEnabled);
    EXPECT_EQ(rage->mainOpacityController->opacity(), 0);
    rage->SetValue(7);
    EXPECT_EQ(rage->counterText->text(), "7");
}

TEST_F(BattleHudTest, EachControlHasOneHelpIconThatStartsHiddenAndOff) {
    std::set<int> indices;
    for (VoTech::VoButton* icon : hud->GetComponentsInChildren<VoTech::VoButton>(true)) {
        if (icon->object()->name().find("HelpIcon") == std::string::npos) continue;
        EXPECT_TRUE(indices.insert(icon->Index).second) << "two help icons explain " << icon->Index;
        EXPECT_FALSE(icon->IsEnabled);
        EXPECT_EQ(icon->object()->GetComponent<VoTech::VoOpacityController>()->opacity(), 0);
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// The battle hands the settings cursor the settings, exit, speed, eye and help buttons in that order, and the
// cursor walks right towards the start of the list: on the screen they must stand from right to left.
TEST_F(BattleHudTest, TheTopButtonsStandFromRightToLeftInTheSettingsCursorsOrder) {
    const char* order[] = {"RightTop/Settings", "RightTop/Exit", "LeftTop/Speed", "LeftTop/Eye", "LeftTop/Help"};
    float previous = 1e9f;
    for (const char* path : order) {
        auto* button = At<VoTech::VoSpriteButton>(path);
        ASSERT_NE(button, nullptr) << path;
        const float x = button->transform().position().x;
        EXPECT_LT(x, previous) << path;
        previous = x;
    }
    for (const char* toggle : {"LeftTop/Speed", "LeftTop/Eye", "LeftTop/Help"})
        EXPECT_NE(At<Kestrava::HelpButton>(toggle), nullptr) << toggle;
}

}  // namespace
}  // namespace battletest
