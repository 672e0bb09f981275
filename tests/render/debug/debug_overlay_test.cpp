// The development overlay: labels at world points and on followed objects, drawn line by line over black
// boxes; and the resources debugger's statistics after a long press on the ground layer.
#include <gtest/gtest.h>

#include "engine/graphics/debug_draw.h"
#include "engine/graphics/font.h"
#include "engine/input/input.h"
#include "framework/debug/vo_debug.h"
#include "render/debug/resources_debugger.h"
#include "tests/render/render_fixture.h"

using engine::Color;
using VoTech::VoDebug;

namespace {

// Tests inspect labels in two ways: as the list VoDebug stores, and as the texts and vertices that
// drawing produces. The 1024 by 768 screen puts its centre at (512, 384), from which the expected
// pixel positions are worked out.
class DebugOverlayTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        input_ = std::make_unique<engine::Input>(eng(), engine::ScreenSize{1024, 768});
    }
    // Overlay drawing state is reached through static calls and would otherwise carry over into
    // the next test.
    void TearDown() override {
        engine::DebugDraw::Reset();
        input_.reset();
        RenderTest::TearDown();
    }
    std::unique_ptr<engine::Input> input_;
    // One overlay pass over a fresh screen-sized pass.
    struct Drawn {
        engine::CameraPass pass;
        std::vector<std::string> texts;
    };
    // The overlay writes its geometry into d.pass, while the texts are copied out before it goes
    // out of scope. current() is dereferenced unchecked, so each caller adds a label first.
    Drawn Draw() {
        Drawn d;
        engine::Overlay overlay(engine::ScreenSize{1024, 768}, engine::DebugDraw::overlayFont(), d.pass);
        VoDebug::current()->DrawLabels(overlay);
        d.texts = overlay.texts();
        return d;
    }
    // Turns byte channels back into floats. Exact comparison works for channels of 0 and 1, which
    // come back as 0/255 and 255/255; a value such as 0.5 would not survive the rounding to a
    // byte.
    static Color ColorOf(const engine::ScreenVertex& v) {
        return {static_cast<float>(v.color.r) / 255, static_cast<float>(v.color.g) / 255,
                static_cast<float>(v.color.b) / 255, static_cast<float>(v.color.a) / 255};
    }
};

TEST_F(DebugOverlayTest, AppendedLinesShareTheLabelOfTheirObject) {
    engine::Object* stack = engine::Object::Create("Stack");
    VoDebug::AppendLabel("first", stack);
    VoDebug::AppendLabel("second", stack, Color{0, 0, 0, 1});
    VoDebug::AppendLabel("ignored", nullptr);
    VoDebug::DrawLabel("tile", {10, 20, 0});
    const auto& labels = VoDebug::current()->labels();
    // Four calls leave two labels: both "Stack" lines share one, the null object adds none, and
    // the world point gets its own.
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(labels[0].content.size(), 2u);
    EXPECT_EQ(labels[0].content[0].content, "first");
    // The all-zero colour is white; opaque black stays black.
    EXPECT_EQ(labels[0].content[0].color, Color::White());
    EXPECT_EQ(labels[0].content[1].color, Color::Black());
    EXPECT_EQ(labels[1].position, (engine::Vec3{10, 20, 0}));
    VoDebug::ClearLabels();
    EXPECT_TRUE(VoDebug::current()->labels().empty());
}

TEST_F(DebugOverlayTest, LinesAreCentredOnTheAnchorTopToBottom) {
    MakeCamera(384);
    engine::Font* font = engine::DebugDraw::overlayFont();
    ASSERT_NE(font, nullptr);
    engine::Object* stack = engine::Object::Create("Stack");
    stack->transform().SetPosition({100, 0, 0});
    VoDebug::AppendLabel("top", stack, Color{1, 0, 0, 1});
    VoDebug::AppendLabel("bottom", stack);
    Drawn d = Draw();
    EXPECT_EQ(d.texts, (std::vector<std::string>{"top", "bottom"}));

    // Camera at the origin, 384 high on a 768 screen: the object stands at (612, 384) from the top left.
    const float h = static_cast<float>(font->LineHeight(VoDebug::kFontSize));
    // The size is read only after Draw(), and the label is still listed then, so drawing does not
    // use labels up.
    const float width = VoDebug::current()->labels()[0].content[0].size->x;
    ASSERT_GT(width, 0);
    ASSERT_FALSE(d.pass.batches.empty());
    const engine::ScreenVertex& box = d.pass.batches.front().vertices.front();
    EXPECT_FLOAT_EQ(box.x, 612 - width / 2);
    // Two lines of height h make a block 2h tall centred on 384, so its top edge is at 384 - h.
    // The box's first vertex is its top left corner, half the text's width left of 612.
    EXPECT_FLOAT_EQ(box.y, 384 - h);
    EXPECT_EQ(ColorOf(box), Color::Black());
    // The first line's glyphs come next, in its colour.
    ASSERT_GE(d.pass.batches.size(), 2u);
    EXPECT_EQ(ColorOf(d.pass.batches[1].vertices.front()), (Color{1, 0, 0, 1}));
}

