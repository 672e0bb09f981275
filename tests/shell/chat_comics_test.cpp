// The comics' caption box: lines type out and wait for a tap (or their wait), a tap completes a line before
// it ends it, short lines show at once, narration reuses one message, a key's ".Size" scales only its own
// line, and Close fades the box away (or, before any line, destroys it at once).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "tests/shell/comics_fixture.h"

namespace {

using Kestrava::ChatComics;
using Kestrava::ChatMessageBase;
using Kestrava::ChatMessageEmpty;

// Each test gets a fresh box from SetUp and holds it twice: `chat` is a plain pointer for making
// calls, while `box` is a reference that reads as null once the object is destroyed. After Close
// only `box` may be asked whether the box is still there, as `chat` would then dangle.
class ChatComicsTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        // The first part of a key names the file, so "ChatTest.Big" finds "Big" here, and the
        // "Big.Size" and "Big.Wrap" beside it set that line's scale and wrap width. "Plain" has
        // neither, which makes it the line to compare with.
        engine::Resources::Override("Localization/en/ChatTest.json", R"({
            "Big": "a line at one and a half times the size", "Big.Size": 1.5, "Big.Wrap": 12,
            "Plain": "a line at the template's own size"})");
        LoadPlainScene();
        Frames(1);
        engine::Object* made = eng().Instantiate("Tome 1/Prefabs/ComicsChat", {0, 0, 50});
        ASSERT_NE(made, nullptr);
        chat = made->GetComponent<ChatComics>();
        ASSERT_NE(chat, nullptr);
        box = chat;
    }
    // What the current message shows, as assigned (colour tags included).
    std::string Shown() const {
        const ChatMessageBase* message = box ? box->currentMessage() : nullptr;
        if (!message || !message->text) return {};
        if (auto* label = message->text->object()->GetComponent<VoTech::VoTextMesh>()) return label->text();
        return message->text->text();
    }
    // A half-typed label carries the unseen rest of its line behind a fully transparent colour
    // tag, and a completed one does not. The check therefore works only for lines whose own text
    // has no such tag.
    bool Typing() const { return Shown().find("<color=#00000000>") != std::string::npos; }
    // Gives -1 when the box is gone, so a check for "above 0" also proves that the box still
    // exists.
    float BoxOpacity() const { return box && box->opacityController ? box->opacityController->opacity() : -1; }

    ChatComics* chat = nullptr;
    engine::Ref<ChatComics> box;
};

TEST_F(ChatComicsTest, ATapCompletesATypingLineAndOnlyASecondTapEndsIt) {
    // A wait of 0 sets no time limit, so only taps can end this line.
    engine::WaitHandle line = chat->SpeakEmpty("The storm came down from the north at night", 0);
    EXPECT_FALSE(box->isOpened());
    ASSERT_GE(FramesUntil([&] { return Typing(); }), 0);
    EXPECT_TRUE(box->isOpened());
    EXPECT_FLOAT_EQ(BoxOpacity(), 1);
    EXPECT_EQ(Shown().rfind("T<color=#00000000>", 0), 0u) << Shown();
    Tap();
    EXPECT_EQ(Shown(), "The storm came down from the north at night");
    EXPECT_FALSE(line.finished());
    Frames(300);  // a line with no wait stays however long
    EXPECT_FALSE(line.finished());
    Tap();
    EXPECT_TRUE(line.finished());
}

TEST_F(ChatComicsTest, TypingRevealsAboutTheTypeSpeedInCharactersASecondAndSkipsSpaces) {
    chat->SpeakEmpty("abc def ghi jkl mno pqr stu vwx", 0);
    ASSERT_GE(FramesUntil([&] { return Typing(); }), 0);
    // Frames run at 60 a second, so 15 of them type 0.25 × 40 = 10 letters on top of the first, 11
    // in all. Ten letters stop at "j" and eleven at "k", and both lie past three spaces.
    Frames(15);  // a quarter of a second at 40 characters a second
    const std::string shown = Shown();
    const std::string revealed = shown.substr(0, shown.find("<color="));
    // The first letter at once, then ten; the spaces they reach come free.
    const auto letters = std::count_if(revealed.begin(), revealed.end(), [](char c) { return c != ' '; });
    EXPECT_GE(letters, 10) << shown;
    EXPECT_LE(letters, 12) << shown;
    EXPECT_EQ(revealed.size() - static_cast<std::size_t>(letters), 3u) << shown;
}

