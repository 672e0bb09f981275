// VoText: word wrap of plain and rich text in English and Russian, the locale's width and break
// characters, trimming and Russian word forms.
#include <gtest/gtest.h>

#include <string>

#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "framework/unicode.h"
#include "tests/framework/localization/localization_fixture.h"

namespace {

using VoTech::VoText;

// The same text with every Latin letter replaced by a Cyrillic one: two bytes instead of one, the same
// number of characters, so it must wrap at the same places.
std::string Cyrillic(std::string_view latin) {
    static const char* const letters[26] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "й", "к", "л", "м",
                                            "н", "о", "п", "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ"};
    std::string out;
    for (char c : latin) {
        if (c >= 'a' && c <= 'z') out += letters[c - 'a'];
        else out.push_back(c);
    }
    return out;
}

struct WrapCase {
    const char* text;
    int width;
    const char* breaks;
    const char* expected;
};

const WrapCase kPlainCases[] = {
    // Shorter than the width: the very same text, blanks and line feeds included.
    {"  ab\ncd  x", 20, "", "  ab\ncd  x"},
    {"abc def ghi jkl", 0, "", "abc def ghi jkl"},
    {"abc def ghi jkl", -3, "", "abc def ghi jkl"},
    // Two words of three fit in 10 (7 characters); three would need 11.
    {"abc def ghi jkl", 10, "", "abc def\nghi jkl"},
    {"abc def ghi jkl", 11, "", "abc def ghi\njkl"},
    // A text of exactly the width is processed: its edges lose their blanks.
    {" abcdefgh ", 10, "", "abcdefgh"},
    // A long word stands alone, unbroken, with no separator before it when it comes first.
    {"abcdefghijklmno xy", 10, "", "abcdefghijklmno\nxy"},
    {"xy abcdefghijklmno", 10, "", "xy\nabcdefghijklmno"},
    // Blanks between words on one line are kept as written; at breaks and at the ends they are dropped.
    {"ab  cd efghij", 6, "", "ab  cd\nefghij"},
    {"   abc def   ", 5, "", "abc\ndef"},
    // Line feeds stay; the blanks after one are indentation when the next word fits.
    {"abc\n  def", 5, "", "abc\n  def"},
    // A word that does not fit right after a line feed gets a separator too: an empty line.
    {"abc\n   defgh", 5, "", "abc\n\ndefgh"},
    {"abc\r\ndef ghi", 7, "", "abc\ndef ghi"},
    {"a\n\nb cdefgh", 5, "", "a\n\nb\ncdefgh"},
    // Break characters end a word right after themselves.
    {"abcdefghijk", 4, "abcdefghijk", "abcd\nefgh\nijk"},
    {"well-known words", 6, "-", "well-\nknown\nwords"},
    {"well-known", 6, "", "well-known"},
};

TEST(VoTextTest, PlainWrapTable) {
    for (const WrapCase& c : kPlainCases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.width));
        EXPECT_EQ(VoText::WrapAt(c.text, c.width, c.breaks, false), c.expected);
    }
}

TEST(VoTextTest, CyrillicWrapsAtTheSameWidthsAsLatin) {
    for (const WrapCase& c : kPlainCases) {
        SCOPED_TRACE(Cyrillic(c.text) + " @" + std::to_string(c.width));
        EXPECT_EQ(VoText::WrapAt(Cyrillic(c.text), c.width, Cyrillic(c.breaks), false), Cyrillic(c.expected));
    }
    EXPECT_EQ(VoText::WrapAt("Ваша армия готова к бою", 11, "", false), "Ваша армия\nготова к\nбою");
}

TEST(VoTextTest, CharactersOutsideTheBasicPlaneCountTwice) {
    const std::string smile = "\xF0\x9F\x98\x80";
    // Four bytes but two code units: fits in 6 with "ab ".
    EXPECT_EQ(VoText::WrapAt("ab " + smile + " cd", 6, "", false), "ab " + smile + "\ncd");
    // Two characters but four code units: does not.
    EXPECT_EQ(VoText::WrapAt("ab " + smile + smile + " cd", 6, "", false), "ab\n" + smile + smile + "\ncd");
    // Listed as a break character, the pair stays whole and the break comes after it.
    EXPECT_EQ(VoText::WrapAt(smile + smile + smile, 2, smile, false), smile + "\n" + smile + "\n" + smile);
}

