// The spinners, the texture scroll, the bouncing sprite, the small-screen offset and the tutorial-only marker.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/screen.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/screen_markers.h"
#include "ui/spinners.h"
#include "ui/sprite_bounce.h"

namespace uitest {
namespace {

using VoTech::ScrollTexture;

// Steps small time-driven components for a counted number of frames, at 60 frames a second, and
// compares what they did with values worked out by hand. The wrap of the texture shift is plain
// arithmetic and is checked without an engine. The other tests build objects in code or load a
// scene from JSON text with Load and find its objects again by name with Root. Fields and global
// settings, such as the screen size or the current save, are set before the frames that let the
// components start.
TEST(ScrollTextureTest, TheShiftWrapsIntoZeroToOneEitherWay) {
    // 0.9 + 0.2 is 1.1, which wraps to 0.1.
    EXPECT_NEAR(ScrollTexture::Advance(0.9f, 0.2f), 0.1f, 1e-6f);
    // A negative speed keeps scrolling backwards instead of sticking at 0.
    EXPECT_NEAR(ScrollTexture::Advance(0.1f, -0.2f), 0.9f, 1e-6f);
    EXPECT_NEAR(ScrollTexture::Advance(0.0f, -0.25f), 0.75f, 1e-6f);
    // A shift that is not a number becomes 0; otherwise it would stay so through every later
    // addition.
    EXPECT_EQ(ScrollTexture::Advance(0.5f, std::nanf("")), 0.0f);
}

class BehavioursTest : public UiTest {
protected:
    engine::Object* Root(const char* name) { return eng().activeScene().FindRoot(name); }
    // Malformed JSON makes parse throw, so a slip in a scene's text fails the test instead of
    // loading part of a scene.
    void Load(const char* text) { eng().LoadSceneNow("behaviours", nlohmann::json::parse(text)); }
};

TEST_F(BehavioursTest, SpinnersTurnAtTheirSpeedAboutZAndAboutTheirOwnY) {
    Load(R"({"objects": [{"name": "Wheel", "rotation": 10, "components": [{"type": "Rotation", "speed": 90}]},
                         {"name": "Coin", "components": [{"type": "RotationY", "speed": -120}]}]})");
    Frames(30);  // half a second
    // Half a second at 90 degrees a second adds 45 to the authored 10, so the spin continues from
    // the starting angle and does not replace it.
    EXPECT_NEAR(Root("Wheel")->transform().localRotation(), 10 + 45, 1e-3f);
    engine::Transform& coin = Root("Coin")->transform();
    EXPECT_NEAR(coin.localRotationY(), -60, 1e-3f);
    // Seen from the camera the coin is half as wide at 60 degrees; its height is untouched.
    EXPECT_NEAR(coin.TransformPoint({10, 0, 0}).x, 5, 1e-3f);
    EXPECT_NEAR(coin.TransformPoint({0, 10, 0}).y, 10, 1e-4f);
    // The turn brings x from 8 down to 4, and the inverse has to undo it, so both directions must
    // take the Y rotation into account.
    EXPECT_NEAR(coin.InverseTransformPoint(coin.TransformPoint({8, 3, 0})).x, 8, 1e-3f);
}

