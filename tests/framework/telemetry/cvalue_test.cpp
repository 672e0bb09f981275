// CValue: typed reads and their errors, lookups, structural equality, and round trips through JSON text.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "framework/ref_count.h"
#include "framework/telemetry/cvalue.h"
#include "framework/telemetry/cvalue_json.h"

using VoTech::CValue;
using VoTech::CValueDictionary;
using VoTech::CValueJson;
using VoTech::CValueList;
using VoTech::CValueType;

namespace {

// Returns the text of the InvalidOperationError that the read throws. A read that throws nothing
// gives "(no error)", so the comparison fails and shows why. An exception of another type is not
// caught here and fails the test by itself.
std::string CastMessage(const std::function<void()>& read) {
    try {
        read();
    } catch (const VoTech::InvalidOperationError& e) { return e.what(); }
    return "(no error)";
}

// Builds a new tree on each call, so two results share no container and can only be equal by
// content. It mixes the cases that are easily lost in a round trip: a whole float, a null inside a
// list, and an integer too large for 32 bits.
CValue Sample() {
    return CValueDictionary{{"id", 1},
                            {"name", "stack"},
                            {"ratio", 2.0},
                            {"flags", CValueList{true, false, CValue::Null}},
                            {"nested", CValueDictionary{{"big", std::int64_t{1} << 40}, {"neg", -0.5}}}};
}

}  // namespace

TEST(CValueTest, NullStringsAndContainersAreNull) {
    const char* none = nullptr;
    CValue fromNull(none);
    EXPECT_TRUE(fromNull.IsNull());
    EXPECT_TRUE(fromNull.IsEmpty());
    // Null reads as no string at all, which keeps it apart from the empty string below, although
    // both count as empty.
    EXPECT_FALSE(fromNull.String().has_value());
    EXPECT_TRUE(CValue(VoTech::CValueDictionaryPtr{}).IsNull());
    EXPECT_TRUE(CValue(VoTech::CValueListPtr{}).IsNull());
    EXPECT_EQ(CValue("").Type(), CValueType::String);
}

TEST(CValueTest, EmptinessByType) {
    EXPECT_TRUE(CValue(false).IsEmpty());
    EXPECT_FALSE(CValue(true).IsEmpty());
    EXPECT_TRUE(CValue(0).IsEmpty());
    // Negative zero counts as empty because it compares equal to zero as a number, even though the
    // equality of CValue tells the two apart.
    EXPECT_TRUE(CValue(-0.0).IsEmpty());
    EXPECT_FALSE(CValue(0.25).IsEmpty());
    EXPECT_TRUE(CValue("").IsEmpty());
    EXPECT_TRUE(CValue(CValueList{}).IsEmpty());
    EXPECT_FALSE(CValue(CValueList{1}).IsEmpty());
    EXPECT_TRUE(CValue(CValueDictionary{}).IsEmpty());
}

