// The demo's quads played headless: the backdrop covers the view, the bar fills and empties, and the stars
// play only while their group is fully opaque.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "examples/quads_demo.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/background.h"
#include "render/quads/cropped_sprite.h"
#include "tests/render/render_fixture.h"

namespace {

class QuadsDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Kestrava::Examples::RegisterQuadsDemo();
        engine_->builder().LoadSceneNow("quads", nlohmann::json::parse(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}]},
          {"template": "demo/QuadsDemo", "name": "Quads Demo"}]})"));
    }
    engine::Object* Part(const char* path) { return engine_->FindObject("Quads Demo")->Find(path); }
    // Steps to a point of the demo's clock, in sixtieths of a second.
    void RunTo(int frame) {
        Frames(frame - frames_);
        frames_ = frame;
    }

private:
    int frames_ = 0;
};

TEST_F(QuadsDemoTest, TheBackdropCoversTheWholeView) {
    RunTo(1);
    auto* backdrop = Part("Backdrop")->GetComponent<VoTech::VoBackground>();
    EXPECT_FLOAT_EQ(backdrop->backgroundSize().x, 2 * 384 * (1024.0f / 768.0f) + 2);
    EXPECT_FLOAT_EQ(backdrop->backgroundSize().y, 770);
    ASSERT_NE(backdrop->currentMaterial(), nullptr);
    EXPECT_NE(backdrop->currentMaterial()->mainTexture(), nullptr);
}

TEST_F(QuadsDemoTest, TheBarFillsAndEmpties) {
    auto* bar = Part("Bar")->GetComponent<VoTech::VoCroppedSprite>();
    RunTo(1);
    ASSERT_EQ(bar->width(), 256);
    EXPECT_GT(bar->crop.right, 250);  // nearly empty
    RunTo(60);
    EXPECT_NEAR(bar->crop.right, 128, 3);
    EXPECT_NEAR(bar->croppedSpriteArea().width, 128, 3);
    RunTo(120);
    EXPECT_LE(bar->crop.right, 2);  // full
    RunTo(180);
    EXPECT_NEAR(bar->crop.right, 128, 3);
}

TEST_F(QuadsDemoTest, TheStarsPlayOnlyWhileTheirGroupIsFullyOpaque) {
    auto* stars = Part("Gated Glow/Stars")->GetComponent<VoTech::ParticleReference>();
    RunTo(60);
    ASSERT_EQ(stars->particles().size(), 1u);
    engine::ParticleSystem* system = stars->particles()[0].get();
    EXPECT_TRUE(system->isEmitting());
    EXPECT_GT(system->particleCount(), 0);
    RunTo(225);  // fading: no new stars, the old ones still fly
    EXPECT_FALSE(system->isEmitting());
    EXPECT_GT(system->particleCount(), 0);
    RunTo(272);  // the group reached 0: cleared
    EXPECT_EQ(system->particleCount(), 0);
    RunTo(340);  // fully opaque again
    EXPECT_TRUE(system->isEmitting());
}

}  // namespace
