// The map's dialogue scroll: it stays rolled up until its first line, unrolls until nothing of the parchment is
// cut, keeps one bubble for one speaker on one side and mirrors a new one for the other side, reuses the
// narration line, ends an untouched line by itself after its wait, types a coloured line without showing a tag,
// and goes at once when closed before any line.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/graphics/rich_text.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/chat/chat.h"
#include "shell/chat/chat_message.h"
#include "tests/shell/comics_fixture.h"

namespace {

using Kestrava::Chat;
using Kestrava::ChatMessage;
using Kestrava::ChatMessageBase;
using Kestrava::ChatMessageEmpty;

// The scroll is held only through a reference, because some tests go on after it has been
// destroyed and must see it read as null. Frames or taps can destroy it after a Close, so check it
// again before using it.
class ChatScrollTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        LoadPlainScene();
        Frames(1);
        engine::Object* made = eng().Instantiate("Tome 1/Prefabs/MapChat", {0, 0, 35});
        ASSERT_NE(made, nullptr);
        chat = engine::Ref<Chat>(made->GetComponent<Chat>());
        ASSERT_TRUE(chat);
    }
    // Prefers the VoTextMesh's text, which still has its colour tags, and falls back to the plain
    // text mesh. Empty while there is no message, which is the case before the first line.
    std::string Shown() const {
        const ChatMessageBase* message = chat ? chat->currentMessage() : nullptr;
        if (!message || !message->text) return {};
        if (auto* label = message->text->object()->GetComponent<VoTech::VoTextMesh>()) return label->text();
        return message->text->text();
    }
    // Reads the line: a tap completes it, the next ends it.
    void Read(const engine::WaitHandle& line) {
        // Each round takes three frames, two in Tap and one here, so a line gets up to 360 frames
        // to end. Taps go on while the box is still opening, so the number needed is not fixed.
        // The ASSERT below leaves only this helper: the calling test carries on after a failure.
        for (int i = 0; i < 120 && !line.finished(); ++i) {
            Tap();
            Frames(1);
        }
        ASSERT_TRUE(line.finished());
    }
    VoTech::VoCroppedSprite* parchment() const { return chat->background.get(); }

    engine::Ref<Chat> chat;
};

TEST_F(ChatScrollTest, ItStaysRolledUpUntilItsFirstLineAndThenUnrollsWhollyEvenWithAnExtraCrop) {
    // With no extra crop the test would pass without showing that unrolling also takes that extra
    // cut away, so a template without one has to fail here.
    ASSERT_NE(chat->extraCrop, 0) << "the template cuts beyond the rolls";
    Frames(2);
    ASSERT_TRUE(parchment());
    EXPECT_GT(parchment()->crop.left, chat->extraCrop) << "rolled up";
    EXPECT_FLOAT_EQ(chat->leftRoll->transform().localPosition().x, -chat->rollStartOffset);
    engine::WaitHandle line = chat->SpeakLeft("face_hero_knight", "The roads are empty.", 0);
    // The unrolling and the arrival of the message are separate conditions, so both are awaited.
    // The left crop must reach exactly 0, not `extraCrop`, or a strip of the parchment would stay
    // cut.
    ASSERT_GE(FramesUntil([&] { return parchment()->crop.left == 0 && chat->currentMessage(); }), 0);
    EXPECT_EQ(parchment()->crop.right, 0);
    EXPECT_FLOAT_EQ(chat->leftRoll->transform().localPosition().x, -480) << "back at its authored, unrolled place";
    EXPECT_FLOAT_EQ(chat->rightRoll->transform().localPosition().x, 480);
    Read(line);
}

