// The message, question and info windows from their templates, answered by scripted taps on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/ui_fixture.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/prompt_popup.h"

namespace {

using VoTech::AlertPopup;
using VoTech::InfoPopup;
using VoTech::Popup;
using VoTech::PromptPopup;
using VoTech::PromptPopupResult;

// Where the templates put their buttons, relative to a window at the origin.
constexpr engine::Vec2 kYes{-110, -95};
constexpr engine::Vec2 kNo{110, -95};
constexpr engine::Vec2 kOk{0, -95};

// Taps buttons by code during its own update, after theirs.
class TapByCode final : public engine::Component {
public:
    // The list is emptied after one pass, so buttons assigned before a frame are tapped in that
    // frame only. A reference whose button is gone reads as null and is skipped.
    void Update() override {
        for (auto& button : buttons)
            if (VoTech::VoSpriteButton* b = button.get()) b->Tap();
        buttons.clear();
    }
    std::vector<engine::Ref<VoTech::VoSpriteButton>> buttons;
};

class CommonPopupsTest : public uitest::UiTest {
protected:
    // Runs until the window has appeared completely.
    bool Shown(Popup* popup) {
        // A window can be ready and still be appearing, so both are asked. RunUntil's result
        // counts as success from 0 up, which is what turns it into a bool here.
        return RunUntil([popup] { return popup->isReady() && !popup->isAppearing(); }) >= 0;
    }
    static std::string TextOf(engine::Object* label) { return label->GetComponent<VoTech::VoTextMesh>()->text(); }
};

TEST_F(CommonPopupsTest, AnAlertShowsItsMessageWrappedAndClosesByItsButton) {
    const std::string message = "The arena opens once the first chapter of the campaign is won.";
    AlertPopup* alert = AlertPopup::Create(20, message);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->object()->transform().position().z, 20);
    // The reference turns false once the window is destroyed; the raw pointer cannot tell, so it
    // must not be used after that.
    engine::Ref<AlertPopup> window(alert);
    ASSERT_TRUE(Shown(alert));
    // The label's own text carries the line breaks. The message has 62 characters, so lines of at
    // most 35 need at least one break: after "first", for example, it falls into 30 and 31
    // characters.
    const std::string shown = TextOf(alert->object()->Find("Message"));
    EXPECT_NE(shown.find('\n'), std::string::npos);
    // Each round measures one line, from start to the next line break or to the end of the text.
    // After the last line start becomes size + 1, which ends the loop.
    for (std::size_t start = 0, end; start < shown.size(); start = end + 1) {
        end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        EXPECT_LE(end - start, 35u);
    }
    TapAt(kOk);
    EXPECT_GE(RunUntil([&] { return !window; }), 0);
    EXPECT_EQ(Popup::popupsCount(), 0);
}

TEST_F(CommonPopupsTest, AWindowPreloadsItsOwnArtAndLetsItGoWhenDestroyed) {
    auto bundle = VoTech::VoSpriteBundle::LoadPath("SpriteBundles/PopupInterface");
    ASSERT_TRUE(bundle);
    // Were the bundle already requested by someone else, the two later checks would say nothing
    // about the window.
    ASSERT_FALSE(bundle->IsPreloadRequested());
    AlertPopup* alert = AlertPopup::Create(20, "Saved.");
    ASSERT_NE(alert, nullptr);
    // No frame runs between Create and this check, so the request has to come from the creation
    // itself.
    EXPECT_TRUE(bundle->IsPreloadRequested());
    engine::Ref<AlertPopup> window(alert);
    ASSERT_TRUE(Shown(alert));
    alert->Close();
    // The art is released with the window's destruction, so the test waits for the reference to
    // clear and not just for Close to return.
    ASSERT_GE(RunUntil([&] { return !window; }), 0);
    EXPECT_FALSE(bundle->IsPreloadRequested());
}

// One way to answer a prompt: where to tap, the result it must give and the event name the window
// must report for it.
struct Answer {
    engine::Vec2 tap;
    PromptPopupResult result;
    const char* event;
};

TEST_F(CommonPopupsTest, APromptIsAnsweredYesOrNoByTaps) {
    for (const Answer& answer :
         {Answer{kYes, PromptPopupResult::Yes, "yes"}, Answer{kNo, PromptPopupResult::No, "no"}}) {
        SCOPED_TRACE(answer.event);
        PromptPopup* prompt = PromptPopup::Create(20, "Leave the battle?");
        ASSERT_NE(prompt, nullptr);
        engine::Ref<PromptPopup> window(prompt);
        ASSERT_TRUE(Shown(prompt));
        engine::WaitHandle wait = prompt->WaitForResult();
        EXPECT_FALSE(wait.finished());
        TapAt(answer.tap);
        // RunUntil stops in the frame in which the wait ends. The event checked below lasts for
        // that frame only, so running extra frames here would miss it.
        ASSERT_GE(RunUntil([&] { return wait.finished(); }), 0);
        EXPECT_EQ(prompt->result(), answer.result);
        // As an animation the window reports the answer for one frame, then closes.
        EXPECT_EQ(prompt->currentEvent(), answer.event);
        EXPECT_FALSE(prompt->isFinished());
        Frames(1);
        EXPECT_EQ(prompt->currentEvent(), "");
        EXPECT_TRUE(prompt->isFinished());
        // The event is gone by now but the result stays readable for as long as the window exists.
        EXPECT_EQ(prompt->result(), answer.result);
        // The next round opens its own prompt, so this one has to be gone first; otherwise two
        // modal windows would stand at the same place and depth.
        ASSERT_GE(RunUntil([&] { return !window; }), 0);
    }
}

