// The pad walks the toolkit's windows through the menu navigator the shell gives them: a push of the stick
// takes over on the window's first button with the pad's mark over it, the stick moves between a question's
// yes and no, Act taps the hovered button, SpecialUp opens a reward's information and Cancel is the back
// button; in English and in Russian. The pad's presses and stick reach the ground only while no full-screen
// window stands above it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "tests/shell/pad_fixture.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"
#include "ui/reward_popup.h"

namespace {

using VoTech::PromptPopupResult;

using PadLayersTest = shelltest::PadTest;

// Drives real windows with a connected pad and checks both the navigator's state and what becomes
// of the window. The tests of this class run once for each language and share one course: create a
// window, wait until it has appeared, push the stick so that the navigator takes over, then press
// buttons and wait for the window to go. A Ref is taken beside the raw pointer, because it turns
// false when the window is destroyed. The last test uses the plain pad fixture instead and asks
// the gamepad directly what each input layer receives.
class PopupPadTest : public shelltest::PadTest, public ::testing::WithParamInterface<engine::SystemLanguage> {
public:
    // The language is set before a test creates its window, since the texts are looked up at that
    // moment and passed in.
    void SetUp() override {
        PadTest::SetUp();
        VoTech::Localization::SetCurrentLocale(GetParam());
    }
    void TearDown() override {
        // The locale is shared by the whole test program, so it goes back to English for the tests
        // that compare English texts.
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        PadTest::TearDown();
    }

protected:
    // Gives null when the window's object carries no navigator, so callers check it before they
    // use it. The window itself must not be null.
    static Kestrava::GamepadUINavigator* Navigator(VoTech::Popup* window) {
        return window->object()->GetComponent<Kestrava::GamepadUINavigator>();
    }
    static std::string Message(std::string_view id) { return VoTech::Localization::GetMessage(id); }
};

// Each case starts on a new question with yes hovered. One push to the right moves to no, and a
// push back to the left returns to yes; Cancel answers no without regard to the hovered button.
TEST_P(PopupPadTest, TheStickWalksAQuestionAndActAnswersTheHoveredButton) {
    using engine::PadAxis;
    using engine::PadButton;
    // The answers capture nothing and get the running test as an argument, so the table can be
    // written before any window exists.
    struct Case {
        const char* name;
        std::function<void(PopupPadTest&)> answer;
        PromptPopupResult result;
    } cases[] = {
        {"act on the first", [](PopupPadTest& t) { t.Press(PadButton::Act); }, PromptPopupResult::Yes},
        {"right then act",
         [](PopupPadTest& t) {
             t.Push(PadAxis::MainX, 1);
             t.Press(PadButton::Act);
         },
         PromptPopupResult::No},
        {"right, left, act",
         [](PopupPadTest& t) {
             t.Push(PadAxis::MainX, 1);
             t.Push(PadAxis::MainX, -1);
             t.Press(PadButton::Act);
         },
         PromptPopupResult::Yes},
        {"cancel", [](PopupPadTest& t) { t.Press(PadButton::Cancel); }, PromptPopupResult::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoTech::PromptPopup* question = VoTech::PromptPopup::Create(20, Message("Hero.SellPrompt"), 0);
        // Lets the end of the case see the window go; the raw pointer can't tell whether its
        // window still exists.
        const engine::Ref<VoTech::PromptPopup> open(question);
        ASSERT_TRUE(Shown(question));
        // This push just wakes the navigator and does not move the choice: yes is still the
        // hovered button in the checks that follow.
        TakeOver();
        Kestrava::GamepadUINavigator* navigator = Navigator(question);
        ASSERT_NE(navigator, nullptr);
        EXPECT_TRUE(navigator->driving());
        EXPECT_EQ(navigator->currentHoveredItem().button.get(), question->yesButton.get()) << "the first button";
        // The mark is looked up by name below the window and compared with the navigator's own
        // highlight, so that the object checked is the one the navigator moves.
        engine::Object* mark = question->object()->Find("PadMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(navigator->highlight.get(), mark);
        EXPECT_TRUE(mark->activeSelf()) << "the mark stands over the hovered button";
        // Comparing x is enough to tell which button is marked, as the stick moves sideways
        // between yes and no.
        EXPECT_EQ(mark->transform().position().x, question->yesButton->transform().position().x);
        c.answer(*this);
        // Read before the wait below, after which the question is destroyed and its pointer must
        // not be used. Waiting for the end also keeps this window from standing over the next
        // case's question.
        EXPECT_EQ(question->result(), c.result);
        ASSERT_GE(FramesUntil([&] { return !open; }), 0) << "answered, the question goes";
    }
}

// Ok is the hovered button throughout, so the count of hints shows that SpecialUp goes to the
// information button and not to the hovered one.
TEST_P(PopupPadTest, ARewardClosesOnActAndOpensItsInformationOnSpecialUp) {
    VoTech::RewardPopup* reward =
        VoTech::RewardPopup::Create(20, Message("Popups.Ok"), "SpriteBundles/PopupInterface", "popup_card");
    const engine::Ref<VoTech::RewardPopup> open(reward);
    int hints = 0;
    // Counts calls in a local variable held by reference; a count of exactly 1 also rules out a
    // press that acts twice.
    reward->SetHint([&hints](VoTech::RewardPopup&) { ++hints; });
    ASSERT_TRUE(Shown(reward));
    TakeOver();
    ASSERT_NE(Navigator(reward), nullptr);
    EXPECT_EQ(Navigator(reward)->currentHoveredItem().button.get(), reward->okButton.get());
    Press(engine::PadButton::SpecialUp);
    EXPECT_EQ(hints, 1) << "its information button";
    // Makes sure the information did not close the reward, since the next press needs it open.
    EXPECT_TRUE(open) << "the window stays";
    Press(engine::PadButton::Act);
    ASSERT_GE(FramesUntil([&] { return !open; }), 0);
}

TEST_P(PopupPadTest, AMessageAndARewardCloseOnCancel) {
    // Functions that create the windows, not windows already created, so that one is opened at a
    // time and has gone before the next comes.
    const std::function<VoTech::Popup*()> windows[] = {
        [] { return VoTech::AlertPopup::Create(20, Message("Popups.DungeonEmpty")); },
        [] {
            return VoTech::RewardPopup::Create(20, Message("Popups.Ok"), "SpriteBundles/PopupInterface", "popup_card");
        },
    };
    for (const auto& make : windows) {
        VoTech::Popup* window = make();
        const engine::Ref<VoTech::Popup> open(window);
        ASSERT_TRUE(Shown(window));
        TakeOver();
        ASSERT_NE(Navigator(window), nullptr);
        // Driving is checked before Cancel is pressed, so the window is known to be under the
        // pad's control at that point.
        EXPECT_TRUE(Navigator(window)->driving());
        Press(engine::PadButton::Cancel);
        ASSERT_GE(FramesUntil([&] { return !open; }), 0);
    }
}

// A pad's presses and stick reach a layer as touches do: the ground only while no full-screen window stands
// above it, the window on top while it is open.
TEST_F(PadLayersTest, ThePadReachesALayerOnlyWhileNoFullScreenWindowStandsAboveIt) {
    const Kestrava::Gamepad* current = Kestrava::GamepadManager::current()->currentGamepad();
    ASSERT_NE(current, nullptr);
    const VoTech::VoInputLayer* ground = VoTech::VoInputManager::current()->groundLayer();
    // Reads the button and the stick for one layer as a pair, so that each check below covers both
    // at once: true and 1 when the layer has the pad, false and 0 when it is shut out.
    const auto reaches = [&](const VoTech::VoInputLayer* layer) {
        return std::pair{current->GetButton(Kestrava::GamepadButton::Act, layer),
                         current->GetAxis(Kestrava::GamepadAxis::MainX, layer)};
    };
    // The button and the stick stay held until the end of the test. The pad's input never changes
    // in between, so a different reading can come from the layers alone. Press() and Push() would
    // not do here, as they let go again.
    input->PadButtonChanged(pad(), engine::PadButton::Act, true);
    input->PadAxisChanged(pad(), engine::PadAxis::MainX, 1);
    Frames(1);
    EXPECT_EQ(reaches(ground), (std::pair{true, 1.0f})) << "no window: the ground has the pad";

    VoTech::AlertPopup* window = VoTech::AlertPopup::Create(20, "The arena opens later.");
    ASSERT_TRUE(Shown(window));
    EXPECT_EQ(reaches(ground), (std::pair{false, 0.0f})) << "a window stands above the ground";
    EXPECT_EQ(reaches(window->touchLayer()), (std::pair{true, 1.0f})) << "the window on top has the pad";

    // Taken before Close(), while the window surely exists, so that its end can be awaited.
    const engine::Ref<VoTech::Popup> open(window);
    window->Close();
    ASSERT_GE(FramesUntil([&] { return !open; }), 0);
    // One more frame after the window has gone, for the layers to settle before the ground is
    // asked again.
    Frames(1);
    EXPECT_EQ(reaches(ground), (std::pair{true, 1.0f})) << "the window gone, the ground has the pad back";
    // Lets go of both, so that no held input is left behind when the fixture is taken down.
    input->PadButtonChanged(pad(), engine::PadButton::Act, false);
    input->PadAxisChanged(pad(), engine::PadAxis::MainX, 0);
}

// Runs the tests above once for each language. The last argument names the runs, so a failure
// reads as ".../Russian" and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, PopupPadTest,
                         ::testing::Values(engine::SystemLanguage::English, engine::SystemLanguage::Russian),
                         [](const ::testing::TestParamInfo<engine::SystemLanguage>& c) {
                             return c.param == engine::SystemLanguage::English ? "English" : "Russian";
                         });

}  // namespace
