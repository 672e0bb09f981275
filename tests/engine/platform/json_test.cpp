// The JSON conventions: number kinds, compact writing, floats, key order and a reader that never throws.
#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using engine::JsonNumberKind;
using engine::OrderedJson;

// Fixes how JSON numbers, text and nesting behave when read and written. Whole numbers are Int32
// when they fit and Int64 when they need more room, and numbers with a fraction or exponent are
// Double; writing and reading back must keep that kind. Failure is a return value, with an
// optional error text, and reader and writer share one depth bound. The tests share no state, and
// many of them write a value and read it back to compare.
TEST(JsonTest, NumberKindsAreKeptApart) {
    struct Case {
        const char* text;
        JsonNumberKind kind;
    };
    // The cases sit on the edges: 2147483647 is the last Int32 and 2147483648 the first Int64. The
    // way a number is written counts too, so 1e2 is a Double although its value is whole.
    const Case cases[] = {
        {"0", JsonNumberKind::Int32},
        {"-5", JsonNumberKind::Int32},
        {"2147483647", JsonNumberKind::Int32},
        {"-2147483648", JsonNumberKind::Int32},
        {"2147483648", JsonNumberKind::Int64},
        {"-2147483649", JsonNumberKind::Int64},
        {"3000000000", JsonNumberKind::Int64},
        {"9223372036854775807", JsonNumberKind::Int64},
        {"-9223372036854775808", JsonNumberKind::Int64},
        {"18446744073709551615", JsonNumberKind::Double},  // past the 64-bit range
        {"1.0", JsonNumberKind::Double},
        {"1e2", JsonNumberKind::Double},
        {"-0.0", JsonNumberKind::Double},
        {"\"7\"", JsonNumberKind::NotANumber},
        {"true", JsonNumberKind::NotANumber},
        {"null", JsonNumberKind::NotANumber},
    };
    for (const auto& c : cases) {
        auto value = engine::ReadJson(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(engine::NumberKind(*value), c.kind) << c.text;
    }
    // A token reader sees the same kinds.
    EXPECT_EQ(engine::IntegerKind(std::int64_t{-2147483648}), JsonNumberKind::Int32);
    // An unsigned value is judged by its size: 2147483648 is one past the 32-bit signed maximum,
    // and 9223372036854775808 is one past the 64-bit one, which leaves only Double.
    EXPECT_EQ(engine::IntegerKind(std::uint64_t{2147483648u}), JsonNumberKind::Int64);
    EXPECT_EQ(engine::IntegerKind(std::uint64_t{9223372036854775808u}), JsonNumberKind::Double);

    auto doc = *engine::ReadJson(R"({"small":7,"large":3000000000,"real":7.0})");
    EXPECT_EQ(engine::JsonInt32(doc["small"]), 7);
    // A value that does not fit gives nothing instead of being cut down. Widening is fine, so
    // JsonInt64 accepts the small number, and JsonNumber takes integers and doubles alike.
    EXPECT_EQ(engine::JsonInt32(doc["large"]), std::nullopt);
    EXPECT_EQ(engine::JsonInt64(doc["large"]), 3000000000LL);
    EXPECT_EQ(engine::JsonInt64(doc["small"]), 7);
    EXPECT_EQ(engine::JsonInt64(doc["real"]), std::nullopt);  // a double is not an integer, even when whole
    EXPECT_EQ(engine::JsonNumber(doc["real"]), 7.0);
    EXPECT_EQ(engine::JsonNumber(doc["small"]), 7.0);
}

TEST(JsonTest, WritesCompactlyWithWholeDoublesKeepingTheirFraction) {
    OrderedJson doc = OrderedJson::object();
    doc["int"] = 1;
    // Written as plain 2 this would come back as an Int32, so the ".0" is what keeps its kind.
    doc["double"] = 2.0;
    doc["long"] = std::int64_t{5000000000};
    doc["negativeZero"] = -0.0;
    doc["list"] = OrderedJson::array({1, 2.5, "x", nullptr, true});
    doc["nested"] = {{"a", OrderedJson::object()}};
    const std::string text = engine::WriteJson(doc);
    EXPECT_EQ(
        text,
        R"({"int":1,"double":2.0,"long":5000000000,"negativeZero":-0.0,"list":[1,2.5,"x",null,true],"nested":{"a":{}}})");
    // Read back, each number keeps its kind.
    auto back = engine::ReadJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(engine::NumberKind((*back)["int"]), JsonNumberKind::Int32);
    EXPECT_EQ(engine::NumberKind((*back)["double"]), JsonNumberKind::Double);
    EXPECT_EQ(engine::NumberKind((*back)["long"]), JsonNumberKind::Int64);
    EXPECT_EQ(*back, doc);
}

TEST(JsonTest, FloatsAreWrittenShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.3f widened to double is about 0.3000000119, yet the short "0.3" is expected. 16777216 is 2
    // to the 24th, beyond which floats skip whole numbers, and the smallest float, about 1.4e-45,
    // needs just one digit.
    for (const Case& c :
         {Case{0.3f, "0.3"}, Case{1.0f, "1.0"}, Case{0.1f, "0.1"}, Case{-2.5f, "-2.5"}, Case{16777216.0f, "16777216.0"},
          Case{1e-7f, "1e-07"}, Case{std::numeric_limits<float>::denorm_min(), "1e-45"}}) {
        OrderedJson j = engine::FloatJson(c.value);
        EXPECT_EQ(engine::WriteJson(j), c.text);
        auto back = engine::ReadJson(engine::WriteJson(j));
        ASSERT_TRUE(back);
        float f = static_cast<float>(back->get<double>());
        // Comparing the bytes is stricter than ==, which would treat 0.0 and -0.0 as equal.
        EXPECT_EQ(std::memcmp(&f, &c.value, sizeof f), 0) << c.text;
    }
}

TEST(JsonTest, OrderedTreesKeepTheKeyOrderTheyWereGiven) {
    OrderedJson doc = OrderedJson::object();
    // The keys are not in alphabetical order, so a tree that sorts them would put "availableArmy"
    // first and fail.
    for (const char* key : {"progressId", "playTime", "gold", "availableArmy", "dateSaved"}) doc[key] = 0;
    EXPECT_EQ(engine::WriteJson(doc), R"({"progressId":0,"playTime":0,"gold":0,"availableArmy":0,"dateSaved":0})");
    auto back = engine::ReadJson(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(back);
    EXPECT_EQ(engine::WriteJson(*back), R"({"z":1,"a":2,"m":3})");
}

TEST(JsonTest, ReadingNeverThrows) {
    std::string error;
    for (const char* bad : {"", "   ", "{", "{\"a\":}", "[1,2", "nul", "{} {}", "\"unterminated"}) {
        // Cleared each round, so a message from the previous text cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(engine::ReadJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_FALSE(engine::ReadJsonUnordered(bad)) << bad;
    }
    // The three leading bytes are the UTF-8 byte order mark, which is skipped; the newline at the
    // end is accepted as well.
    auto withBom = engine::ReadJson("\xEF\xBB\xBF{\"a\":1}\n");
    ASSERT_TRUE(withBom);
    EXPECT_EQ((*withBom)["a"], 1);
    // Invalid UTF-8 in a string is replaced when writing instead of failing the write.
    OrderedJson broken = std::string(
        "a\xFF"
        "b");
    // The stray byte FF comes out as EF BF BD, the replacement character U+FFFD. The literals are
    // split because "\xFFb" would take the b as another hex digit.
    EXPECT_EQ(engine::WriteJson(broken),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

}  // namespace

namespace {

// Wraps the inner text in arrays: a depth of 2 gives [[1]].
std::string Nested(std::size_t depth, std::string_view inside = "1") {
    return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

TEST(JsonDepthTest, TextNestedPastTheBoundIsRefusedBeforeItIsRead) {
    std::string error;
    EXPECT_TRUE(engine::ReadJson(Nested(engine::kMaxJsonDepth)));
    // The bound itself is still allowed; one level more is refused.
    EXPECT_FALSE(engine::ReadJson(Nested(engine::kMaxJsonDepth + 1), &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_FALSE(engine::ReadJsonUnordered(Nested(100000)));
    // Unclosed braces are malformed as well as deep, and the reader must return a failure for them
    // too.
    EXPECT_FALSE(engine::ReadJson(std::string(100000, '{')));
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(engine::ReadJson("[\"" + std::string(100000, '[') + "\\\"{\"]"));
}

TEST(JsonDepthTest, AValueNestedPastTheBoundIsNotWritten) {
    OrderedJson deep = OrderedJson::array();
    // The pointer moves to the newest innermost array after each step, so the chain grows without
    // recursion. With the outer array it is 100001 levels deep.
    OrderedJson* at = &deep;
    for (int i = 0; i < 100000; ++i) {
        at->push_back(OrderedJson::array());
        at = &at->back();
    }
    std::string error;
    EXPECT_FALSE(engine::TryWriteJson(deep, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // The plain writers return valid JSON even on refusal, so their result looks like a real null.
    // A caller who must tell the two apart needs TryWriteJson.
    EXPECT_EQ(engine::WriteJson(deep), "null");
    EXPECT_EQ(engine::WriteJsonPretty(deep), "null");
    auto fine = engine::ReadJson(Nested(engine::kMaxJsonDepth));
    ASSERT_TRUE(fine);
    EXPECT_EQ(engine::TryWriteJson(*fine), Nested(engine::kMaxJsonDepth));
}

}  // namespace