TEST_F(CommonPopupsTest, APromptIsModalAndIgnoresTapsBeforeItAppears) {
    // A button behind the window, on the ground, right where the yes button will be.
    engine::Object* behind = engine::Object::Create("Behind");
    // A larger z lies further from the camera: 50 is behind the prompt's 20, while x and y match
    // the yes button exactly.
    behind->transform().SetLocalPosition({kYes.x, kYes.y, 50});
    auto* button = behind->AddComponent<VoTech::VoSpriteButton>();
    // The area is relative to the button and centred on it: it covers x from -190 to -30 and y
    // from -123 to -67 in the world, so a tap at kYes falls in its middle.
    button->TouchArea = {-80, -28, 160, 56};
    int behindTaps = 0;
    button->TapHandler = [&behindTaps](VoTech::VoButtonBase*) { ++behindTaps; };

    PromptPopup* prompt = PromptPopup::Create(20, "Sell the sword?");
    ASSERT_NE(prompt, nullptr);
    // While it configures, its buttons are still invisible and answer nothing.
    TapAt(kYes);
    Frames(3);
    EXPECT_EQ(prompt->result(), PromptPopupResult::Unknown);
    ASSERT_TRUE(Shown(prompt));
    EXPECT_EQ(prompt->result(), PromptPopupResult::Unknown);
    TapAt(kYes);
    ASSERT_GE(RunUntil([&] { return prompt->result() != PromptPopupResult::Unknown; }), 0);
    EXPECT_EQ(prompt->result(), PromptPopupResult::Yes);
    // This covers both taps, the one made while the prompt was still configuring and the one that
    // answered it. Neither may fall through to the button behind.
    EXPECT_EQ(behindTaps, 0);
}

TEST_F(CommonPopupsTest, YesWinsWhenBothButtonsFireInOneFrame) {
    PromptPopup* prompt = PromptPopup::Create(20, "Lower the difficulty?");
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(Shown(prompt));
    auto* tapper = engine::Object::Create("Tapper")->AddComponent<TapByCode>();
    // No stands first in the list, so a Yes cannot come from the order of the taps. The casts are
    // unchecked: the template has to use VoSpriteButton for both buttons.
    tapper->buttons = {static_cast<VoTech::VoSpriteButton*>(prompt->noButton.get()),
                       static_cast<VoTech::VoSpriteButton*>(prompt->yesButton.get())};
    Frames(1);
    EXPECT_EQ(prompt->result(), PromptPopupResult::Yes);
}

TEST_F(CommonPopupsTest, APromptClosedByAnythingButItsButtonsReadsNo) {
    PromptPopup* prompt = PromptPopup::Create(20, "Delete the save?");
    ASSERT_NE(prompt, nullptr);
    engine::WaitHandle wait = prompt->WaitForResult();
    Frames(2);
    // The window is closed without a tap after only two frames. The result must read No at once,
    // before another frame runs, while the wait needs one more frame to notice.
    prompt->Close();
    EXPECT_EQ(prompt->result(), PromptPopupResult::No);
    Frames(1);
    EXPECT_TRUE(wait.finished());

    // A question that goes away ends the wait too.
    PromptPopup* second = PromptPopup::Create(20, "Delete the save?");
    ASSERT_TRUE(Shown(second));
    engine::WaitHandle secondWait = second->WaitForResult();
    // Destroying the object skips Close altogether. Only the handle is asked afterwards, because
    // the prompt can no longer be read.
    engine::Destroy(second->object());
    Frames(1);
    EXPECT_TRUE(secondWait.finished());
}

