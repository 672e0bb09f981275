// Extensions, JSON helpers, white space and the hex helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "framework/extensions.h"
#include "framework/json_extensions.h"
#include "framework/pooled_object.h"
#include "framework/unicode.h"
#include "framework/utilities.h"

using engine::Vec2;
using engine::Vec3;
using nlohmann::json;
using VoTech::Extensions;
using VoTech::JsonExtensions;
using VoTech::JsonTypeError;

namespace {

// Checks small helpers one by one, mostly by calling them with literal input and comparing the
// result with a value worked out by hand. This class and the plain one after it exist for the
// Retain and Release test: one carries a reference count, the other has none. The JSON tests also
// look at the whole document after a call, to show what was and wasn't changed. The tests share no
// data of their own, but the last one replaces the engine's random source, so its draws depend on
// the order of its steps.
class Counted : public VoTech::PooledObject<Counted> {
public:
    // The object starts with a count of one, which the caller has to give back with Release.
    static Counted* Acquire() { return AcquireInternal(); }
};

class Plain {
public:
    // Makes the class polymorphic, which a dynamic_cast from a Plain pointer needs.
    virtual ~Plain() = default;
};

TEST(ExtensionsTest, RetainAndReleaseAreNullSafeAndOnlyCountCountedObjects) {
    Counted* c = Counted::Acquire();
    EXPECT_EQ(Extensions::Retain(c), c);
    EXPECT_EQ(c->refCount(), 2);
    // The same object seen through its interface: retaining it here raises the same count, from 2
    // to 3.
    VoTech::IRefCountObject* asInterface = c;
    EXPECT_EQ(Extensions::Retain(asInterface), asInterface);
    EXPECT_EQ(c->refCount(), 3);
    Extensions::Release(asInterface);
    Extensions::Release(c);
    EXPECT_EQ(c->refCount(), 1);
    // The type is spelled out because it can't be deduced from nullptr.
    EXPECT_EQ(Extensions::Retain<Counted>(nullptr), nullptr);
    Extensions::Release<Counted>(nullptr);
    Plain plain;
    EXPECT_EQ(Extensions::Retain(&plain), &plain);
    // `plain` lives on the stack, so Release has to leave it alone.
    Extensions::Release(&plain);
    // Gives back the reference that came with Acquire, the last one left.
    c->Release();
}

TEST(ExtensionsTest, TextFallBacksAndStringSearch) {
    EXPECT_EQ(Extensions::IfEmpty("", "b"), "b");
    EXPECT_EQ(Extensions::IfEmpty(" ", "b"), " ");
    struct Case {
        const char* text;
        bool blank;
    };
    // The no-break space, the ideographic space and the paragraph separator count as blank. The
    // zero-width space doesn't, nor does the last case, a three-byte UTF-8 sequence cut off after
    // two bytes.
    for (const Case& c : {Case{"", true}, Case{" \t\r\n", true}, Case{"\u00A0\u3000\u2029", true}, Case{" x ", false},
                          Case{"\u200B", false}, Case{"\xE3\x80", false}}) {
        EXPECT_EQ(VoTech::Unicode::IsNullOrWhiteSpace(c.text), c.blank) << c.text;
        // Text that isn't blank comes back untrimmed: " x " keeps its spaces.
        EXPECT_EQ(Extensions::IfWhiteSpace(c.text, "b"), c.blank ? "b" : c.text);
    }
    std::vector<std::string> list{"Alpha", "beta", "alpha"};
    EXPECT_EQ(Extensions::IndexOfString(list, "alpha", VoTech::StringComparison::Ordinal), 2);
    // Both "Alpha" and "alpha" match when case is ignored; the lower index wins.
    EXPECT_EQ(Extensions::IndexOfString(list, "ALPHA", VoTech::StringComparison::OrdinalIgnoreCase), 0);
    EXPECT_EQ(Extensions::IndexOfString(list, "gamma", VoTech::StringComparison::OrdinalIgnoreCase), -1);
    EXPECT_EQ(Extensions::IndexOfString({}, "a", VoTech::StringComparison::Ordinal), -1);
}

TEST(ExtensionsTest, PlanarVectorsAndRays) {
    EXPECT_EQ(Extensions::DistanceV2({0, 0, 5}, {3, 4, -9}), 5.0f) << "z is ignored";
    EXPECT_EQ(Extensions::SqrDistanceV2({1, 1, 0}, {2, 3, 0}), 5.0f);
    EXPECT_EQ(Extensions::DotV2({1, 2, 9}, {3, 4, 9}), 11.0f);
    EXPECT_EQ(Extensions::CrossV2({1, 0, 0}, {0, 1, 0}), 1.0f);
    EXPECT_EQ(Extensions::LengthV2({3, 4, 12}), 5.0f);

    Vec3 n;
    // Returns the old length and writes the unit vector to `n`. Only x and y are scaled, 3/5 and
    // 4/5, while z passes through.
    EXPECT_EQ(Extensions::NormalizeV2({3, 4, 7}, n), 5.0f);
    EXPECT_EQ(n, Vec3(0.6f, 0.8f, 7));
    // A zero length is returned as it is and x and y stay zero, so no division by zero reaches the
    // result.
    EXPECT_EQ(Extensions::NormalizeV2({0, 0, 7}, n), 0.0f);
    EXPECT_EQ(n, Vec3(0, 0, 7));
    EXPECT_EQ(Extensions::NormalizeV2(Vec3{0, -2, 1}), Vec3(0, -1, 1));
    Vec2 n2;
    EXPECT_EQ(Extensions::Normalize({0, 0}, n2), 0.0f);
    EXPECT_EQ(n2, Vec2(0, 0));

    EXPECT_NEAR(Extensions::RotationRight({0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Extensions::RotationRightV2({-1, 0, 3}), 180.0f, 1e-4f);

    VoTech::Ray2D ray{{1, 1}, {2, 0}};
    // The direction isn't normalised first: 1 + 1.5 * 2 = 4.
    EXPECT_EQ(Extensions::Lerp(ray, 1.5f), Vec2(4, 1));
    // The stretch runs from (3, 1) to (5, 1). Its start becomes the origin, and its direction
    // comes back with length one.
    VoTech::Ray2D sub = Extensions::SubRay(ray, 1, 2);
    EXPECT_EQ(sub.origin, Vec2(3, 1));
    EXPECT_EQ(sub.direction, Vec2(1, 0));
    // Equal ends leave no direction, which gives the zero vector instead of NaN.
    EXPECT_EQ(Extensions::SubRay(ray, 1, 1).direction, Vec2(0, 0));
}

TEST(ExtensionsTest, ClampKeepsEdgesAndColoursBecomeHex) {
    engine::Rect r{0, 0, 10, 5};
    EXPECT_EQ(Extensions::Clamp(r, {12, -3}), Vec2(10, 0));
    // The far edges belong to the rectangle, so a point on its corner stays put.
    EXPECT_EQ(Extensions::Clamp(r, {10, 5}), Vec2(10, 5));
    Vec2 p{-1, 3};
    Extensions::Clamp(r, &p);
    EXPECT_EQ(p, Vec2(0, 3));
    // The far edge, -2, lies below the near edge, 0; the point 5 is beyond it and lands on -2.
    EXPECT_EQ(Extensions::Clamp({0, 0, -2, -2}, {5, 5}), Vec2(-2, -2)) << "a rectangle of negative size";

    EXPECT_EQ(Extensions::ToHex(engine::Color32{255, 128, 0, 16}), "ff800010");
    // The alpha of 2 is limited to 1 and gives ff.
    EXPECT_EQ(Extensions::ToHex(engine::Color{1, 0.5f, 0, 2}), "ff8000ff") << "127.5 rounds to even";
    // Below zero becomes 00. The halves go to the even neighbour, 0.5 to 0 and 1.5 to 2, and NaN
    // becomes 00.
    EXPECT_EQ(Extensions::ToHex(engine::Color{-1, 0.5f / 255.0f, 1.5f / 255.0f, NAN}), "00000200");
}

TEST(JsonExtensionsTest, EnsureCreatesPathsOnceAndAWrongKindIsACatchableError) {
    json doc = json::object();
    json* progress = JsonExtensions::EnsureObject(&doc, "progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(doc, json::parse(R"({"progress": {}})"));
    (*progress)["level"] = 2;
    // The second call finds the member and returns the same address, so the level written through
    // the first pointer survives.
    EXPECT_EQ(JsonExtensions::EnsureObject(&doc, "progress"), progress);
    EXPECT_EQ(doc["progress"]["level"], 2);
    json* list = JsonExtensions::EnsureArray(progress, "met");
    list->push_back("orc");
    EXPECT_EQ(doc, json::parse(R"({"progress": {"level": 2, "met": ["orc"]}})"));

    doc["nothing"] = nullptr;
    EXPECT_TRUE(JsonExtensions::EnsureArray(&doc, "nothing")->is_array()) << "a null member counts as missing";
    // A null pointer and a JSON null as parent both give nullptr; neither is an error.
    EXPECT_EQ(JsonExtensions::EnsureObject<json>(nullptr, "x"), nullptr);
    json null;
    EXPECT_EQ(JsonExtensions::EnsureObject(&null, "x"), nullptr);

    doc["name"] = "text";
    // Copied before the failing calls, so the comparison below shows that no existing value was
    // replaced.
    const json before = doc;
    EXPECT_THROW(JsonExtensions::EnsureObject(&doc, "name"), JsonTypeError);
    EXPECT_THROW(JsonExtensions::EnsureArray(&doc, "progress"), JsonTypeError);
    json array = json::array();
    // Here the parent itself has the wrong kind, not the member.
    EXPECT_THROW(JsonExtensions::EnsureObject(&array, "x"), JsonTypeError);
    EXPECT_EQ(doc, before) << "the tree is left unchanged";

    // Plain json sorts its keys, so it takes the ordered kind to show that a new member goes to
    // the end.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    ordered["z"] = 1;
    JsonExtensions::EnsureObject(&ordered, "a");
    EXPECT_EQ(ordered.dump(), R"({"z":1,"a":{}})");
}

TEST(JsonExtensionsTest, MembershipConversionsAndAppending) {
    json array = json::parse(R"(["a", 5, 5.0, 4294967296, null, {"k": 1}, true])");
    EXPECT_TRUE(JsonExtensions::ContainsValue(&array, "a"));
    EXPECT_FALSE(JsonExtensions::ContainsValue(&array, "A"));
    EXPECT_TRUE(JsonExtensions::ContainsValue(&array, 5));
    // 4294967301 is 2^32 + 5 and would turn into 5 if it were cut to 32 bits, so the comparison
    // must not narrow it.
    const json wide = json::parse("[5.0, 4294967301]");
    EXPECT_FALSE(JsonExtensions::ContainsValue(&wide, 5)) << "doubles and longs";
    EXPECT_FALSE(JsonExtensions::ContainsValue<json>(nullptr, "a"));

    auto texts = JsonExtensions::ToStringArray(&array);
    ASSERT_TRUE(texts.has_value());
    // Strings lose their quotes, 5.0 keeps its fraction, null becomes an empty optional and the
    // object is written without spaces.
    std::vector<std::optional<std::string>> expected{"a", "5", "5.0", "4294967296", std::nullopt, R"({"k":1})", "true"};
    EXPECT_EQ(*texts, expected);
    EXPECT_EQ(JsonExtensions::ToArray(&array)->size(), 7u);
    EXPECT_FALSE(JsonExtensions::ToArray<json>(nullptr).has_value());
    EXPECT_THROW(JsonExtensions::ToObjectArray(&array), JsonTypeError);
    // Unlike a number or a string, a null is accepted among the objects and keeps its place in the
    // result.
    json objects = json::parse(R"([{"a": 1}, null])");
    EXPECT_EQ(JsonExtensions::ToObjectArray(&objects)->size(), 2u);

    nlohmann::ordered_json obj = nlohmann::ordered_json::parse(R"({"a": 1, "b": 2})");
    nlohmann::ordered_json extra = nlohmann::ordered_json::parse(R"({"c": 3, "a": 9})");
    EXPECT_EQ(JsonExtensions::AppendExtra(&obj, &extra), &obj);
    // The value from `extra` wins for "a", which keeps its position; the new "c" is appended.
    EXPECT_EQ(obj.dump(), R"({"a":9,"b":2,"c":3})");
    EXPECT_EQ(JsonExtensions::AppendExtra<nlohmann::ordered_json>(&obj, nullptr), &obj);
}

TEST(UtilitiesTest, DirectionsAreInTheirFixedOrderAndOppositesAreThreeApart) {
    using VoTech::IntVector2;
    using VoTech::Utilities;
    const std::array<IntVector2, 6> expected{IntVector2{1, 0},  IntVector2{1, 1},   IntVector2{0, 1},
                                             IntVector2{-1, 0}, IntVector2{-1, -1}, IntVector2{0, -1}};
    EXPECT_EQ(Utilities::Directions, expected);
    for (int i = 0; i < Utilities::DirectionCount; ++i) {
        // The remainder wraps the index round: for i = 4 it is (4 + 3) % 6 = 1, and (-1, -1) + (1,
        // 1) is zero.
        const auto opposite = Utilities::Directions[static_cast<std::size_t>((i + Utilities::DirectionInvert) % 6)];
        EXPECT_EQ(Utilities::Directions[static_cast<std::size_t>(i)] + opposite, IntVector2::zero) << i;
    }
}

TEST(UtilitiesTest, RandomHexStringsDrawABytePerTwoDigitsAndOneDigitForAnOddLength) {
    auto scripted = std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{0xAB000000u, 0x80000000u});
    // Ownership moves into `scoped` on the next line; this pointer is for reading the draw count,
    // and isn't used again once SetSource below replaces the source.
    auto* raw = scripted.get();
    engine::ScopedRandomSource scoped(std::move(scripted));
    // A draw gives its top byte: 0xAB becomes "ab", and of 0x80 just the first digit is used for
    // the odd third place.
    EXPECT_EQ(VoTech::Utilities::GenerateRandomHexString(3), "ab8");
    EXPECT_EQ(raw->draws(), 2u);
    EXPECT_EQ(VoTech::Utilities::GenerateRandomHexString(0), "");
    EXPECT_EQ(VoTech::Utilities::GenerateRandomHexString(-3), "");
    // Lengths of zero or less leave the source untouched, so the count is still two.
    EXPECT_EQ(raw->draws(), 2u);

    // A fixed seed makes the strings below the same in every run.
    engine::Random::SetSource(std::make_unique<engine::TwisterRandom>(11));
    for (int length : {1, 5, 16}) {
        std::string id = VoTech::Utilities::GenerateRandomHexString(length);
        EXPECT_EQ(id.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
}

}  // namespace