TEST_F(ChatComicsTest, AShortLineIsShownWholeAtOnceAndAWaitEndsItByItself) {
    engine::WaitHandle line = chat->SpeakEmpty("Ha", 2);
    ASSERT_GE(FramesUntil([&] { return Shown() == "Ha"; }), 0);
    // Two seconds are 120 frames. The count starts at the frame where the text was first seen, not
    // at the call, hence the few frames of slack.
    const int ended = FramesUntil([&] { return line.finished(); });
    EXPECT_GE(ended, 119);
    EXPECT_LE(ended, 123);
}

TEST_F(ChatComicsTest, NarrationFollowsNarrationInOneMessage) {
    // In this box a side and a portrait do not make a new message: two faces on two sides still
    // share one ChatMessageEmpty. The short waits end both lines without a tap, and the message
    // stays current after its line has ended, so the pointers can be compared.
    engine::WaitHandle first = chat->SpeakLeft("face_hero_knight", "First words", 0.1f);
    ASSERT_GE(FramesUntil([&] { return first.finished(); }), 0);
    ChatMessageBase* message = box->currentMessage();
    ASSERT_NE(message, nullptr);
    engine::WaitHandle second = chat->SpeakRight("face_footman", "Second words", 0.1f);
    ASSERT_GE(FramesUntil([&] { return second.finished(); }), 0);
    EXPECT_EQ(box->currentMessage(), message);
    EXPECT_EQ(Shown(), "Second words");
    EXPECT_EQ(box->object()->GetComponentsInChildren<ChatMessageEmpty>().size(), 1u);
}

TEST_F(ChatComicsTest, AKeysSizeScalesOnlyItsOwnLineAndItsWrapBreaksIt) {
    engine::WaitHandle big = chat->SpeakEmptyLocalized("ChatTest.Big", 0.1f);
    ASSERT_GE(FramesUntil([&] { return big.finished(); }), 0);
    auto* message = dynamic_cast<ChatMessageEmpty*>(box->currentMessage());
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->charSize().has_value());
    // The message remembers the size its template gave it. Both checks are made against that
    // value: the first line must show at 1.5 times it, and the second must return to it rather
    // than keep the larger size.
    const float authored = *message->charSize();
    EXPECT_FLOAT_EQ(message->text->characterSize(), authored * 1.5f);
    EXPECT_NE(message->content.find('\n'), std::string::npos);
    engine::WaitHandle plain = chat->SpeakEmptyLocalized("ChatTest.Plain", 0.1f);
    ASSERT_GE(FramesUntil([&] { return plain.finished(); }), 0);
    EXPECT_FLOAT_EQ(message->text->characterSize(), authored);
    EXPECT_EQ(message->content, "a line at the template's own size");
}

TEST_F(ChatComicsTest, CloseBeforeAnyLineDestroysTheBoxAtOnce) {
    engine::WaitHandle closed = chat->Close();
    // A null handle counts as finished, so a caller can wait on whatever Close returns without
    // asking first whether there is a fade.
    EXPECT_TRUE(closed.null());
    EXPECT_TRUE(closed.finished());
    Frames(1);
    EXPECT_FALSE(box);
}

TEST_F(ChatComicsTest, CloseAfterALineFadesTheBoxOutAndDestroysIt) {
    engine::WaitHandle line = chat->SpeakEmpty("Farewell", 0.05f);
    ASSERT_GE(FramesUntil([&] { return line.finished(); }), 0);
    engine::WaitHandle closed = chat->Close();
    EXPECT_FALSE(closed.finished());
    Frames(6);
    EXPECT_GT(BoxOpacity(), 0);
    EXPECT_LT(BoxOpacity(), 1);
    // Six frames have already run since Close, so the whole fade takes 12 to 16 frames, between
    // 0.2 and 0.27 seconds.
    const int frames = FramesUntil([&] { return !box; });
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 10);
    EXPECT_TRUE(closed.finished());
}

TEST_F(ChatComicsTest, TheBoxKeepsItsPlaceAboveTheBottomOfTheScreen) {
    // Authored 280 below the centre at the design camera size of 384.
    Frames(1);
    EXPECT_FLOAT_EQ(box->shiftY(), -280);
    EXPECT_FLOAT_EQ(box->transform().position().y, -280);
}

}  // namespace