TEST_F(DebugOverlayTest, LabelsOfUnseenOrDestroyedObjects) {
    MakeCamera(384)->SetCullingMask(1);  // layer 0 only
    engine::Object* hidden = engine::Object::Create("Hidden");
    hidden->SetLayer(5);
    VoDebug::AppendLabel("unseen", hidden);
    engine::Object* gone = engine::Object::Create("Gone");
    VoDebug::AppendLabel("gone", gone);
    engine::Destroy(gone);
    // Destruction takes effect as the frame runs, so the label has lost its object by the time it
    // is drawn.
    Frames(1);
    Drawn d = Draw();
    // No camera renders layer 5: skipped. The destroyed object's label stays at its stored point, the origin.
    EXPECT_EQ(d.texts, std::vector<std::string>{"gone"});
    ASSERT_FALSE(d.pass.batches.empty());
    // The skipped label is still listed at index 0, so "gone" is at index 1. Adding half its width
    // to the box's left edge gives the centre, 512.
    EXPECT_NEAR(d.pass.batches.front().vertices.front().x + VoDebug::current()->labels()[1].content[0].size->x / 2, 512,
                1e-3);
}

TEST_F(DebugOverlayTest, TheOverlayPassGoesOverTheCamerasWhileTheOverlayLives) {
    MakeCamera(384);
    VoDebug::DrawLabel("tile", {0, 0, 0});
    engine::RenderFrame frame = engine::BuildRenderFrame();
    ASSERT_GE(frame.passes.size(), 2u);
    // The overlay's pass comes last, has no camera and clears nothing, so what the cameras drew
    // stays visible beneath it.
    EXPECT_EQ(frame.passes.back().camera.get(), nullptr);
    EXPECT_EQ(frame.passes.back().clearFlags, engine::CameraClearFlags::Nothing);
    EXPECT_FALSE(frame.passes.back().batches.empty());

    engine::Destroy(VoDebug::current()->object());
    Frames(1);
    // Only the camera's pass is left once the overlay's object is gone.
    EXPECT_EQ(engine::BuildRenderFrame().passes.size(), 1u);
}

TEST_F(DebugOverlayTest, AHeldPressLogsTheResourcesOnce) {
    engine::Object::Create("Debugger")->AddComponent<VoTech::ResourcesDebugger>();
    auto* debugger = VoTech::ResourcesDebugger::current();
    ASSERT_NE(debugger, nullptr);
    engine::Input* input = engine::Input::instance();
    ASSERT_NE(input, nullptr);
    // Two fingers in one frame: one press is followed.
    input->PointerDown(1, {100, 100});
    input->PointerDown(2, {200, 200});
    Frames(1);
    EXPECT_TRUE(debugger->holdingTouch());
    // After 61 frames the hold is still too short to log; by frame 136 it has logged once.
    // Changing the hold time or the frame length must keep the threshold between these two points.
    Frames(60);
    EXPECT_EQ(CountLogged("host meshes - "), 0);
    Frames(75);
    EXPECT_EQ(CountLogged("host meshes - "), 1);
    EXPECT_FALSE(debugger->holdingTouch());
    // Neither finger is ever lifted, so this shows that a press that has already logged does not
    // start counting again.
    Frames(200);
    EXPECT_EQ(CountLogged("host meshes - "), 1);

    const std::string stats = VoTech::ResourcesDebugger::Stats();
    // Finding the text at position 0, with the search limited to that position, means the
    // statistics start with it.
    EXPECT_EQ(stats.rfind("------------\ntextures - ", 0), 0u);
    EXPECT_NE(stats.find("\nmaterials - "), std::string::npos);
    EXPECT_NE(stats.find("\nsounds - "), std::string::npos);
    EXPECT_TRUE(stats.ends_with("\n------------\n"));
}

TEST_F(DebugOverlayTest, KeyBLogsTheResources) {
    engine::Object::Create("Debugger")->AddComponent<VoTech::ResourcesDebugger>();
    engine::Input* input = engine::Input::instance();
    input->KeyPressed(engine::Key::B);
    Frames(1);
    input->KeyReleased(engine::Key::B);
    Frames(1);
    // The press and the release each get a frame of their own, yet the pair logs just once.
    EXPECT_EQ(CountLogged("host materials - "), 1);
}

}  // namespace