TEST(VoTextTest, RichWrapTable) {
    const WrapCase cases[] = {
        // Seven visible characters in a width of 7: one line.
        {"<color=red>abc</color> def", 7, "", "<color=red>abc</color> def"},
        {"<color=red>abc</color> defg", 7, "", "<color=red>abc</color>\ndefg"},
        // Blanks inside a tag neither end the word nor count.
        {"<color = red>ab</color> cd", 5, "", "<color = red>ab</color> cd"},
        // After a line feed of the text, the earlier line's tags no longer count.
        {"<b>abc</b>\nabcdefgh", 7, "", "<b>abc</b>\n\nabcdefgh"},
        {"<b>abc</b>\nabcdefg", 7, "", "<b>abc</b>\nabcdefg"},
        // Two tagged words share a line; after an inserted break the earlier tags no longer count.
        {"<b>ab</b> <b>cd</b> efghij", 6, "", "<b>ab</b> <b>cd</b>\nefghij"},
        {"<b>ab</b> cdefgh ijk", 6, "", "<b>ab</b>\ncdefgh\nijk"},
        // A tag that is never closed runs to the end of the text.
        {"ab <color=red cd ef", 4, "", "ab <color=red cd ef"},
        // ">" outside a tag is an ordinary character; break characters inside a tag do not break.
        {"a>b c>d", 3, "", "a>b\nc>d"},
        {"<a-b>xy-zw", 3, "-", "<a-b>xy-\nzw"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.width));
        EXPECT_EQ(VoText::WrapAt(c.text, c.width, c.breaks, true), c.expected);
        EXPECT_EQ(VoText::WrapAt(Cyrillic(c.text), c.width, c.breaks, true), Cyrillic(c.expected));
    }
    // The plain wrap counts the tags.
    EXPECT_EQ(VoText::WrapAt("<color=red>abc</color> def", 7, "", false), "<color=red>abc</color>\ndef");
}

TEST(VoTextTest, TrimIndexNarrowsARangeToItsNonBlankPart) {
    struct Case {
        const char* text;
        int start;
        int length;
        int trimmedStart;
        int trimmedLength;
    };
    const Case cases[] = {
        {"  ab  ", 0, 6, 2, 2},
        {"      ", 1, 4, 1, 0},  // blanks only: the start stays
        {"  ab  ", 1, 2, 2, 1},
        {"x  аб  y", 1, 6, 3, 2},  // code units, not bytes
        {"\t\u00A0ab\u3000", 0, 5, 2, 2},
        {"ab", 5, 3, 2, 0},  // outside the text: clamped
        {"ab", 0, 10, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int start = c.start;
        int length = c.length;
        VoText::TrimIndex(c.text, start, length);
        EXPECT_EQ(start, c.trimmedStart);
        EXPECT_EQ(length, c.trimmedLength);
    }
    EXPECT_TRUE(VoText::IsNullOrWhiteSpace(" \t\n\u2028"));
    EXPECT_FALSE(VoText::IsNullOrWhiteSpace(" я "));
}

TEST(VoTextTest, RussianWordFormsFollowTheCount) {
    struct Case {
        int count;
        const char* form;
    };
    const Case cases[] = {
        {1, "рубль"},    {2, "рубля"},    {3, "рубля"},  {4, "рубля"},   {5, "рублей"},  {11, "рублей"}, {12, "рублей"},
        {14, "рублей"},  {19, "рублей"},  {21, "рубль"}, {22, "рубля"},  {25, "рублей"}, {101, "рубль"}, {104, "рубля"},
        {111, "рублей"}, {112, "рублей"}, {0, "рублей"}, {10, "рублей"}, {-1, "рублей"}, {-2, "рублей"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(VoText::Decline(c.count, "рубль", "рубля", "рублей"), c.form);
    }
}

class LocaleWrapTest : public localizationtest::LocalizationTest {};

TEST_F(LocaleWrapTest, TheCurrentLocaleScalesTheWidthAndSuppliesBreakCharacters) {
    Configure({{"locales", {Locale("English", "en", 1.5f), Locale("Russian", "ru", 1.0f, "/")}}});
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
    // 6 x 1.5 = 9 characters.
    EXPECT_EQ(VoText::Wrap("abc def ghi jkl", 6), "abc def\nghi jkl");
    EXPECT_EQ(VoText::WrapRich("<b>abc</b> def ghi jkl", 6), "<b>abc</b> def\nghi jkl");
    EXPECT_EQ(VoText::Wrap("abc/def/ghi", 2), "abc/def/ghi");
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::Russian);
    EXPECT_EQ(VoText::Wrap("абв где жзи клм", 6), "абв\nгде\nжзи\nклм");
    EXPECT_EQ(VoText::Wrap("абв/где/жзи", 4), "абв/\nгде/\nжзи");
}

}  // namespace
