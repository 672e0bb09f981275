// Sound alias files: keys, values, prefixes, comments and line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/sound_alias_file.h"

namespace {

using VoTech::SoundAliasEntry;
using VoTech::SoundAliasFile;

// Feeds short alias texts to SoundAliasFile::Parse and compares the complete result with the
// expected entries. Each row is parsed on its own, so a prefix set in one cannot reach the next.
// The comparison covers the whole vector, so order, repeated keys and stray extra entries all
// count.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<SoundAliasEntry> expected;
};

TEST(SoundAliasFileTest, LinesBecomeAliasesInTheOrderWritten) {
    // A prefix joins only the keys below it: after "@prefix = ui_", click becomes ui_click, while
    // an earlier a stays a. Comments are cut before the empty-value check, so "b = // nothing"
    // yields no entry.
    const std::vector<ParseCase> cases = {
        {"key and value", "click = ui/click", {{"click", "ui/click"}}},
        {"the prefix applies to the lines after it",
         "a = x\n@prefix = ui_\nclick = ui/click\ntap=ui/tap\n",
         {{"a", "x"}, {"ui_click", "ui/click"}, {"ui_tap", "ui/tap"}}},
        {"an empty prefix clears it", "@prefix = ui_\na = x\n@prefix =\nb = y", {{"ui_a", "x"}, {"b", "y"}}},
        {"the prefix key is case-sensitive", "@Prefix = ui_\na = x", {{"@Prefix", "ui_"}, {"a", "x"}}},
        {"a comment after the value", "a = b // the one we use", {{"a", "b"}}},
        {"a line that is all comment", "// a = b\n  // c = d\ne = f", {{"e", "f"}}},
        {"single slashes stay", "hit = battle/hit/1\nend = a/", {{"hit", "battle/hit/1"}, {"end", "a/"}}},
        {"a slash at the end of a commented line", "a = b/ //c/", {{"a", "b/"}}},
        {"the first equals sign splits", "a = b=c = d", {{"a", "b=c = d"}}},
        {"keys and values are trimmed", "  \t spaced key \t =   a path  ", {{"spaced key", "a path"}}},
        {"CRLF line ends", "a = x\r\n@prefix = p_\r\nb = y\r\n", {{"a", "x"}, {"p_b", "y"}}},
        {"a lone CR is trimmed at the end of the text", "a = x\r", {{"a", "x"}}},
        {"other white space",
         "\xC2\xA0"
         "a = x\xC2\xA0",
         {{"a", "x"}}},
        {"lines without an equals sign, an empty key or an empty value are ignored",
         "junk\n = x\na =\nb = // nothing\n\n\r\nc = z",
         {{"c", "z"}}},
        {"a later line keeps both entries (the table keeps the last)", "a = x\na = y", {{"a", "x"}, {"a", "y"}}},
        {"empty text", "", {}},
    };
    for (const ParseCase& c : cases) {
        // Names the row in a failure message; since EXPECT_EQ does not stop the test, the
        // remaining rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoundAliasFile::Parse(c.text), c.expected);
    }
}

}  // namespace