TEST_F(BehavioursTest, ATurnAboutYIsKeptWhenAnObjectIsCopied) {
    Load(R"({"objects": [{"name": "Coin", "rotationY": 30}]})");
    // Only a position is passed, so the 30 degrees can come from nowhere but the copied object.
    engine::Object* copy = eng().Instantiate(*Root("Coin"), {0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->transform().localRotationY(), 30);
}

TEST_F(BehavioursTest, AScrollingTextureShiftsTheRenderersOwnMaterialAndLeavesTheSharedOneAlone) {
    engine::Material* shared = engine::Material::Create("VoTech/Sprite");
    engine::Object* sky = engine::Object::Create("Sky");
    auto* renderer = sky->AddComponent<engine::MeshRenderer>();
    // Both renderers start on the same material; a shift written straight into it would move the
    // hills along with the sky.
    renderer->SetSharedMaterial(shared);
    engine::Object* other = engine::Object::Create("Hills");
    other->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    auto* scroll = sky->AddComponent<ScrollTexture>();
    scroll->Speed = -0.5f;
    scroll->Shift = 0.1f;
    Frames(30);  // half a second
    // 0.1 - 0.25 wraps to 0.85.
    EXPECT_NEAR(scroll->Shift, 0.85f, 1e-3f);
    engine::Material* own = renderer->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    // Asking again must give the same material. A fresh copy on each call would lose the shift
    // written to the earlier one.
    EXPECT_EQ(renderer->material(), own);
    // Once the renderer has a material of its own, sharedMaterial names that one too and no longer
    // the material it was given.
    EXPECT_EQ(renderer->sharedMaterial(), own);
    EXPECT_FLOAT_EQ(own->GetFloat("Shift"), scroll->Shift);
    EXPECT_FLOAT_EQ(shared->GetFloat("Shift"), 0);
    EXPECT_EQ(other->GetComponent<engine::MeshRenderer>()->sharedMaterial(), shared);
}

TEST_F(BehavioursTest, AScrollingTexturePausesWithItsRendererWhileHidden) {
    // Without invert, full transparency pauses the scroll; with invert, full opacity does. Half
    // opacity scrolls either way, so only the exact end value counts as hidden.
    struct Case {
        bool invert;
        float opacity;
        bool scrolls;
    } cases[] = {{false, 0, false}, {false, 0.5f, true}, {false, 1, true},
                 {true, 1, false},  {true, 0.5f, true},  {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.invert << ", opacity " << c.opacity);
        engine::Object* o = engine::Object::Create("Sky");
        auto* controller = o->AddComponent<VoTech::VoOpacityController>();
        controller->startOpacity = c.opacity;
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Material::Create("VoTech/Sprite"));
        auto* scroll = o->AddComponent<ScrollTexture>();
        scroll->OpacityController = controller;
        scroll->Invert = c.invert;
        // Speed is left alone, so the scrolling cases rely on a default that is not zero to bring
        // Shift above 0 in these six frames.
        Frames(6);
        EXPECT_EQ(scroll->enabled(), c.scrolls);
        EXPECT_EQ(renderer->enabled(), c.scrolls);
        EXPECT_EQ(scroll->Shift > 0, c.scrolls);
        // And the other way round.
        controller->SetOpacity(c.scrolls ? (c.invert ? 1.0f : 0.0f) : (c.invert ? 0.0f : 1.0f));
        Frames(1);
        // A paused scroll is itself disabled, so the change of opacity has to reach it without the
        // help of its own updates.
        EXPECT_EQ(scroll->enabled(), !c.scrolls);
        // The object goes at once, so no earlier sky is still running when the next case starts.
        engine::DestroyAtOnce(o);
    }
}

// A sprite shown through its controller, with a one-second clip that swells its scale to 1.5 and back.
constexpr const char* kBouncer = R"({"objects": [{"name": "Star", "components": [
    {"type": "VoOpacityController", "startOpacity": 0},
    {"type": "VoSprite", "startScale": [2, 2], "opacityController": {"ref": "Star"}},
    {"type": "SpriteBounce", "animatedScale": [2, 2]},
    {"type": "Animation", "playAutomatically": false, "clips": [{"name": "bounce", "length": 1,
        "curves": [{"path": "", "component": "SpriteBounce", "field": "animatedScale",
                    "keys": [[0, [2, 2]], [0.5, [3, 3]], [1, [2, 2]]]}]}]}]}]})";

TEST_F(BehavioursTest, ASpriteBouncesWhenShownAndGoesBackToItsScaleWhenHiddenMidBounce) {
    Load(kBouncer);
    auto* controller = Root("Star")->GetComponent<VoTech::VoOpacityController>();
    auto* sprite = Root("Star")->GetComponent<VoTech::VoSprite>();
    auto* bounce = Root("Star")->GetComponent<VoTech::SpriteBounce>();
    Frames(3);
    EXPECT_FALSE(bounce->bouncing());
    EXPECT_EQ(sprite->scale(), (engine::Vec2{2, 2}));

    controller->SetOpacity(1);
    // Checked before any frame runs: the controller tells the bounce about the new opacity inside
    // SetOpacity.
    EXPECT_TRUE(bounce->bouncing());
    Frames(30);  // half way: the clip's top
    // The middle key, at 0.5 seconds, holds 3. The tolerance allows for a clip that is slightly
    // off its key on this frame.
    EXPECT_NEAR(sprite->scale().x, 3, 0.05f);

    controller->SetOpacity(0);
    EXPECT_FALSE(bounce->bouncing());
    // Hiding gives the sprite its scale of 2 back at once, without waiting for the clip to come
    // down.
    EXPECT_EQ(sprite->scale(), (engine::Vec2{2, 2}));
    // More frames while hidden show that the stopped clip no longer writes to the scale.
    Frames(5);
    EXPECT_EQ(sprite->scale(), (engine::Vec2{2, 2}));

    // Shown again it bounces from the start: a quarter of a second in it is only half way up.
    controller->SetOpacity(1);
    Frames(15);
    EXPECT_NEAR(sprite->scale().x, 2.5f, 0.05f);
    // With the 15 frames before, this makes 75, more than the 60 of the one-second clip, so the
    // bounce has ended by itself.
    Frames(60);
    EXPECT_FALSE(bounce->bouncing());
    EXPECT_NEAR(sprite->scale().x, 2, 1e-3f);
}

