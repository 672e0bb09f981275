// Colour tags rewritten to eight digits, and their alpha digits patched as a label fades.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "render/text/rich_text_alpha.h"

namespace {

using VoTech::VoRichTextAlpha;

struct RewriteCase {
    const char* text;
    const char* rewritten;
    std::vector<float> alphas;  // originalAlpha of each position, in order
    friend void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.text; }
};

class RichTextRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RichTextRewriteTest, RewritesEveryHandledTag) {
    VoRichTextAlpha alpha;
    ASSERT_EQ(alpha.Assign(GetParam().text), VoRichTextAlpha::Result::Rewritten);
    EXPECT_EQ(alpha.text(), GetParam().rewritten);
    ASSERT_EQ(alpha.positions().size(), GetParam().alphas.size());
    for (std::size_t i = 0; i < alpha.positions().size(); ++i) {
        EXPECT_FLOAT_EQ(alpha.positions()[i].originalAlpha, GetParam().alphas[i]) << i;
        // Each position points at the two digits just before a ">".
        EXPECT_EQ(alpha.text()[static_cast<std::size_t>(alpha.positions()[i].index) + 2], '>');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRewriteTest,
    ::testing::Values(
        RewriteCase{"<color=#f80>x</color>", "<color=#ff8800ff>x</color>", {1.0f}},
        RewriteCase{"<color=#f80c>x</color>", "<color=#ff8800cc>x</color>", {204.0f / 255.0f}},
        RewriteCase{"<color=#ff8800>x</color>", "<color=#ff8800ff>x</color>", {1.0f}},
        RewriteCase{"<color=#ff880000>x</color>", "<color=#ff880000>x</color>", {0.0f}},
        // Upper-case digits keep their value: CC is 204, not 170.
        RewriteCase{"<color=#FF8800CC>x</color>", "<color=#FF8800CC>x</color>", {204.0f / 255.0f}},
        RewriteCase{"<color=#F80C>x</color>", "<color=#FF8800CC>x</color>", {204.0f / 255.0f}},
        // Nested spans each get their own position.
        RewriteCase{"a <color=#f00>b <color=#00ff0080>c</color> d</color> e",
                    "a <color=#ff0000ff>b <color=#00ff0080>c</color> d</color> e",
                    {1.0f, 128.0f / 255.0f}},
        // A five-digit tag is copied as it is, and the text after it is still read.
        RewriteCase{"<color=#12345>a</color><color=#abc>b</color>",
                    "<color=#12345>a</color><color=#aabbccff>b</color>",
                    {1.0f}},
        // A tag that never closes ends the scan; the rest is copied unchanged.
        RewriteCase{"<color=#f00>a</color> <color=#00f", "<color=#ff0000ff>a</color> <color=#00f", {1.0f}},
        // Letters of another script are not colour digits, and are never split.
        RewriteCase{
            "<color=#ффф>a</color><color=#0f0>b</color>", "<color=#ффф>a</color><color=#00ff00ff>b</color>", {1.0f}}));

TEST(RichTextAlphaTest, TextWithoutTagsIsShownAsItIs) {
    VoRichTextAlpha alpha;
    EXPECT_EQ(alpha.Assign("plain <b>bold</b>"), VoRichTextAlpha::Result::Plain);
    EXPECT_TRUE(alpha.positions().empty());
    EXPECT_EQ(alpha.source(), "plain <b>bold</b>");
    EXPECT_EQ(alpha.Assign("plain <b>bold</b>"), VoRichTextAlpha::Result::Unchanged);
    EXPECT_EQ(alpha.Assign("<color=red>named</color>"), VoRichTextAlpha::Result::Plain);
    // Only tags that are no colour: shown unchanged, not held back for a rewrite.
    EXPECT_EQ(alpha.Assign("<color=#12345>five</color>"), VoRichTextAlpha::Result::Plain);
    EXPECT_TRUE(alpha.positions().empty());
}

TEST(RichTextAlphaTest, FadePatchesTheAlphaDigits) {
    VoRichTextAlpha alpha;
    alpha.Assign("<color=#f80>a</color><color=#ff8800cc>b</color>");
    EXPECT_TRUE(alpha.Apply(0.5f));
    // 0.5 of 1 is LerpIntStrict(0, 255, 0.5) = 128; 0.5 of 0.8 is 102.
    EXPECT_EQ(alpha.text(), "<color=#ff880080>a</color><color=#ff880066>b</color>");
    EXPECT_FALSE(alpha.Apply(0.5f));
    EXPECT_TRUE(alpha.Apply(1.0f));
    EXPECT_EQ(alpha.text(), "<color=#ff8800ff>a</color><color=#ff8800cc>b</color>");
    alpha.Apply(0.0f);
    EXPECT_EQ(alpha.text(), "<color=#ff880000>a</color><color=#ff880000>b</color>");
}

TEST(RichTextAlphaTest, UpperCaseAlphaKeepsItsValueThroughAFade) {
    VoRichTextAlpha alpha;
    alpha.Assign("<color=#FF8800CC>x</color>");
    alpha.Apply(1.0f);
    EXPECT_EQ(alpha.text(), "<color=#FF8800cc>x</color>");
}

TEST(RichTextAlphaTest, DigitConversions) {
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
                                          {' ', 0}, {'G', 10}, {'_', 10}, {'g', 15}, {'z', 15}};
    for (auto [c, n] : cases) EXPECT_EQ(VoRichTextAlpha::CharToNum(c), n) << c;
    EXPECT_EQ(VoRichTextAlpha::NumToChar(-1), '0');
    EXPECT_EQ(VoRichTextAlpha::NumToChar(9), '9');
    EXPECT_EQ(VoRichTextAlpha::NumToChar(12), 'c');
    EXPECT_EQ(VoRichTextAlpha::NumToChar(16), 'f');
}

}  // namespace
