// Reading BMFont text descriptors: records, scaling, quoting, kerning, and the errors of bad descriptors.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "render/text/bitmap_font_loader.h"

namespace {

using VoTech::BitmapFont;
using VoTech::BitmapFontError;
using VoTech::BitmapFontLoader;
using VoTech::DescriptorRecord;

// Descriptor text goes through the loader, and the resulting font, its measurements or the error
// raised are checked. The loader splits the text into lines, each line into a tag and its
// key=value parts, and builds pages, characters and kernings from them. This sample mixes all
// three kinds of line end, lists its pages out of order and repeats a kerning pair, so one load
// covers those cases.
const char* kDescriptor =
    "info face=\"Demo Numbers\" size=32 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1 outline=2\r\n"
    "common lineHeight=38 base=30 scaleW=128 scaleH=64 pages=2 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 "
    "blueChnl=4\r\n"
    "page id=1 file=\"pages/numbers_1.png\"\r\n"
    "page id=0 file=\"pages/numbers_0.png\"\r\n"
    "chars count=3\n"
    "char id=49 x=10 y=20 width=12 height=22 xoffset=2 yoffset=8 xadvance=16 page=0 chnl=15\n"
    "char id=50   x=24 y=20 width=14 height=22 xoffset=-1 yoffset=8 xadvance=17 page=1 chnl=15\r"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "kernings count=3\n"
    "kerning first=49 second=50 amount=-2\n"
    "kerning first=49 second=50 amount=-7\n"
    "kerning first=50 second=49 amount=1\n";

TEST(BitmapFontLoaderTest, ReadsEveryRecordAndKerning) {
    // The two numbers are the extra space added to each advance and the scale; 0 and 1 leave the
    // descriptor's values as they are.
    auto font = BitmapFontLoader::LoadFontFromText(kDescriptor, 0, 1);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FamilyName, "Demo Numbers");
    EXPECT_EQ(font->FontSize, 32);
    EXPECT_TRUE(font->Bold);
    EXPECT_FALSE(font->Italic);
    EXPECT_TRUE(font->Unicode);
    EXPECT_TRUE(font->Smoothed);
    EXPECT_EQ(font->Charset, "");
    EXPECT_EQ(font->StretchedHeight, 100);
    EXPECT_EQ(font->SuperSampling, 1);
    EXPECT_EQ(font->OutlineSize, 2);
    // The format writes padding as up, right, down, left.
    EXPECT_EQ(font->Padding.Top, 1);
    EXPECT_EQ(font->Padding.Right, 2);
    EXPECT_EQ(font->Padding.Bottom, 3);
    EXPECT_EQ(font->Padding.Left, 4);
    EXPECT_EQ(font->Spacing, (engine::Vec2{1, 1}));
    EXPECT_EQ(font->LineHeight, 38);
    EXPECT_EQ(font->BaseHeight, 30);
    EXPECT_EQ(font->TextureSize, (VoTech::IntVector2{128, 64}));
    EXPECT_EQ(font->RedChannel, 4);

    // Pages listed 1 before 0 still come out in id order.
    ASSERT_EQ(font->Pages.size(), 2u);
    EXPECT_EQ(font->Pages[0].Id, 0);
    EXPECT_EQ(font->Pages[0].FileName, "pages/numbers_0.png");
    // The printed form drops the folder from the file name, while FileName keeps the path as it
    // was written.
    EXPECT_EQ(font->Pages[1].ToString(), "1 (numbers_1.png)");

    ASSERT_EQ(font->Characters.size(), 3u);
    const auto& two = (*font)[U'2'];
    // This record has a run of spaces after its id and ends in a lone carriage return, and neither
    // disturbs its values.
    EXPECT_EQ(two.Bounds, (VoTech::IntRect{24, 20, 14, 22}));
    EXPECT_EQ(two.Offset, (engine::Vec2{-1, 8}));
    EXPECT_EQ(two.XAdvance, 17);
    EXPECT_EQ(two.TexturePage, 1);
    EXPECT_EQ(two.Channel, 15);
    EXPECT_EQ(two.ToString(), "2");

    // A repeated pair keeps its first amount; a pair the font lacks reads 0.
    EXPECT_EQ(font->GetKerning(U'1', U'2'), -2);
    EXPECT_EQ(font->GetKerning(U'2', U'1'), 1);
    EXPECT_EQ(font->GetKerning(U'1', U'1'), 0);
    // Three kerning records give two entries, because the repeated pair is dropped instead of
    // overwriting or failing.
    EXPECT_EQ(font->Kernings.size(), 2u);
}