TEST_F(ChatScrollTest, OneSpeakerOnOneSideKeepsItsBubbleAndTheOtherSideGetsAMirroredOne) {
    Read(chat->SpeakLeft("face_peasant", "Wolves took two goats.", 0));
    ChatMessageBase* first = chat->currentMessage();
    ASSERT_TRUE(dynamic_cast<ChatMessage*>(first));
    Read(chat->SpeakLeft("face_peasant", "And the lord never came.", 0));
    EXPECT_EQ(chat->currentMessage(), first) << "no cross-fade";
    // The face is the same as before and only the side changes, so the side alone must be enough
    // to bring a new bubble. From here on `first` is only compared, never read, because its bubble
    // is about to be destroyed.
    Read(chat->SpeakRight("face_peasant", "Now I stand on the right.", 0));
    auto* other = dynamic_cast<ChatMessage*>(chat->currentMessage());
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_FALSE(other->left());
    EXPECT_LT(other->bubble->transform().localScale().x, 0) << "the bubble is mirrored";
    EXPECT_GT(other->portraitTransform->transform().localPosition().x, 0) << "the portrait moved to the right";
    EXPECT_EQ(other->portraitName(), "face_peasant");
    Frames(2);
    EXPECT_EQ(eng().FindComponents<ChatMessage>().size(), 1u) << "the old bubble went after the cross-fade";
}

TEST_F(ChatScrollTest, NarrationFollowsNarrationInOneMessageAndAnUntouchedLineEndsAfterItsWait) {
    engine::WaitHandle first = chat->SpeakEmpty("The camp is quiet.", 2);
    ASSERT_GE(FramesUntil([&] { return Shown() == "The camp is quiet."; }), 0);
    Frames(60);
    EXPECT_FALSE(first.finished()) << "one second of the two";
    // One second has passed, so the line has about 60 frames left. The limit of 90 fails a line
    // that runs more than half a second late.
    ASSERT_GE(FramesUntil([&] { return first.finished(); }, 90), 0);
    ChatMessageBase* narration = chat->currentMessage();
    ASSERT_TRUE(dynamic_cast<ChatMessageEmpty*>(narration));
    Read(chat->SpeakEmpty("An old archer sits in chains.", 0));
    EXPECT_EQ(chat->currentMessage(), narration);
}

TEST_F(ChatScrollTest, AColouredLineAndTheMissingKeyMarkerTypeWithoutShowingATag) {
    // A key with no entry yields a marker wrapped in a colour tag, which gives a coloured line
    // without any test content.
    engine::WaitHandle line = chat->SpeakEmptyLocalized("Chat.NoSuchLine.1", 0);
    std::vector<std::string> labels;
    for (int i = 0; i < 240 && !line.finished(); ++i) {
        const std::string shown = Shown();
        // Sampled after every frame and kept only when it changes, so the list holds the steps of
        // the typing. The first entry may be the empty text from before the message appears.
        if (labels.empty() || labels.back() != shown) labels.push_back(shown);
        // The tap waits until the whole marker is shown, since an earlier one would complete the
        // line and skip the steps to be checked.
        if (shown == VoTech::Localization::GetMessage("Chat.NoSuchLine.1")) Tap();
        Frames(1);
    }
    ASSERT_GE(labels.size(), 3u) << "it typed";
    for (const std::string& label : labels)
        for (const engine::StyledChar& c : engine::ParseRichText(label, true))
            if (!c.color || c.color->a != 0) { EXPECT_NE(c.c, U'<') << "a raw tag shows in " << label; }
}

TEST_F(ChatScrollTest, ClosingBeforeAnyLineDestroysTheBoxAtOnceWithNothingToWaitFor) {
    const engine::WaitHandle closed = chat->Close();
    EXPECT_TRUE(closed.null());
    Frames(1);
    EXPECT_FALSE(chat);
}

TEST_F(ChatScrollTest, ClosingAfterALineShrinksAndFadesTheBoxAway) {
    Read(chat->SpeakRight("face_smith", "Mind the sparks!", 0));
    const engine::WaitHandle closed = chat->Close();
    EXPECT_FALSE(closed.null());
    Frames(4);
    // Four frames must not be enough to finish the closing. The check has to stop the test here,
    // because the next lines read through the reference.
    ASSERT_TRUE(chat);
    EXPECT_LT(chat->transform().localScale().x, 1);
    EXPECT_LT(chat->opacityController->opacity(), 1);
    ASSERT_GE(FramesUntil([&] { return closed.finished(); }, 60), 0);
    // The handle can finish before the object is gone, so one more frame is run before the
    // reference is expected to be null.
    Frames(1);
    EXPECT_FALSE(chat);
}

}  // namespace
