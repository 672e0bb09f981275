// The reward window from the game's template: the information button shows and answers only with a handler,
// the back key closes it as its OK does, and nothing is cut off on both screens in both languages.
#include <gtest/gtest.h>

#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "tests/campaign/window_fixture.h"
#include "ui/reward_popup.h"

namespace campaigntest {
namespace {

using VoTech::RewardPopup;

// The tests share one way of opening the window, with an icon and a count in place, and then work
// its button, its back key or its layout.
class RewardWindowTest : public WindowTest {
protected:
    // Gives null when the window could not be created or did not come to be shown, so callers
    // assert the result before using it.
    RewardPopup* Reward(const std::string& text) {
        RewardPopup* reward = RewardPopup::Create(Z, text, "SpriteBundles/Tome1Creatures", "archer_icon");
        if (!reward) return nullptr;
        reward->OffsetImageToCenter();
        reward->SetImageText("12");
        return Shown(reward) ? reward : nullptr;
    }
};

TEST_F(RewardWindowTest, TheInformationButtonShowsAndAnswersOnlyWithAHandler) {
    RewardPopup* reward = Reward("Twelve archers join the army.");
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(reward->hintButton && reward->hintSprite);
    EXPECT_EQ(reward->hintSprite->opacity(), 0) << "no handler yet";
    EXPECT_FALSE(reward->hintButton->IsEnabled);
    int asked = 0;
    reward->SetHint([&](RewardPopup&) { ++asked; });
    EXPECT_EQ(reward->hintSprite->opacity(), 1);
    // DoTap goes through the button, unlike a direct call of the handler, so it also respects
    // whether the button is enabled. After the handler is taken away the same tap leaves the count
    // at 1.
    reward->hintButton->DoTap();
    EXPECT_EQ(asked, 1);
    reward->SetHint(nullptr);
    reward->hintButton->DoTap();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Logged("error"));
}

TEST_F(RewardWindowTest, TheBackKeyClosesTheWindowAsItsOk) {
    RewardPopup* reward = Reward("Twelve archers join the army.");
    ASSERT_NE(reward, nullptr);
    // The reference turns false once the window is destroyed. The plain pointer would not show
    // that and must not be used after the key.
    const engine::Ref<RewardPopup> alive(reward);
    PlayScript(At(5, "key escape"));
    EXPECT_GE(FramesUntil([&] { return !alive; }, 120), 0);
}

class RewardLayoutTest : public RewardWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RewardLayoutTest, NothingIsCutOff) {
    // The layout comes first: both the message looked up next and the window's placing depend on
    // the language and screen it sets.
    UseLayout(GetParam());
    RewardPopup* reward = Reward(VoTech::Localization::GetMessage("Army.Joined"));
    ASSERT_NE(reward, nullptr);
    // A handler is set so that the information button is visible and is measured with the rest.
    reward->SetHint([](RewardPopup&) {});
    ExpectNothingCutOff(*reward, *camera());
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardLayoutTest, LaidOutLayouts, LayoutName);

}  // namespace
}  // namespace campaigntest
