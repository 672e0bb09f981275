// The reward window: made from its resource with a wrapped message and a picture, a caption shown only when
// there is one, an information button only with a handler, its sound requested when it is configured and
// played as it opens, and the OK button closing it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/ui_fixture.h"
#include "ui/reward_popup.h"

namespace {

using VoTech::RewardPopup;

// Builds a reward window, steps frames until it is ready and no longer appearing, and then reads
// its public parts or taps it. Shown has to succeed before a test relies on a finished window, and
// it gives false if the fixture's frame limit runs out. Where a window is expected to close, an
// engine::Ref watches it: the raw popup pointer must not be used once that Ref turns false.
class RewardPopupTest : public uitest::UiTest {
protected:
    bool Shown(RewardPopup* popup) {
        return RunUntil([popup] { return popup->isReady() && !popup->isAppearing(); }) >= 0;
    }
    static std::string Message(RewardPopup* popup) {
        return popup->text->object()->GetComponent<VoTech::VoTextMesh>()->text();
    }
};

TEST_F(RewardPopupTest, ItShowsTheWrappedMessageAndThePictureAndClosesByOk) {
    // At 80 characters the message cannot fit on two lines of 38, so a correct wrap has to break
    // it at least twice.
    const std::string message = "A new hero has come to the arena: the elementalist, who commands fire and frost.";
    RewardPopup* popup = RewardPopup::Create(15, message, "SpriteBundles/Tome1Creatures", "healer_icon");
    ASSERT_NE(popup, nullptr);
    engine::Ref<RewardPopup> window(popup);
    EXPECT_FLOAT_EQ(popup->transform().position().z, 15);
    ASSERT_TRUE(Shown(popup));
    const std::string shown = Message(popup);
    EXPECT_NE(shown.find('\n'), std::string::npos);
    // Each pass measures one line up to the next break, or up to the end of the text for the last
    // line. Starting again at end + 1 leaves the break itself out of the count, and after the last
    // line it puts start past the size, which ends the loop.
    for (std::size_t start = 0, end; start < shown.size(); start = end + 1) {
        end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        EXPECT_LE(end - start, 38u);
    }
    ASSERT_TRUE(popup->image);
    EXPECT_TRUE(popup->image->HasSprite("healer_icon"));
    EXPECT_FALSE(popup->isFinished());
    const engine::Vec3 ok = popup->okButton->transform().position();
    // TapAt only schedules the tap for the next frame, so the window is still open here and closes
    // while RunUntil steps.
    TapAt({ok.x, ok.y});
    EXPECT_GE(RunUntil([&] { return !window; }), 0);
}

TEST_F(RewardPopupTest, WithoutAMessageTheLabelIsEmptyAndACaptionShowsOnlyWhenGiven) {
    RewardPopup* popup = RewardPopup::Create(15, "", "SpriteBundles/Tome1Creatures", "healer_icon");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(Message(popup), "");
    ASSERT_TRUE(popup->imageTextOpacityController);
    EXPECT_FLOAT_EQ(popup->imageTextOpacityController->opacity(), 0);
    // No frame is stepped between the calls and the checks, so SetImageText has to switch the
    // opacity at once, in both directions.
    popup->SetImageText("× 12");
    EXPECT_FLOAT_EQ(popup->imageTextOpacityController->opacity(), 1);
    popup->SetImageText("");
    EXPECT_FLOAT_EQ(popup->imageTextOpacityController->opacity(), 0);
    popup->OffsetImageToCenter();
    EXPECT_FLOAT_EQ(popup->image->offset().y, popup->imageCenterOffset);
}

TEST_F(RewardPopupTest, TheInformationButtonWorksOnlyWithAHandler) {
    // A window with an information button of its own.
    engine::Object* window = engine::Object::Create("Reward");
    // The window stays inactive until hintSprite and hintButton are set, so it is switched on with
    // both already in place.
    window->SetActive(false);
    auto* popup = window->AddComponent<RewardPopup>();
    engine::Object* hint = engine::Object::Create("Hint", window);
    auto* sprite = hint->AddComponent<VoTech::VoSprite>();
    auto* button = hint->AddComponent<VoTech::VoSpriteButton>();
    button->TouchArea = {-20, -20, 40, 40};
    popup->hintSprite = sprite;
    popup->hintButton = button;
    window->SetActive(true);
    int calls = 0;
    popup->SetHint([&](RewardPopup& tapped) {
        EXPECT_EQ(&tapped, popup);
        ++calls;
    });
    EXPECT_FLOAT_EQ(sprite->opacity(), 1);
    EXPECT_TRUE(button->IsEnabled);
    button->DoTap();
    EXPECT_EQ(calls, 1);
    popup->SetHint(nullptr);
    EXPECT_FLOAT_EQ(sprite->opacity(), 0);
    EXPECT_FALSE(button->IsEnabled);
    // DoTap skips the touch input and calls the button directly, so an unchanged count shows that
    // the old handler is no longer reached.
    button->DoTap();
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardPopupTest, ItsSoundIsRequestedWhileItLivesAndLetGoWhenItIsDestroyed) {
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    Frames(1);
    RewardPopup* popup = RewardPopup::Create(15, "Gold!", "SpriteBundles/Tome1Creatures", "healer_icon");
    ASSERT_NE(popup, nullptr);
    engine::Ref<RewardPopup> window(popup);
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->sound, "ui_reward");
    // The OK button's tap and the window's own sound.
    EXPECT_EQ(sounds->loadedClips(), 2);
    popup->Close();
    ASSERT_GE(RunUntil([&] { return !window; }), 0);
    // The clips are counted one frame after the window has gone, which leaves room for a release
    // that follows the destruction.
    Frames(1);
    EXPECT_EQ(sounds->loadedClips(), 0);
}

}  // namespace
