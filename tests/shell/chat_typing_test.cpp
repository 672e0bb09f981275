// A dialogue line typed out: visible characters are counted, tags are never cut nor shown, white space is
// typed for free, and the rest of the line is laid out in full but transparent, its own colours taken out.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/rich_text.h"
#include "shell/chat/chat_typing.h"

namespace shelltest {
namespace {

using Kestrava::TypedText;

std::string LabelAt(const TypedText& typed, std::size_t shown) {
    std::string out;
    typed.Label(shown, out);
    return out;
}

// The characters a reader sees: the parsed label's characters that are not transparent.
std::string Seen(const std::string& label) {
    std::string out;
    for (const engine::StyledChar& c : engine::ParseRichText(label, true))
        if (!c.color || c.color->a != 0) out += static_cast<char>(c.c);
    return out;
}

// Every character the label lays out, seen or not.
std::string LaidOut(const std::string& label) {
    std::string out;
    for (const engine::StyledChar& c : engine::ParseRichText(label, true)) out += static_cast<char>(c.c);
    return out;
}

struct Case {
    const char* content;
    std::size_t shown;
    const char* seen;
};

class TypingAtTags : public ::testing::TestWithParam<Case> {};

TEST_P(TypingAtTags, ShowsTheFirstVisibleCharactersAndLaysOutTheWholeLine) {
    const Case& c = GetParam();
    const TypedText typed(c.content);
    const std::string label = LabelAt(typed, c.shown);
    EXPECT_EQ(Seen(label), c.seen) << label;
    EXPECT_EQ(LaidOut(label), LaidOut(c.content)) << "the line never reflows: " << label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingAtTags,
    ::testing::Values(Case{"Hello there", 3, "Hel"},
                      // A colour span that starts right at the split: its tag goes with the shown part, nothing of
                      // the span shows yet.
                      Case{"ab<color=red>cd</color>ef", 2, "ab"},
                      // Inside the span: the rest of the span stays hidden although it has a colour of its own.
                      Case{"ab<color=red>cd</color>ef", 3, "abc"}, Case{"ab<color=red>cd</color>ef", 4, "abcd"},
                      // The missing-key marker: no raw tag ever shows, at any step.
                      Case{"<color=red>Chat.Intro.1</color>", 1, "C"},
                      Case{"<color=red>Chat.Intro.1</color>", 5, "Chat."},
                      // Nested spans and styles.
                      Case{"<b>x<color=#0f0>y<color=blue>z</color></color></b>w", 2, "xy"},
                      // A "<" that opens no tag is an ordinary character.
                      Case{"a < b and c", 3, "a <"}, Case{"ab<color=red>cd</color>ef", 6, "abcdef"}));

TEST(TypedTextTest, VisibleCharactersAreCountedWithoutTagsAndMultiByteLettersAreOneEach) {
    EXPECT_EQ(TypedText("ab<color=red>cd</color>ef").visibleCount(), 6u);
    EXPECT_EQ(TypedText("Дым").visibleCount(), 3u);
    EXPECT_EQ(TypedText("<b></b>").visibleCount(), 0u);
    EXPECT_EQ(TypedText("<colour=red>x").visibleCount(), 13u) << "an unknown tag is text";
}

TEST(TypedTextTest, WhiteSpaceIsTypedForFree) {
    const TypedText typed("a   b\n c");
    EXPECT_EQ(typed.Advance(0), 4u) << "the spaces after a come with it";
    EXPECT_EQ(typed.Advance(4), 7u) << "and the line feed and space after b";
    EXPECT_EQ(typed.Advance(7), 8u);
    EXPECT_EQ(typed.Advance(8), 8u) << "never past the end";
}

TEST(TypedTextTest, AMultiByteLetterIsNeverCut) {
    const TypedText typed("Дым идёт");
    const std::string label = LabelAt(typed, 2);
    EXPECT_EQ(label.rfind("Ды<color=#00000000>", 0), 0u) << label;
}

TEST(TypedTextTest, TheWholeLineIsTheContentItself) {
    const TypedText typed("ab<color=red>cd</color>");
    EXPECT_EQ(LabelAt(typed, 4), "ab<color=red>cd</color>");
    std::string reused = "old text";
    typed.Label(1, reused);
    EXPECT_LE(reused.size(), typed.maxLabelLength());
}

}  // namespace
}  // namespace shelltest