TEST_F(BehavioursTest, ABouncingSpriteKeepsAScaleSomethingElseGaveIt) {
    // Both keys hold the same scale, so the clip plays for a second without ever moving
    // animatedScale.
    Load(R"({"objects": [{"name": "Star", "components": [
        {"type": "VoSprite", "startScale": [1, 1]}, {"type": "SpriteBounce", "animatedScale": [1, 1]},
        {"type": "Animation", "playAutomatically": false, "clips": [{"name": "hold", "length": 1,
            "curves": [{"path": "", "component": "SpriteBounce", "field": "animatedScale",
                        "keys": [[0, [1, 1]], [1, [1, 1]]]}]}]}]}]})");
    auto* sprite = Root("Star")->GetComponent<VoTech::VoSprite>();
    auto* bounce = Root("Star")->GetComponent<VoTech::SpriteBounce>();
    // Without a controller the sprite never hears of being shown: it does not bounce by itself.
    Frames(2);
    EXPECT_FALSE(bounce->bouncing());
    // The call a controller would make is made by hand, since this object has none.
    bounce->ControllerOpacityChanged(1);
    ASSERT_TRUE(bounce->bouncing());
    Frames(2);
    // In a frame in which the clip does not move, a scale someone else gave the sprite is taken up.
    sprite->SetScale({4, 4});
    Frames(1);
    EXPECT_EQ(sprite->scale(), (engine::Vec2{4, 4}));
    // The scale of 4 also goes into animatedScale, so the component adopts it and does not put the
    // clip's 1 back on the sprite.
    EXPECT_EQ(bounce->animatedScale, (engine::Vec2{4, 4}));
}

TEST_F(BehavioursTest, APhoneOffsetMovesItsObjectOnlyOnSmallScreensAndGoes) {
    // On the two smaller screens the offset (10, 20) is added to the authored (0, 5), giving (10,
    // 25); on the largest the panel stays where it was.
    struct Case {
        engine::ScreenSize screen;
        engine::Vec3 at;
    } cases[] = {{{800, 600}, {10, 25, 0}}, {{1136, 640}, {10, 25, 0}}, {{1366, 768}, {0, 5, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height);
        // The size has to be set before the scene is loaded, because the component decides once
        // and is then gone.
        engine::Screen::SetSize(c.screen);
        Load(R"({"objects": [{"name": "Panel", "position": [0, 5, 0],
            "components": [{"type": "PhoneOffset", "offset": [10, 20]}]}]})");
        Frames(2);
        EXPECT_EQ(Root("Panel")->transform().localPosition(), c.at);
        // The component removes itself whether or not it moved the panel, so the offset cannot be
        // added a second time.
        EXPECT_EQ(Root("Panel")->GetComponent<VoTech::PhoneOffset>(), nullptr);
    }
}

TEST_F(BehavioursTest, ATutorialOnlyObjectGoesWhenTheCampaignHasItsTutorialsSwitchedOff) {
    platformtest::TempFolder folder;
    // Saves go to a temporary folder, declared first so that it lasts for the whole test.
    Kestrava::GameData::SaveManager::current()->UseStorage(
        std::make_unique<VoTech::DefaultStorage>(folder.path().string()));
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        Kestrava::GameData::Save::Reload();
        // The flag is set on the freshly reloaded save before the scene is loaded, so the marker
        // finds it in place when it starts.
        Kestrava::GameData::Save::Current()->Progress().disableTutorial = disabled;
        Load(R"({"objects": [{"name": "Hint", "components": [{"type": "OnlyTutorial"}],
                              "children": [{"name": "Arrow"}]}]})");
        Frames(1);
        // CountObjects looks at root objects and leaves out those already being destroyed, so the
        // result does not depend on when the removal is completed.
        EXPECT_EQ(CountObjects("Hint"), disabled ? 0 : 1);
    }
    // Another reload keeps the switched-off tutorials from staying on the current save for later
    // tests.
    Kestrava::GameData::Save::Reload();
}

}  // namespace
}  // namespace uitest
