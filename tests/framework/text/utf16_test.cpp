// UTF-16 code-unit counting over UTF-8 text: lengths, positions and substrings measured in UTF-16 code
// units, a code point beyond U+FFFF counting two.
#include <gtest/gtest.h>

#include <string>

#include "framework/unicode.h"

namespace {

using VoTech::Unicode;

TEST(Utf16Test, LengthsCountCodeUnitsNotBytes) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"абв", 3},               // two bytes each
        {"日本", 2},              // three bytes each
        {"\xF0\x9F\x98\x80", 2},  // U+1F600: four bytes, a surrogate pair
        {"a\xFF"
         "b",
         3},          // a malformed byte is one replacement character
        {"\xD0", 1},  // a truncated sequence too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Unicode::Utf16Length(c.text), c.units);
        EXPECT_EQ(Unicode::ToUtf16(c.text).size(), c.units);
    }
}

TEST(Utf16Test, ConversionsRoundTripAndLoneSurrogatesBecomeReplacements) {
    const std::string text = "Привет, 世界 \xF0\x9F\x98\x80!";
    EXPECT_EQ(Unicode::FromUtf16(Unicode::ToUtf16(text)), text);
    const std::u16string lone = {u'a', static_cast<char16_t>(0xD83D), u'b', static_cast<char16_t>(0xDE00)};
    EXPECT_EQ(Unicode::FromUtf16(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(Utf16Test, SubstringsAreTakenByCodeUnits) {
    struct Case {
        const char* text;
        std::size_t start;
        std::size_t length;
        const char* expected;
    };
    const Case cases[] = {
        {"привет", 2, 3, "иве"},
        {"привет", 4, 100, "ет"},
        {"привет", 10, 2, ""},
        {"a\xF0\x9F\x98\x80"
         "b",
         1, 2, "\xF0\x9F\x98\x80"},
        // A cut between the halves of a pair moves past the whole character.
        {"a\xF0\x9F\x98\x80"
         "b",
         0, 2, "a\xF0\x9F\x98\x80"},
        {"a\xF0\x9F\x98\x80"
         "b",
         2, 1, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + "+" + std::to_string(c.length));
        EXPECT_EQ(Unicode::Utf16Substring(c.text, c.start, c.length), c.expected);
    }
    EXPECT_EQ(Unicode::Utf16Substring("привет", 3), "вет");
    EXPECT_EQ(Unicode::ByteOffsetOfUtf16("привет", 3), 6u);
}

}  // namespace
