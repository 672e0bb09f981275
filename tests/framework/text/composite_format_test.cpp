// Composite formats: items, alignment, escaped braces, the default text of each kind of argument, and
// malformed formats reported instead of thrown.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/text/composite_format.h"

namespace {

using VoTech::CompositeFormat;
using VoTech::FormatArg;

// Feeds tables of formats and arguments through TryFormat and compares the text or the reported
// reason. Well-formed rows must give a result, malformed ones must give none and explain
// themselves in the error string. The last test goes through Format, which has no error string: it
// reports through the engine log and returns the format unchanged.
TEST(CompositeFormatTest, ItemsTakeTheirArgumentsFormatsAndAlignment) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // An item is formatted first and padded afterwards: 7 with D2 becomes 07, and width 4 puts two
    // spaces before it. A negative width pads on the right. Doubled braces are read from the left,
    // so "{{{0}}}" is a literal brace, the item and a literal brace, giving {5}.
    const Case cases[] = {
        {"{0} of {1}", {3, 10}, "3 of 10"},
        {"{1}{0}", {"a", "b"}, "ba"},
        {"{0}{0}", {7}, "77"},
        {"{0:0.0} s", {2.25f}, "2.3 s"},
        {"{0:F2}", {1.0 / 3.0}, "0.33"},
        {"{0:x2}{1:x2}{2:x2}{3:x2}", {255, 128, 0, 16}, "ff800010"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0 , 4 :D2}]", {7}, "[  07]"},
        {"[{0,4}]", {"дом"}, "[ дом]"},  // widths count code units, not bytes
        {"{{{0}}}", {5}, "{5}"},
        {"{{0}}", {5}, "{0}"},
        {"{0}", {true}, "True"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.1f}, "1.1"},
        {"{0}", {1e-5f}, "1E-05"},
        {"{0}", {123456789012345678.0}, "1.23456789012346E+17"},
        {"{0}", {std::int64_t{-9000000000}}, "-9000000000"},
        {"{0}", {std::uint32_t{4000000000u}}, "4000000000"},
        {"{0:0.0}", {"text ignores its format"}, "text ignores its format"},
        {"no items", {}, "no items"},
        {"{0}", {std::string("<color=red>Id</color>")}, "<color=red>Id</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string error;
        auto text = CompositeFormat::TryFormat(c.format, c.args, &error);
        // Stops the whole test at the first row without a result, since the next line dereferences
        // it.
        ASSERT_TRUE(text.has_value()) << error;
        EXPECT_EQ(*text, c.expected);
    }
}

TEST(CompositeFormatTest, MalformedFormatsAreReportedNotThrown) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* reason;
    };
    // Indexes count from zero, so "{1}" with one argument is out of range and is reported as
    // argument 1 of 1. The last two rows are well formed, but their number format does not fit the
    // value.
    const Case cases[] = {
        {"{", {1}, "without an index"},
        {"}", {1}, "without its \"{\""},
        {"a } b", {1}, "without its \"{\""},
        {"{0", {1}, "without its \"}\""},
        {"{0:0.0", {1}, "without its \"}\""},
        {"{a}", {1}, "without an index"},
        {"{1}", {1}, "argument 1 of 1"},
        {"{0}", {}, "argument 0 of 0"},
        {"{0,}", {1}, "bad alignment"},
        {"{0:D}", {1.5}, "does not suit argument 0"},
        {"{0:Q}", {1}, "does not suit argument 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string error;
        EXPECT_FALSE(CompositeFormat::TryFormat(c.format, c.args, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CompositeFormatTest, FormatLogsAFailureAndGivesTheFormatBack) {
    std::vector<std::string> errors;
    // The error is expected, so the console is silenced for the call and switched back on right
    // after it.
    engine::Log::SetConsole(false);
    auto subscription = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    // Item 1 has no argument. The whole format comes back, not a half-filled "Wave 3 of {1}".
    EXPECT_EQ(CompositeFormat::Format("Wave {0} of {1}", {3}), "Wave {0} of {1}");
    engine::Log::SetConsole(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Wave {0} of {1}"), std::string::npos);
    EXPECT_EQ(CompositeFormat::Format("Wave {0} of {1}", {3, 10}), "Wave 3 of 10");
}

}  // namespace