TEST(BitmapFontLoaderTest, ScaleAppliesToMetricsButNotToPixels) {
    auto exact = BitmapFontLoader::LoadFontFromText(kDescriptor, 0, 1);
    auto half = BitmapFontLoader::LoadFontFromText(kDescriptor, 3, 0.5f);
    const auto& one = (*half)[U'1'];
    // Offset 2, 8 and size 12 by 22 are halved to 1, 4 and 6 by 11. The glyph's size for layout
    // scales, unlike its rectangle in the texture.
    EXPECT_EQ(one.Offset, (engine::Vec2{1, 4}));
    EXPECT_EQ(one.Width, 6);
    EXPECT_EQ(one.Height, 11);
    // The extra space is added before scaling.
    EXPECT_EQ(one.XAdvance, (16 + 3) * 0.5f);
    // Bounds address pixels of a texture that isn't resized, so scaling them would cut out the
    // wrong part of the page.
    EXPECT_EQ(one.Bounds, (*exact)[U'1'].Bounds);
    EXPECT_EQ(half->GetKerning(U'1', U'2'), -1);
    EXPECT_EQ(half->LineHeight, 19);
    EXPECT_EQ(half->BaseHeight, 15);
    EXPECT_EQ(half->TextureSize, exact->TextureSize);
    EXPECT_EQ(half->Padding.Left, exact->Padding.Left);
}

TEST(BitmapFontLoaderTest, KeysMatchInAnyCaseAndUnknownRecordsAreIgnored) {
    // Keys match in any case, but tags don't: "COMMON" is skipped as an unknown record. Read as a
    // common record, it would fail for its missing numbers. The real common record leaves out
    // "pages" and still loads, and blank lines and unknown keys do no harm.
    auto font = BitmapFontLoader::LoadFontFromText(
        "info face=Plain size=10 bold=0 italic=0 charset=ANSI unicode=0 stretchh=100 smooth=0 aa=1 padding=0,0,0,0 "
        "spacing=0,0 outline=0 extra=7\n"
        "COMMON lineHeight=1\n"
        "common LINEHEIGHT=12 Base=9 scalew=64 scaleh=32 packed=0 alphachnl=1 redchnl=0 greenchnl=0 bluechnl=0\n"
        "\n"
        "   \n"
        "comment anything at all\n",
        0, 1);
    EXPECT_EQ(font->FamilyName, "Plain");
    EXPECT_EQ(font->LineHeight, 12);
    EXPECT_EQ(font->BaseHeight, 9);
    EXPECT_EQ(font->AlphaChannel, 1);
    EXPECT_TRUE(font->Characters.empty());
}

// A glyph above U+FFFF is its own character: it neither replaces U+0041 (which shares its low 16 bits)
// nor makes the font fail as a duplicate.
TEST(BitmapFontLoaderTest, CharacterAbove16BitsKeepsItsOwnCode) {
    // 65601 is 65536 + 65, so cutting the code to 16 bits would give 65, the letter A already
    // defined above it.
    auto font = BitmapFontLoader::LoadFontFromText(
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
        "char id=65601 x=8 y=0 width=6 height=6 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
        "kerning first=65601 second=65 amount=3\n",
        0, 1);
    ASSERT_EQ(font->Characters.size(), 2u);
    EXPECT_EQ((*font)[U'A'].XAdvance, 5);
    EXPECT_EQ((*font)[U'\U00010041'].XAdvance, 7);
    EXPECT_EQ(font->GetKerning(U'\U00010041', U'A'), 3);
    // With shortened codes the kerning pair would have become A with A, and this lookup would find
    // 3 instead of 0.
    EXPECT_EQ(font->GetKerning(U'A', U'A'), 0);
}

struct BadDescriptor {
    const char* text;
    const char* expected;  // a part of the error
    // GoogleTest finds this function through the argument's type and uses it to show the case by
    // its expected error instead of as raw bytes.
    friend void PrintTo(const BadDescriptor& b, std::ostream* os) { *os << b.expected; }
};

class BitmapFontLoaderErrorTest : public ::testing::TestWithParam<BadDescriptor> {};

TEST_P(BitmapFontLoaderErrorTest, FailsNamingTheLine) {
    try {
        BitmapFontLoader::LoadFontFromText(GetParam().text, 0, 1);
        // Reached only if loading succeeds. An exception of another type isn't caught here, and
        // GoogleTest reports it as a failure of the test.
        FAIL() << "the descriptor was accepted";
    } catch (const BitmapFontError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontLoaderErrorTest,
    ::testing::Values(
        BadDescriptor{"chars count=1\ncommon lineHeight=abc",
                      "line 2 \"common lineHeight=abc\": \"lineHeight\" is not a whole number: \"abc\""},
        BadDescriptor{"common lineHeight=10 base=8 scaleW=64 scaleH=64 packed=0 alphaChnl=0 redChnl=0 greenChnl=0",
                      "\"blueChnl\" is not a whole number"},
        BadDescriptor{"\n\nchar id=49 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1.5 page=0 chnl=0",
                      "line 3"},
        BadDescriptor{"char id=49 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0 chnl=0\n"
                      "char id=49 x=2 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0 chnl=0",
                      "line 2 \"char id=49 x=2"},
        BadDescriptor{"page id=0 file=a.png\npage id=0 file=b.png", "page 0 is given twice"},
        BadDescriptor{"char id=1114112 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0 chnl=0",
                      "not a Unicode character code"},
        BadDescriptor{"kerning first=-1 second=50 amount=1", "line 1"},
        BadDescriptor{"info face=x size=1 bold=0 italic=0 charset= unicode=0 stretchH=0 smooth=0 aa=0 padding=1,2,3 "
                      "spacing=0,0 outline=0",
                      "\"padding\" needs 4"},
        BadDescriptor{"common lineHeight=99999999999 base=1", "lineHeight"}));

struct SplitCase {
    const char* line;
    std::vector<std::string> parts;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.line; }
};

class DescriptorSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DescriptorSplitTest, CutsAtSpacesOutsideQuotes) {
    std::vector<std::string> parts;
    // Split returns views into the line it was given, so the line must outlive them. The parts are
    // copied into strings here for the comparison.
    for (std::string_view p : DescriptorRecord::Split(GetParam().line)) parts.emplace_back(p);
    EXPECT_EQ(parts, GetParam().parts);
}

// Without quotes a run of spaces counts as one cut, and an empty line gives no parts at all. A
// quote that is never closed takes in everything up to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorSplitTest,
    ::testing::Values(SplitCase{"char  id=1   x=2", {"char", "id=1", "x=2"}},
                      SplitCase{"info face=\"My Font\" size=3", {"info", "face=\"My Font\"", "size=3"}},
                      // With quotes, runs of spaces keep their empty parts.
                      SplitCase{"info  face=\"A\"", {"info", "", "face=\"A\""}},
                      SplitCase{"page file=\"a b c\"", {"page", "file=\"a b c\""}},
                      SplitCase{"page file=\"open ended", {"page", "file=\"open ended"}}, SplitCase{"", {}}));

TEST(DescriptorRecordTest, ReadsValues) {
    DescriptorRecord r("info face=\"My Font\" size= 12 neg=-3 plus=+4 empty=");
    EXPECT_EQ(r.tag(), "info");
    // The key is found in any case, and the quotes around the value are removed.
    EXPECT_EQ(r.GetNamedString("FACE"), "My Font");
    // A missing key reads as an empty string, while GetNamedInt throws for a missing key as well
    // as for an empty value.
    EXPECT_EQ(r.GetNamedString("missing"), "");
    EXPECT_EQ(r.GetNamedInt("neg"), -3);
    EXPECT_EQ(r.GetNamedInt("plus"), 4);
    // A lone quote is not stripped.
    EXPECT_EQ(DescriptorRecord("page file=\"").GetNamedString("file"), "\"");
    EXPECT_THROW(r.GetNamedInt("empty"), BitmapFontError);
    EXPECT_THROW(r.GetNamedInt("missing"), BitmapFontError);
    // Spaces around the number are allowed, spaces inside it are not, and at most one sign may
    // precede the digits.
    EXPECT_EQ(DescriptorRecord::ParseInt("  42 ", "n"), 42);
    EXPECT_THROW(DescriptorRecord::ParseInt("+-4", "n"), BitmapFontError);
    EXPECT_THROW(DescriptorRecord::ParseInt("4 2", "n"), BitmapFontError);
}

TEST(BitmapFontTest, MeasuresLinesWithKerningAndWidthLimit) {
    auto font = BitmapFontLoader::LoadFontFromText(kDescriptor, 0, 1);
    // "12": 16 + (17 - 2); the tallest glyph reaches 8 + 22 = 30 < lineHeight 38.
    EXPECT_EQ(font->MeasureFont("12"), (engine::Vec2{31, 38}));
    // Two lines: the first counts the line height, the last what it holds; a missing glyph takes no room.
    EXPECT_EQ(font->MeasureFont("1\r\n2x"), (engine::Vec2{17, 76}));
    // A limit of 20 closes the line before "2".
    EXPECT_EQ(font->MeasureFont("12", 20), (engine::Vec2{16, 76}));
    // The index operator throws for a character the font lacks, and Find returns null, so code
    // that can't be sure of a character should use Find.
    EXPECT_THROW((*font)[U'x'], std::out_of_range);
    EXPECT_EQ(font->Find(U'x'), nullptr);
}

TEST(BitmapFontLoaderTest, FileLoadersCheckTheirInput) {
    // An empty path is a caller's mistake and raises std::invalid_argument; a path that leads to
    // no file raises the font error with the path in its message.
    EXPECT_THROW(BitmapFontLoader::LoadFontFromFile(""), std::invalid_argument);
    try {
        BitmapFontLoader::LoadFontFromFile("/nonexistent/numbers.fnt");
        FAIL();
    } catch (const BitmapFontError& e) { EXPECT_STREQ(e.what(), "Cannot find file '/nonexistent/numbers.fnt'"); }
}

}  // namespace