TEST_F(CommonPopupsTest, ALargePromptGrowsItsPanelMovesItsButtonsAndWrapsWider) {
    // The last argument, 1, picks the large form; the other prompts here leave it out and get the
    // normal one.
    PromptPopup* prompt =
        PromptPopup::Create(20, "Accept the new display settings? They will be reverted in fifteen seconds.", 1);
    ASSERT_NE(prompt, nullptr);
    Frames(1);
    EXPECT_EQ(prompt->object()->GetComponent<VoTech::VoSprite>()->scale().x, 1.2f);
    // The position is relative to the window: the yes button moves from (-110, -95) to (-115,
    // -115), outwards and down with the larger panel.
    const engine::Vec3 yes = prompt->yesButton->transform().localPosition();
    EXPECT_FLOAT_EQ(yes.x, kYes.x - 5);
    EXPECT_FLOAT_EQ(yes.y, kYes.y - 20);
    const std::string shown = TextOf(prompt->object()->Find("Message"));
    const std::size_t firstLine = shown.find('\n');
    ASSERT_NE(firstLine, std::string::npos);
    // The bounds tell the two wrapping widths apart. With 40 characters the first line can end
    // after "They", at 37; with 35 it would have to end after "settings?", at 32.
    EXPECT_GT(firstLine, 35u);
    EXPECT_LE(firstLine, 40u);
}

class InfoPopupTest : public CommonPopupsTest {
protected:
    // The tests fill in the returned card before they run a frame and read its labels only after
    // Shown.
    InfoPopup* MakeCard() { return Make<InfoPopup>("Popups/InfoPopup", 20); }
};

TEST_F(InfoPopupTest, ACardShowsItsContentAndClosesOnceWithItsOwnHandlerKept) {
    InfoPopup* card = MakeCard();
    ASSERT_NE(card, nullptr);
    card->title = "Frost Bolt";
    card->comment = "Spell";
    card->description = "Deals <color=#80c0ff>cold</color> damage to one stack and slows it for a round.";
    card->iconSpriteBundle = VoTech::VoSpriteBundle::LoadPath("SpriteBundles/DemoCreatures");
    card->iconSprite = "knight_idle";
    // With this set the picture is expected 48 units lower; the card without it in the last test
    // keeps an offset of 0.
    card->iconPivotAsUnit = true;
    int earlierHandler = 0, closed = 0;
    // The handler is put on the button before the card is set up. The card must add its closing to
    // it and not replace it, so one tap has to run both.
    card->okButton->TapHandler = [&earlierHandler](VoTech::VoButtonBase*) { ++earlierHandler; };
    card->onClose = [&closed, card](InfoPopup* popup) {
        EXPECT_EQ(popup, card);
        ++closed;
    };
    ASSERT_TRUE(Shown(card));
    EXPECT_EQ(card->titleLabel->text(), "Frost Bolt");
    EXPECT_EQ(TextOf(card->object()->Find("Comment")), "Spell");
    EXPECT_NE(TextOf(card->object()->Find("Description")).find('\n'), std::string::npos);
    EXPECT_EQ(card->image->offset().y, -48);
    EXPECT_EQ(card->image->spriteBundle(), card->iconSpriteBundle);

    TapAt({0, -165});
    // Waiting for isFinished and not for the destruction keeps the card readable for the second
    // Close below, which must not call onClose again.
    ASSERT_GE(RunUntil([card] { return card->isFinished(); }), 0);
    EXPECT_EQ(earlierHandler, 1);
    EXPECT_EQ(closed, 1);
    card->Close();
    EXPECT_EQ(closed, 1);
}

// A card opened from inside another window, made at the window's depth and then moved nearer the camera as
// the battle's windows place theirs, takes the taps while it is open and gives them back when it closes.
TEST_F(InfoPopupTest, ACardOpenedFromAWindowTakesItsTapsAndGivesThemBackWhenClosed) {
    AlertPopup* alert = AlertPopup::Create(20, "Under the card");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(Shown(alert));
    InfoPopup* card = MakeCard();
    ASSERT_NE(card, nullptr);
    card->title = "Fire arrow";
    card->description = "Burns one stack.";
    // This gives a depth of 7, nearer the camera than the alert's 20, after the card was created
    // at the same depth as the alert.
    card->transform().SetPosition({0, 0, 20 - 13});
    ASSERT_TRUE(Shown(card));
    engine::Ref<InfoPopup> shownCard(card);
    engine::Ref<AlertPopup> window(alert);

    TapAt({0, -165});
    ASSERT_GE(RunUntil([&] { return !shownCard; }), 0);
    EXPECT_TRUE(window);
    // The tap that closed the card must not have reached the alert as well; the next tap then
    // shows that the alert's own button answers again.
    EXPECT_FALSE(alert->isFinished());
    TapAt(kOk);
    EXPECT_GE(RunUntil([&] { return !window; }), 0);
    EXPECT_EQ(Popup::popupsCount(), 0);
}

TEST_F(InfoPopupTest, ACardWithoutACommentLeavesTheCommentLabelAsAuthored) {
    InfoPopup* card = MakeCard();
    ASSERT_NE(card, nullptr);
    // The marker is set before the card configures, so a card that wrote its empty comment into
    // the label would wipe it out.
    card->commentLabel->SetText("authored");
    card->title = "Star";
    ASSERT_TRUE(Shown(card));
    EXPECT_EQ(TextOf(card->object()->Find("Comment")), "authored");
    EXPECT_EQ(card->image->offset().y, 0);
}

}  // namespace
