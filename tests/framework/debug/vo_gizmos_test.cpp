// Outline shapes: which lines each one draws, in order, and what switches lines onto the screen.
#include <gtest/gtest.h>

#include <array>

#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/render_frame.h"
#include "framework/debug/vo_debug.h"
#include "framework/debug/vo_gizmos.h"
#include "tests/engine/core/engine_fixture.h"

using engine::DebugDraw;
using engine::DebugLineKind;
using engine::Vec3;
using VoTech::VoGizmos;

namespace {

class GizmosTest : public enginetest::EngineTest {
protected:
    // DebugDraw is static state shared by all tests, so it is reset here before the next test
    // begins.
    void TearDown() override {
        DebugDraw::Reset();
        EngineTest::TearDown();
    }
    // The lines added since the frame began, as (from, to) pairs.
    static std::vector<std::pair<Vec3, Vec3>> Segments() {
        // The pairs are copies in drawing order, so a result kept in a variable stays usable after
        // the lines themselves are dropped.
        std::vector<std::pair<Vec3, Vec3>> out;
        for (const auto& l : DebugDraw::lines()) out.emplace_back(l.from, l.to);
        return out;
    }
    // Quarter turns worked out in floats need not land exactly on 0, so circle corners and arrow
    // heads are compared axis by axis with a small tolerance.
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
};

TEST_F(GizmosTest, BoxesAndRectanglesGoBottomRightTopLeft) {
    // Centre (1, 2), width 4 and height 2 give x from -1 to 3 and y from 1 to 3. The z of 5 is
    // carried to each corner.
    VoGizmos::DrawBox({1, 2, 5}, 4, 2);
    const std::vector<std::pair<Vec3, Vec3>> box{
        {{-1, 1, 5}, {3, 1, 5}}, {{3, 1, 5}, {3, 3, 5}}, {{3, 3, 5}, {-1, 3, 5}}, {{-1, 3, 5}, {-1, 1, 5}}};
    EXPECT_EQ(Segments(), box);
    EXPECT_EQ(DebugDraw::lines().front().kind, DebugLineKind::Outline);

    // Moving on a frame drops the lines drawn so far; without it Segments would return both
    // shapes.
    Frames(1);
    // The same box by another route: the rectangle is scaled by 2 to x -2..2 and y -1..1, then
    // moved by (1, 2) to x -1..3 and y 1..3.
    VoGizmos::DrawRect({-1, -0.5f, 2, 1}, {1, 2, 5}, {2, 2});
    EXPECT_EQ(Segments(), box);

    // The debug box is the same rectangle as plain debug lines in its colour.
    Frames(1);
    VoTech::VoDebug::DrawBox({1, 2, 5}, 4, 2, engine::Color{1, 0, 0, 1});
    EXPECT_EQ(Segments(), box);
    // The kind matters beyond the label, since outlines need a second switch before they show.
    EXPECT_EQ(DebugDraw::lines().front().kind, DebugLineKind::Debug);
    EXPECT_EQ(DebugDraw::lines().front().color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(GizmosTest, FourSegmentsMakeADiamondAndNoneMakeNothing) {
    // Radius 2 with scale (1, 0.5) reaches 2 along x and 1 along y. The corners start on the +x
    // side of the centre and go round by way of +y.
    VoGizmos::DrawCircle(2, {1, 1, 3}, {1, 0.5f}, 4);
    auto lines = Segments();
    ASSERT_EQ(lines.size(), 4u);
    // The first corner is repeated as the fifth, so corners[i + 1] also covers the line that
    // closes the shape.
    const std::array<Vec3, 5> corners{Vec3{3, 1, 3}, Vec3{1, 2, 3}, Vec3{-1, 1, 3}, Vec3{1, 0, 3}, Vec3{3, 1, 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        ExpectNear(lines[i].first, corners[i]);
        ExpectNear(lines[i].second, corners[i + 1]);
    }
    Frames(1);
    VoGizmos::DrawCircle(2, {0, 0, 0}, {1, 1}, 0);
    EXPECT_TRUE(Segments().empty());
}

TEST_F(GizmosTest, CrossesPolygonsAndArrows) {
    // The sizes are full lengths, so the arms reach half of each: 1 to either side along x and 2
    // along y.
    VoGizmos::DrawCross({0, 0, 1}, 2, 4);
    EXPECT_EQ(Segments(), (std::vector<std::pair<Vec3, Vec3>>{{{1, 0, 1}, {-1, 0, 1}}, {{0, 2, 1}, {0, -2, 1}}}));

    Frames(1);
    const std::array<Vec3, 3> triangle{Vec3{0, 0}, Vec3{1, 0}, Vec3{0, 1}};
    VoGizmos::DrawPolygon(triangle);
    // The points do not repeat the first one; the closing line from the last point back to it is
    // added by DrawPolygon, making three lines for three points.
    EXPECT_EQ(Segments().back(), (std::pair<Vec3, Vec3>{{0, 1}, {0, 0}}));
    EXPECT_EQ(Segments().size(), 3u);

    // A shaft along x: both heads in the x-y plane, turned back by 90 degrees each way.
    Frames(1);
    VoGizmos::DrawArrow({0, 0, 0}, {2, 0, 0}, 0.5f, 90);
    auto lines = Segments();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::pair<Vec3, Vec3>{{0, 0, 0}, {2, 0, 0}}));
    ExpectNear(lines[1].first, {2, 0, 0});
    // The head is 0.5 long and starts at the tip. At 90 degrees it stands square to the shaft, so
    // only y changes, to -0.5 here and 0.5 for the other.
    ExpectNear(lines[1].second, {2, -0.5f, 0});
    ExpectNear(lines[2].second, {2, 0.5f, 0});

    // No shaft, no head.
    Frames(1);
    VoGizmos::DrawArrow({1, 1, 1}, {1, 1, 1});
    // The one segment is the shaft itself, drawn with no length. A zero shaft has no direction to
    // turn the heads from.
    EXPECT_EQ(Segments().size(), 1u);
}

TEST_F(GizmosTest, LinesReachTheScreenOnlyWhenSwitchedOn) {
    engine::Object* holder = engine::Object::Create("Camera");
    holder->AddComponent<engine::Camera>()->SetOrthographicSize(384);
    // Counting is not a plain read: each BuildRenderFrame call uses up the collected lines, so a
    // box has to be drawn again before every build that should contain it.
    auto batchCount = [] {
        std::size_t n = 0;
        for (const auto& pass : engine::BuildRenderFrame().passes) n += pass.batches.size();
        return n;
    };
    // A baseline taken before any line is drawn, so the test does not rely on an empty scene
    // having no batches.
    const std::size_t plain = batchCount();
    VoTech::VoDebug::DrawBox({0, 0, 0}, 10, 10, engine::Color::White());
    EXPECT_EQ(batchCount(), plain);
    // Building the frame took this frame's lines.
    EXPECT_TRUE(DebugDraw::lines().empty());

    DebugDraw::SetLinesVisible(true);
    VoTech::VoDebug::DrawBox({0, 0, 0}, 10, 10, engine::Color::White());
    VoGizmos::DrawBox({0, 0, 0}, 10, 10);
    const engine::RenderFrame frame = engine::BuildRenderFrame();
    ASSERT_FALSE(frame.passes.empty());
    // The four debug lines only: outlines also need their own switch.
    ASSERT_FALSE(frame.passes.front().batches.empty());
    // Each line takes six indices, enough for two triangles, so the box gives 24. If the outline
    // box had been let through as well, the batch would hold 48.
    EXPECT_EQ(frame.passes.front().batches.back().indices.size(), 4u * 6u);

    // Line visibility stays on from above, so both switches are now set. Only an outline box is
    // drawn this time, and the same 24 indices must therefore come from it.
    DebugDraw::SetOutlinesVisible(true);
    VoGizmos::DrawBox({0, 0, 0}, 10, 10);
    EXPECT_EQ(engine::BuildRenderFrame().passes.front().batches.back().indices.size(), 4u * 6u);
}

}  // namespace
