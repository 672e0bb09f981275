// The demo's fading panel, drawn headless: three pictures share one bundle material, and what reaches the
// screen follows the opacity tree (vertex alpha floor(opacity × 256), nothing drawn at 0).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/scene_builder.h"
#include "examples/fading_picture.h"
#include "render/opacity/opacity_controller.h"
#include "tests/render/render_fixture.h"

using Kestrava::Examples::DemoFadingPicture;

namespace {

// Three pictures hang in a small tree of opacity controllers, and the tests read them both through
// their components and from a headless screenshot. Panel (0.5) holds Row (0.8) and picture C; A
// and B hang on Row, so a change at Panel reaches all three. SetUp loads the scene but runs no
// frame, so each test calls Frames(1) before it looks at materials or pixels. Expected colours
// come from Faded and are compared by Near, with CentreOf supplying the drawn pixel.
class FadingDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The pixel checks hold only while the camera keeps the scene's orthographicSize of 64: 2
        // × 64 units over 128 rows is one unit per row.
        engine::Resources::Override("Configuration/VoGraphicsConfiguration", R"({"adaptCameraSize": false})");
        Kestrava::Examples::RegisterFadingDemo();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{384, 128});
        // One world unit is one pixel; the pictures stand at x -120, 0 and 120.
        engine_->builder().LoadSceneNow("fading", nlohmann::json::parse(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -100],
           "components": [{"type": "Camera", "orthographicSize": 64, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Panel", "components": [{"type": "VoOpacityController", "startOpacity": 0.5}],
           "children": [
             {"name": "Row", "components": [{"type": "VoOpacityController", "startOpacity": 0.8, "opacityController": {"ref": "Panel"}}],
              "children": [
                {"name": "A", "position": [-120, 0, 0], "components": [{"type": "DemoFadingPicture", "bundle": "TextureBundles/DemoEmblem", "opacityController": {"ref": "Panel/Row"}}]},
                {"name": "B", "components": [{"type": "DemoFadingPicture", "bundle": "TextureBundles/DemoEmblem", "opacityController": {"ref": "Panel/Row"}}]}]},
             {"name": "C", "position": [120, 0, 0], "components": [{"type": "DemoFadingPicture", "bundle": "TextureBundles/DemoEmblem", "startOpacity": 0.5, "opacityController": {"ref": "Panel"}}]}]}
        ]})"));
    }
    void TearDown() override {
        // The renderer goes while the base fixture is still up, the reverse of the order in SetUp.
        renderer_.reset();
        RenderTest::TearDown();
    }
    // The path is relative to Panel, such as "Row/A", and must name an existing object, since each
    // lookup is used directly.
    DemoFadingPicture* Picture(const char* path) {
        return engine_->FindObject("Panel")->Find(path)->GetComponent<DemoFadingPicture>();
    }
    // The screen pixel at the centre of a picture (x in world units; the screen's y runs from the top).
    engine::Color32 CentreOf(float x) {
        // Each call takes a new screenshot, so a read after Frames sees the new opacity. Column
        // 192 is the middle of the 384 pixels: x -120 reads column 72.
        engine::Image shot = renderer_->Screenshot();
        return shot.At(static_cast<int>(192 + x), 64);
    }
    // The emblem's field colour at its centre, faded over black by the quad alpha.
    static engine::Color32 Faded(int alpha) {
        // The division truncates: blue 172 at alpha 102 gives 17544 / 255 = 68. Black adds nothing
        // of its own.
        auto channel = [alpha](int v) { return static_cast<std::uint8_t>(v * alpha / 255); };
        return {channel(45), channel(90), channel(172), 255};
    }

    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

::testing::AssertionResult Near(engine::Color32 a, engine::Color32 b) {
    // The channels are subtracted as ints, so the difference can't wrap. Three steps of tolerance
    // leave room for rounding in the blend; alpha is not compared.
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    if (d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") is not near ("
                                         << int(b.r) << "," << int(b.g) << "," << int(b.b) << ")";
}

TEST_F(FadingDemoTest, ThePicturesShareOneMaterialFromTheBundle) {
    Frames(1);
    VoTech::VoMaterial* shared = Picture("Row/A")->material();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Picture("Row/B")->material(), shared);
    EXPECT_EQ(Picture("C")->material(), shared);
    EXPECT_EQ(shared->retainCount(), 3);
    ASSERT_NE(shared->texture(), nullptr);
    EXPECT_EQ(shared->texture()->name(), "textures/demo/emblem");  // not a retina screen
    EXPECT_EQ(shared->texture()->width(), 96);
}

TEST_F(FadingDemoTest, TheScreenShowsThePicturesFadedByTheTree) {
    Frames(1);
    // Row: 0.5 × 0.8 = 0.4 → alpha 102; C: 0.5 × 0.5 = 0.25 → alpha 64.
    EXPECT_FLOAT_EQ(Picture("Row/A")->effectiveOpacity(), 0.4f);
    EXPECT_TRUE(Near(CentreOf(-120), Faded(102)));
    EXPECT_TRUE(Near(CentreOf(0), Faded(102)));
    EXPECT_TRUE(Near(CentreOf(120), Faded(64)));

    auto* panel = engine_->FindObject("Panel")->GetComponent<VoTech::VoOpacityController>();
    // With Panel at 1 the other factors remain: Row gives 0.8, so floor(204.8) = 204, and C gives
    // 0.5, so 128.
    panel->SetOpacity(1);
    Frames(1);
    EXPECT_TRUE(Near(CentreOf(-120), Faded(204)));
    EXPECT_TRUE(Near(CentreOf(120), Faded(128)));

    panel->SetOpacity(0);
    Frames(1);
    EXPECT_TRUE(Near(CentreOf(-120), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(CentreOf(120), {0, 0, 0, 255}));
}

TEST_F(FadingDemoTest, TheMaterialGoesWithTheLastPicture) {
    Frames(1);
    // This pointer keeps the shared material readable after the last picture has gone. It is not a
    // retain, as the count of 1 below shows.
    VoTech::VoMaterialPtr shared = Picture("Row/A")->material()->shared_from_this();
    // The Ref does not keep the engine material alive; it turns false once that is destroyed.
    engine::Ref<engine::Material> engineMaterial = shared->material();
    // Row takes A and B with it, which leaves C's retain: 3 - 2 = 1.
    engine::DestroyAtOnce(engine_->FindObject("Panel")->Find("Row"));
    EXPECT_EQ(shared->retainCount(), 1);
    EXPECT_TRUE(engineMaterial);
    engine::DestroyAtOnce(engine_->FindObject("Panel"));
    EXPECT_EQ(shared->retainCount(), 0);
    EXPECT_FALSE(engineMaterial);
}

}  // namespace
