// The shared helpers: colours from hexadecimal text, Bezier curves, the slow-frame wait, random identifiers,
// the dictionary test and the scratch grid.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/random.h"
#include "engine/graphics/text_mesh.h"
#include "model/board/board_utilities.h"
#include "render/text/vo_text_mesh.h"
#include "tests/render/render_fixture.h"

namespace {

using Kestrava::Utilities;
using Kestrava::UtilityMap;
using Kestrava::UtilityTile;

TEST(UtilitiesTest, ColoursFromHexadecimalText) {
    struct Case {
        const char* text;
        engine::Color32 colour;
    };
    // Six or eight digits are read, with or without the leading sign, and alpha is 255 when it is
    // left out. Any other length gives opaque black, the three-digit short form included. A bad
    // digit counts as 0, so "zz10aa" still yields 16 and 170.
    const Case cases[] = {
        {"#ff8000", {255, 128, 0, 255}}, {"FF800080", {255, 128, 0, 128}},
        {"#FFF", {0, 0, 0, 255}},        {"", {0, 0, 0, 255}},
        {"#", {0, 0, 0, 255}},           {"12345", {0, 0, 0, 255}},
        {"zz10aa", {0, 16, 170, 255}},   {"#0a0B0c0D", {10, 11, 12, 13}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::Color32FromHex(c.text), c.colour) << c.text;
    EXPECT_EQ(Utilities::HexValue('7'), 7);
    EXPECT_EQ(Utilities::HexValue('f'), 15);
    EXPECT_EQ(Utilities::HexValue('C'), 12);
    EXPECT_EQ(Utilities::HexValue('g'), 0);
}

TEST(UtilitiesTest, BezierEndsAndALinearDepth) {
    // The control point's depth is extreme so that any influence on the result would show at once.
    const engine::Vec3 p0{0, 0, 10}, p1{50, 100, -900}, p2{100, 0, 30};
    EXPECT_EQ(Utilities::Bezier(0, p0, p1, p2), p0);
    EXPECT_EQ(Utilities::Bezier(1, p0, p1, p2), p2);
    // Halfway the weights are 0.25, 0.5 and 0.25: x is 25 + 25 = 50 and y is 0.5 * 100 = 50. Depth
    // is simply the middle of 10 and 30.
    const engine::Vec3 mid = Utilities::Bezier(0.5f, p0, p1, p2);
    EXPECT_FLOAT_EQ(mid.x, 50);
    EXPECT_FLOAT_EQ(mid.y, 50);
    EXPECT_FLOAT_EQ(mid.z, 20);  // the control point's depth plays no part
    const engine::Vec3 slope = Utilities::BezierDerivative(0.5f, p0, p1, p2);
    EXPECT_EQ(slope, (engine::Vec3{100, 0, 0}));
    // At the start the slope is twice the way to the control point: 2 * (50, 100).
    EXPECT_EQ(Utilities::BezierDerivative(0, p0.xy(), p1.xy(), p2.xy()), (engine::Vec2{100, 200}));
}

TEST(UtilitiesTest, TheSlowFrameWaitEndsAfterFiveFrames) {
    int counter = 0;
    int waits = 0;
    // Each true result adds 1. The counter is passed by reference and kept by the caller, and
    // after five slow frames the wait is over even if frames stay slow.
    for (int frame = 0; frame < 20; ++frame) waits += Utilities::WaitFps(counter, 1.0f);
    EXPECT_EQ(waits, 5);
    EXPECT_EQ(counter, 5);
    int fast = 0;
    // A frame of exactly 0.04 s is not slow and leaves the counter alone; only the longer one
    // below is counted.
    EXPECT_FALSE(Utilities::WaitFps(fast, 0.04f));
    EXPECT_TRUE(Utilities::WaitFps(fast, 0.041f));
    EXPECT_EQ(fast, 1);
}

TEST(UtilitiesTest, RandomHexadecimalIdentifiers) {
    // A seeded source in place of the usual one makes every run of the test produce the same
    // digits.
    engine::ScopedRandomSource scripted(std::make_unique<engine::TwisterRandom>(7));
    for (int length : {0, 1, 5, 16}) {
        const std::string id = Utilities::GenerateRandomHexString(length);
        EXPECT_EQ(static_cast<int>(id.size()), length);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    // A negative length is treated like zero and gives an empty string.
    EXPECT_EQ(Utilities::GenerateRandomHexString(-3), "");
    // The same seed gives the same identifier.
    engine::Random::Seed(11);
    const std::string a = Utilities::GenerateRandomHexString(16);
    engine::Random::Seed(11);
    EXPECT_EQ(Utilities::GenerateRandomHexString(16), a);
}

TEST(UtilitiesTest, TrueNeedsThePresentKeyToBeTrue) {
    const std::map<std::string, bool> flags{{"on", true}, {"off", false}};
    EXPECT_TRUE(Utilities::True(flags, std::string("on")));
    EXPECT_FALSE(Utilities::True(flags, std::string("off")));
    // A missing key and a key set to false give the same answer, so callers need not look the key
    // up first.
    EXPECT_FALSE(Utilities::True(flags, std::string("missing")));
    // The second argument replaces the first only when that is zero.
    EXPECT_EQ(Utilities::IfZero(0, 4), 4);
    EXPECT_EQ(Utilities::IfZero(3, 4), 3);
    EXPECT_FLOAT_EQ(Utilities::IfZero(0.0f, 2.5f), 2.5f);
}

TEST(UtilitiesTest, FlagsAreAddressedModulo32) {
    UtilityTile tile;
    // 33 modulo 32 is bit 1, whose value is 2. Negative numbers wrap as well, so -1 addresses bit
    // 31.
    tile.SetFlag(33, true);
    EXPECT_EQ(tile.flags, 2u);
    EXPECT_TRUE(tile.GetFlag(1));
    tile.SetFlag(31, true);
    EXPECT_TRUE(tile.GetFlag(-1));
    tile.SetFlag(1, false);
    // Clearing bit 1 leaves bit 31 untouched, which alone is 0x80000000.
    EXPECT_EQ(tile.flags, 0x80000000u);
}

TEST(UtilitiesTest, TheScratchGridClearsItsCellsAndQueue) {
    UtilityMap map(5, 3);
    // The last cell of the 5 by 3 grid: x runs from 0 to 4 and y from 0 to 2, and each coordinate
    // just outside is refused with an exception below.
    map.at({4, 2}).value = 9;
    map.at({4, 2}).marked = true;
    map.at({0, 1}).SetFlag(3, true);
    map.queue().push({1, 1});
    EXPECT_THROW(map.at({5, 0}), std::out_of_range);
    EXPECT_THROW(map.at({0, -1}), std::out_of_range);
    // One call resets value, mark and flags of the cells and empties the queue, so a search can
    // reuse the grid without leftovers from the one before.
    map.Clear();
    EXPECT_TRUE(map.queue().empty());
    EXPECT_EQ(map.at({4, 2}).value, 0);
    EXPECT_FALSE(map.at({4, 2}).marked);
    EXPECT_EQ(map.at({0, 1}).flags, 0u);
    // The directions the helpers offer are the board's.
    EXPECT_EQ(Utilities::Directions[1], (VoTech::IntVector2{1, 1}));
    // Three places further round the six directions is the opposite one.
    EXPECT_EQ(Utilities::DirectionInvert, 3);
}

}  // namespace

namespace {

class SetTextTest : public rendertest::RenderTest {};

// SetText is given the plain mesh but looks for a label on the same object. If there is one, the
// text goes to the label; otherwise it is set on the mesh itself.
TEST_F(SetTextTest, TheFrameworksTextComponentIsPreferred) {
    engine::Object* plain = engine::Object::Create("Plain");
    auto* mesh = plain->AddComponent<engine::TextMesh>();
    Utilities::SetText(mesh, "12");
    EXPECT_EQ(mesh->text(), "12");
    engine::Object* framed = engine::Object::Create("Framed");
    auto* framedMesh = framed->AddComponent<engine::TextMesh>();
    auto* label = framed->AddComponent<VoTech::VoTextMesh>();
    label->richTextOpacity = true;  // the label then keeps the text it was given itself
    // The mesh is passed, not the label, yet the label receives the text.
    Utilities::SetText(framedMesh, "34");
    EXPECT_EQ(label->text(), "34");
    framedMesh->SetText("78");  // set past the label: the label does not know it
    EXPECT_EQ(label->text(), "34");
    Utilities::SetText(nullptr, "56");  // nothing to set
}

}  // namespace
