// Every window template of the toolkit built headless at the two screen sizes the game is laid out for: each
// appears completely, fits the view, keeps its buttons on its panel, and logs no error.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/window_fit.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/prompt_popup.h"
#include "ui/reward_popup.h"
#include "ui/tooltip.h"

namespace {

using VoTech::Popup;

using uitest::ScreenCase;

// Each test in this fixture runs once for every screen case, read through GetParam. A test builds
// a template, lets CheckWindow wait for it to finish appearing and measure it against the camera's
// view, and ends with a look through the log.
class PopupTemplatesTest : public uitest::UiTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The base set-up runs first; the screen size and the camera's size are then set for this
    // case, before a test creates its window.
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize({GetParam().width, GetParam().height});
        // The game's design height: 768 pixels, an orthographic size of 384.
        camera->SetOrthographicSize(384);
    }
    // The window appears and fits the view.
    void CheckWindow(Popup* popup) {
        // A fatal assertion in a helper leaves only the helper: after a null window the calling
        // test still goes on to ExpectNoErrors.
        ASSERT_NE(popup, nullptr);
        // Both flags are needed, because isReady turns true while the window is still growing
        // towards its full scale. A window measured then would seem smaller than it ends up.
        ASSERT_GE(RunUntil([popup] { return popup->isReady() && !popup->isAppearing(); }), 0);
        uitest::ExpectWindowFits(*popup, *camera);
    }
    void ExpectNoErrors() {
        // With a start position of 0, rfind matches only at the beginning of the line, so a
        // message that merely contains the word further on doesn't fail the test.
        for (const std::string& line : logged) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    }
};

TEST_P(PopupTemplatesTest, TheAlert) {
    CheckWindow(VoTech::AlertPopup::Create(20, "Rewards: 120 gold and a healing potion."));
    ExpectNoErrors();
}

TEST_P(PopupTemplatesTest, ThePromptInBothSizes) {
    CheckWindow(VoTech::PromptPopup::Create(20, "Leave the battle? It counts as a defeat."));
    // The first prompt is still open here, so the second is laid out in front of it, at z 15
    // against 20.
    CheckWindow(VoTech::PromptPopup::Create(15, "Accept the new display settings?", 1));
    ExpectNoErrors();
}

TEST_P(PopupTemplatesTest, TheInfoCard) {
    auto* card = Make<VoTech::InfoPopup>("Popups/InfoPopup", 20);
    ASSERT_NE(card, nullptr);
    // The texts go in before CheckWindow runs its frames, so the card is measured with its
    // content.
    card->title = "Stars";
    card->description = "Each star of a creature counts against the army's budget of stars.";
    CheckWindow(card);
    ExpectNoErrors();
}

TEST_P(PopupTemplatesTest, TheItemCard) {
    auto* card = Make<VoTech::ItemInfoPopup>("Popups/ItemInfoPopup", 20);
    ASSERT_NE(card, nullptr);
    card->item.title = "Banner of the North";
    card->item.description = "Raised over the army, it steadies every stack.";
    card->item.minLevel = 3;
    // Three attributes at once, so that the card is measured with a whole row of them.
    card->item.attributeIcons = {{"icon_star", "+5", 35}, {"icon_sword", "+1", 0}, {"icon_heart", "+2", 0}};
    CheckWindow(card);
    ExpectNoErrors();
}

TEST_P(PopupTemplatesTest, TheReward) {
    CheckWindow(VoTech::RewardPopup::Create(15, "A new hero has come to the arena: the elementalist.",
                                            "SpriteBundles/Tome1Creatures", "healer_icon"));
    ExpectNoErrors();
}

TEST_P(PopupTemplatesTest, TheTooltip) {
    auto* tip = Make<VoTech::Tooltip>("Popups/Tooltip", 10);
    ASSERT_NE(tip, nullptr);
    tip->text = "Speed: how many tiles the stack walks.";
    // The tooltip doesn't go through CheckWindow: the test waits for it to be visible and reads
    // the log, but doesn't measure its fit.
    EXPECT_GE(RunUntil([tip] { return tip->isVisible(); }), 0);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupTemplatesTest, uitest::LaidOutScreens, uitest::ScreenName);

}  // namespace