TEST(CValueTest, TypedReadsConvertOrUseTheDefault) {
    EXPECT_EQ(CValue::Null.Int(5), 5);
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(CValue(-2.7).Int(), -2);
    EXPECT_EQ(CValue(2.7).Long(), 2);
    EXPECT_EQ(CValue(std::int64_t{0x1'0000'0007}).Int(), 7);  // the low 32 bits
    // Floats out of range stop at the nearest limit, where a plain C++ cast would be undefined.
    EXPECT_EQ(CValue(1e30).Long(), std::numeric_limits<std::int64_t>::max());
    // A float read as Int must be limited to the 32-bit range itself. Limiting it to 64 bits and
    // then keeping the low 32 bits, as for integers, would give 0 here.
    EXPECT_EQ(CValue(-1e30).Int(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CValue(std::nan("")).Long(), 0);
    EXPECT_DOUBLE_EQ(CValue(3).Double(), 3.0);
    EXPECT_FLOAT_EQ(CValue(0.1).Float(), 0.1f);
    EXPECT_TRUE(CValue(2).Bool());
    EXPECT_FALSE(CValue(0.0).Bool());
    EXPECT_TRUE(CValue::Null.Bool(true));
    EXPECT_EQ(CValue(true).String(), "true");
    EXPECT_EQ(CValue(std::int64_t{-42}).String(), "-42");
    EXPECT_EQ(CValue(2.5).String(), "2.5");
    EXPECT_EQ(CValue("text").String(), "text");
    // ToString writes a container as JSON, while String raises an error for one.
    EXPECT_EQ(CValue(CValueList{1, 2.0}).ToString(), "[1,2.0]");
}

TEST(CValueTest, WrongTypesRaiseTheirMessages) {
    // The message names the type held and the type wanted. Float reports "double" and Int reports
    // "long", so the narrow reads use the wording of the wide ones.
    EXPECT_EQ(CastMessage([] { CValue("x").Float(); }), "Unable to cast String to double");
    EXPECT_EQ(CastMessage([] { CValue(true).Double(); }), "Unable to cast Boolean to double");
    EXPECT_EQ(CastMessage([] { CValue("x").Int(); }), "Unable to cast String to long");
    EXPECT_EQ(CastMessage([] { CValue(CValueList{}).Bool(); }), "Unable to cast List to bool");
    EXPECT_EQ(CastMessage([] { CValue(CValueDictionary{}).String(); }), "Unable to cast Dictionary to string");
    EXPECT_EQ(CastMessage([] { CValue(1).At("key"); }), "Unable to cast Integer to dictionary");
    EXPECT_EQ(CastMessage([] { CValue(CValueDictionary{}).At(0); }), "Unable to cast Dictionary to list");
    EXPECT_EQ(CastMessage([] { CValue(CValueList{}).Dictionary(); }), "Unable to cast List to dictionary");
    EXPECT_EQ(CastMessage([] { CValue(1.5).List(); }), "Unable to cast FloatingPoint to list");
}

TEST(CValueTest, LookupsThatFindNothingGiveNull) {
    CValue list = CValueList{"a", "b"};
    EXPECT_TRUE(list.At(3).IsNull());
    EXPECT_TRUE(list.At(-1).IsNull());
    EXPECT_EQ(list.At(1), CValue("b"));
    EXPECT_EQ(list.Count(), 2u);
    CValue sample = Sample();
    EXPECT_TRUE(sample.At("missing").IsNull());
    EXPECT_EQ(sample.At("nested").At("big").Long(), std::int64_t{1} << 40);
    // A lookup in null gives null again, so a chain of lookups needs no check at each step. A
    // lookup in a value of another type, such as an integer, raises an error instead.
    EXPECT_TRUE(CValue::Null.At("any").At(4).IsNull());
    EXPECT_EQ(CValue(7).Count(), 0u);

    CValue found;
    EXPECT_FALSE(VoTech::CValueExtensions::TryAt(nullptr, "id", found));
    EXPECT_TRUE(VoTech::CValueExtensions::TryAt(sample.Dictionary().get(), "id", found));
    EXPECT_EQ(found, CValue(1));
    // The cast gives the null pointer a type, so that the list lookup is the one called.
    EXPECT_TRUE(VoTech::CValueExtensions::At(static_cast<const CValueList*>(nullptr), 0).IsNull());
}

TEST(CValueTest, CopiesShareTheirContainers) {
    CValue a = CValueDictionary{{"x", 1}};
    CValue b = a;
    // The change is made through one copy and seen through the other: a deep copy would leave b
    // with one entry.
    a.Dictionary()->Set("y", 2);
    EXPECT_EQ(b.Count(), 2u);
}

TEST(CValueTest, EqualityIsStructural) {
    EXPECT_EQ(Sample(), Sample());
    // Equal values must have equal hashes, or the unordered set below could miss a tree built
    // separately.
    EXPECT_EQ(Sample().Hash(), Sample().Hash());
    // Dictionaries compare by keys, whatever their order.
    EXPECT_EQ(CValue(CValueDictionary{{"a", 1}, {"b", 2}}), CValue(CValueDictionary{{"b", 2}, {"a", 1}}));
    // Both directions are tried, since a check that only looks up the left side's keys in the
    // right side would accept this pair.
    EXPECT_NE(CValue(CValueDictionary{{"a", 1}}), CValue(CValueDictionary{{"a", 1}, {"b", 2}}));
    EXPECT_NE(CValue(CValueDictionary{{"a", 1}, {"b", 2}}), CValue(CValueDictionary{{"a", 1}}));
    EXPECT_NE(CValue(CValueDictionary{{"a", 1}}), CValue(CValueDictionary{{"a", 1.0}}));
    // Lists compare in order, whichever side is shorter.
    CValue one = CValueList{"x"}, two = CValueList{"x", "y"};
    EXPECT_NE(one, two);
    EXPECT_NE(two, one);
    EXPECT_NE(CValue(CValueList{1, 2}), CValue(CValueList{2, 1}));
    // Numbers compare by their bits and type.
    EXPECT_NE(CValue(0.0), CValue(-0.0));
    EXPECT_NE(CValue(1), CValue(1.0));
    EXPECT_NE(CValue(true), CValue(1));
    EXPECT_EQ(CValue::Null, CValue());

    std::unordered_set<CValue, CValue::Hasher> set{Sample(), CValue("a"), CValue(1)};
    EXPECT_TRUE(set.contains(Sample()));
    EXPECT_FALSE(set.contains(CValue(1.0)));
}

TEST(CValueTest, WholeFloatsKeepTheirPointThroughJson) {
    CValue value = CValueDictionary{{"a", 1}, {"b", 2.0}};
    // Written as plain 2, the float would come back as an integer and no longer equal the
    // original.
    std::string text = CValueJson::ToJson(value);
    EXPECT_EQ(text, R"({"a":1,"b":2.0})");
    CValue back = CValueJson::FromJson(text);
    EXPECT_EQ(back, value);
    EXPECT_EQ(back.At("b").Type(), CValueType::FloatingPoint);
    EXPECT_EQ(back.At("a").Type(), CValueType::Integer);
}

TEST(CValueTest, TreesRoundTripCompactAndPretty) {
    CValue value = Sample();
    EXPECT_EQ(CValueJson::FromJson(CValueJson::ToJson(value)), value);
    std::string pretty = CValueJson::ToJson(value, true);
    // Makes sure the pretty form really has line breaks, so the next check reads a different text
    // from the compact one.
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(CValueJson::FromJson(pretty), value);
    // Members keep their order.
    EXPECT_EQ(CValueJson::ToJson(value).substr(0, 20), R"({"id":1,"name":"stac)");
    // Strings needing escapes, large integers, and the integers beyond 64 bits (read as floats).
    CValue odd = CValueList{"line\n\"quoted\"\ttab", std::numeric_limits<std::int64_t>::min(), 0.1};
    // The float 0.1 must be written with enough digits to restore the same bits, because equality
    // compares bits.
    EXPECT_EQ(CValueJson::FromJson(CValueJson::ToJson(odd)), odd);
    EXPECT_EQ(CValueJson::FromJson("18446744073709551615").Type(), CValueType::FloatingPoint);
    EXPECT_EQ(CValueJson::FromJson("9223372036854775807").Long(), std::numeric_limits<std::int64_t>::max());
}

TEST(CValueTest, ReadingNothingAndMalformedText) {
    EXPECT_TRUE(CValueJson::FromJson("").IsNull());
    EXPECT_TRUE(CValueJson::FromJson("  \n").IsNull());
    EXPECT_TRUE(CValueJson::FromJson("null").IsNull());
    // When a key is repeated the last value wins, and the dictionary holds one entry.
    EXPECT_EQ(CValueJson::FromJson(R"({"k":1,"k":2})"), CValue(CValueDictionary{{"k", 2}}));
    EXPECT_THROW(CValueJson::FromJson("{\"a\":"), VoTech::CValueJsonError);
    EXPECT_THROW(CValueJson::FromJson("[1,]"), VoTech::CValueJsonError);
    // The brackets are balanced, so only the depth of 1000 can be the reason for the error.
    EXPECT_THROW(CValueJson::FromJson(std::string(1000, '[') + std::string(1000, ']')), VoTech::CValueJsonError);
}

TEST(CValueTest, MomentsAreWrittenInTheRoundTripFormAndReadBack) {
    using namespace std::chrono;
    const sys_time<system_clock::duration> moment = sys_days{year{2026} / 12 / 26} + hours{23} + minutes{19} +
                                                    seconds{26} +
                                                    duration_cast<system_clock::duration>(microseconds{123456});
    CValue value(time_point_cast<system_clock::duration>(moment));
    // The fraction has seven digits, so 123456 microseconds become .1234560.
    EXPECT_EQ(value.String(), "2026-12-26T23:19:26.1234560Z");
    EXPECT_EQ(value.DateTimeUtc(), moment);
    // A text without a zone is universal time; an offset is taken into account.
    EXPECT_EQ(CValue("2026-12-26T23:19:26").DateTimeUtc(),
              sys_days{year{2026} / 12 / 26} + hours{23} + minutes{19} + seconds{26});
    // 01:19:26 on the 27th, two hours ahead of universal time, is 23:19:26 on the 26th.
    EXPECT_EQ(CValue("2026-12-27T01:19:26+02:00").DateTime(), CValue("2026-12-26T23:19:26Z").DateTime());
    const system_clock::time_point fallback = sys_days{year{2000} / 1 / 1};
    // Text that is not a date gives the fallback, unlike the numeric reads, which raise an error
    // for text.
    EXPECT_EQ(CValue("not a date").DateTimeUtc(fallback), fallback);
    // Well formed, but there is no such day: it is refused and not carried over into March.
    EXPECT_EQ(CValue("2026-02-30").DateTimeUtc(fallback), fallback);
    EXPECT_EQ(CValue::Null.DateTimeUtc(fallback), fallback);
}
