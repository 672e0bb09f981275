// The demo's creatures, drawn headless from the committed placeholder atlases: they idle, attack on their
// timers, the target flinches when the blow's "apply" event arrives, and both return to idle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/scene_builder.h"
#include "examples/sprite_demo.h"
#include "tests/render/render_fixture.h"

using Kestrava::Examples::DemoCreature;
using Kestrava::Examples::DemoSpriteCycle;
using VoTech::VoSprite;

namespace {

constexpr float kStep = 0.0625f;  // exact in binary: the button's 0.5 s is eight frames

class SpriteDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Kestrava::Examples::RegisterSpriteDemo();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{384, 160});
        // One world unit is one pixel; the knight stands at x −100, the slime at 100, both on y −40.
        engine_->builder().LoadSceneNow("sprites", nlohmann::json::parse(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -100],
           "components": [{"type": "Camera", "orthographicSize": 80, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Knight", "position": [-100, -40, 0],
           "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoCreatures", "startSprite": "knight_idle"},
                          {"type": "DemoCreature", "kind": "knight", "attackEvery": 2, "firstAttack": 0.5, "target": {"ref": "Slime"}}]},
          {"name": "Slime", "position": [100, -40, 0],
           "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoCreatures", "startSprite": "slime_idle", "startScale": [-1, 1]},
                          {"type": "DemoCreature", "kind": "slime", "attackEvery": 100, "firstAttack": 100}]},
          {"name": "Button", "position": [0, 50, 0],
           "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "button_ok"},
                          {"type": "DemoSpriteCycle", "animations": ["button_ok", "button_ok_tap", "button_ok_disabled"], "interval": 0.5}]}
        ]})"));
    }
    void TearDown() override {
        renderer_.reset();
        RenderTest::TearDown();
    }
    VoSprite* Sprite(const char* name) { return engine_->FindObject(name)->GetComponent<VoSprite>(); }
    DemoCreature* Creature(const char* name) { return engine_->FindObject(name)->GetComponent<DemoCreature>(); }
    bool Plays(const char* object, const std::string& animation) {
        VoSprite* s = Sprite(object);
        return s->currentAnimation() && s->currentAnimation() == s->spriteBundle()->FindAnimation(animation);
    }
    // Whether anything but the black background was drawn in a box of the screen (pixels from the top left).
    bool Drawn(int x0, int y0, int x1, int y1) {
        engine::Image shot = renderer_->Screenshot();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                engine::Color32 c = shot.At(x, y);
                if (c.r > 20 || c.g > 20 || c.b > 20) return true;
            }
        return false;
    }

    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_F(SpriteDemoTest, TheKnightAttacksTheSlimeFlinchesAndBothGoBackToIdle) {
    Frames(1, kStep);
    EXPECT_TRUE(Plays("Knight", "knight_idle"));
    EXPECT_TRUE(Plays("Slime", "slime_idle"));
    int frames = 1;
    while (Creature("Knight")->attacks() == 0 && frames < 40) {
        Frames(1, kStep);
        ++frames;
    }
    ASSERT_EQ(Creature("Knight")->attacks(), 1);
    EXPECT_NEAR(frames * kStep, 0.5f, kStep);  // its first attack
    EXPECT_TRUE(Plays("Knight", "knight_attack"));
    EXPECT_EQ(Creature("Slime")->flinches(), 0);
    // The blow lands on the attack's fourth frame: three frame times of 0.1 s later.
    int until = 0;
    while (Creature("Slime")->flinches() == 0 && until < 40) {
        Frames(1, kStep);
        ++until;
    }
    ASSERT_EQ(Creature("Slime")->flinches(), 1);
    EXPECT_NEAR(until * kStep, 0.3f, kStep);
    EXPECT_TRUE(Plays("Slime", "slime_damaged"));
    Frames(16, kStep);  // one second: the attack's and the flinch's last frames are long past
    EXPECT_TRUE(Plays("Knight", "knight_idle"));
    EXPECT_TRUE(Plays("Slime", "slime_idle"));
    EXPECT_EQ(Creature("Knight")->attacks(), 1);
}

TEST_F(SpriteDemoTest, TheScreenShowsTheCreaturesAndTheButtonLooks) {
    Frames(1, kStep);
    // Screen x = 192 + world x; screen y = 80 − world y. The creatures stand on y −40 (screen 120).
    EXPECT_TRUE(Drawn(80, 60, 110, 118));    // the knight's body
    EXPECT_TRUE(Drawn(270, 95, 310, 118));   // the slime
    EXPECT_FALSE(Drawn(150, 60, 230, 118));  // nothing between them
    EXPECT_TRUE(Drawn(150, 20, 230, 40));    // the button
    EXPECT_TRUE(Plays("Button", "button_ok"));
    Frames(8, kStep);
    EXPECT_TRUE(Plays("Button", "button_ok_tap"));
    Frames(8, kStep);
    EXPECT_TRUE(Plays("Button", "button_ok_disabled"));
}

}  // namespace
