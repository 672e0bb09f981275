// The small visual components: the colour pulse's triangle wave (and its still start colour without a
// period), the texture scroll's wrap, the version label, the particle clean-up and the disabler's toggle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "framework/platform/platform_utilities.h"
#include "render/buttons/vo_state_button.h"
#include "render/materials/texture_bundle.h"
#include "render/materials/vo_material.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/ui_fixture.h"
#include "ui/visual_components.h"

namespace uitest {
namespace {

using VoTech::ColorPulse;

// Checks colour and scroll arithmetic on static functions first, with no scene, and then the
// components themselves on live objects. The colour tests share one start and one stop colour and
// work out the expected mix by hand. The scene tests build objects in code or from JSON, step a
// few frames so that the components can start, and read the result from the sprite, label or
// renderer they drive. Components are switched or tapped through their public calls, never through
// simulated touches.
constexpr engine::Color kStart{0.2f, 0.4f, 0.6f, 1.0f};
// Red rises from start to stop while green, blue and alpha fall, so mixed-up channels or a
// direction fixed for all of them would show.
constexpr engine::Color kStop{1.0f, 0.0f, 0.0f, 0.5f};

void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ColorPulseTest, TheColourSwingsToTheStopValueAndBackOverTwoPeriods) {
    const auto linear = VoTech::Easings::Get(VoTech::EasingType::linear);
    struct Case {
        float elapsed;
        float share;  // of the way from start to stop
    } cases[] = {{0, 0}, {0.5f, 0.25f}, {2, 1}, {3, 0.5f}, {4, 0}, {6, 1}, {9, 0.5f}};
    // With a period of 2 the wave peaks at 2 and is back at the start at 4. At 3 it is halfway
    // down, which gives 0.5. At 6, three periods in, it is at the peak again, and 9 is four and a
    // half periods, so halfway up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const engine::Color e{kStart.r + (kStop.r - kStart.r) * c.share, kStart.g + (kStop.g - kStart.g) * c.share,
                              kStart.b + (kStop.b - kStart.b) * c.share, kStart.a + (kStop.a - kStart.a) * c.share};
        ExpectColor(ColorPulse::ColorAt(c.elapsed, 2, linear, kStart, kStop), e);
    }
}

TEST(ColorPulseTest, AnOvershootingEasingIsHeldWithinTheTwoColours) {
    // This easing runs past its end value before settling, so without a limit the red would go
    // above the stop colour's 1.
    const auto back = VoTech::Easings::Get(VoTech::EasingType::easeOutBack);
    // Four seconds cover one full swing there and back at a period of 2.
    for (float t = 0; t <= 4; t += 0.05f) {
        const engine::Color c = ColorPulse::ColorAt(t, 2, back, kStart, kStop);
        EXPECT_GE(c.r, kStart.r - 1e-6f);
        EXPECT_LE(c.r, kStop.r + 1e-6f);
    }
}

TEST(ColorPulseTest, APulseWithoutAPeriodStaysOnItsStartColour) {
    const auto linear = VoTech::Easings::Get(VoTech::EasingType::linear);
    // Dividing by a period of 0 gives infinity, or not a number at time 0, and a negative or
    // undefined period is no better. All three have to end at the start colour before they reach
    // the mix.
    for (float period : {0.0f, -1.0f, std::nanf("")})
        for (float t : {0.0f, 0.5f, 3.0f}) {
            const engine::Color c = ColorPulse::ColorAt(t, period, linear, kStart, kStop);
            EXPECT_FALSE(std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b) || std::isnan(c.a));
            ExpectColor(c, kStart);
        }
}

TEST(BackgroundUVScrollTest, TheOriginWrapsIntoZeroToOneEitherWay) {
    // 0.75 + 0.5 is 1.25, which wraps to 0.25; below zero, 0.25 - 0.5 is -0.25 and wraps to 0.75.
    // A whole number of turns gives 0, not 1.
    EXPECT_FLOAT_EQ(VoTech::BackgroundUVScroll::Scroll(0.75f, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(VoTech::BackgroundUVScroll::Scroll(0.25f, -0.5f), 0.75f);
    EXPECT_FLOAT_EQ(VoTech::BackgroundUVScroll::Scroll(0, 2), 0);
    // At half a texture a second the picture repeats every two seconds.
    float x = 0.1f;
    // 120 steps of 0.5 / 60 add up to exactly one turn, so x comes back to 0.1; the tolerance
    // takes up the rounding of the many small additions.
    for (int i = 0; i < 120; ++i) x = VoTech::BackgroundUVScroll::Scroll(x, 0.5f / 60);
    EXPECT_NEAR(x, 0.1f, 1e-4f);
}

class VisualComponentsTest : public UiTest {};

TEST_F(VisualComponentsTest, APulseInTheSceneColoursItsSprite) {
    engine::Object* o = engine::Object::Create("Pulse");
    auto* sprite = o->AddComponent<VoTech::VoSprite>();
    auto* pulse = o->AddComponent<ColorPulse>();
    pulse->sprite = sprite;
    pulse->startValue = kStart;
    pulse->stopValue = kStop;
    // A period of 0 holds the sprite on the start colour, which also shows that the pulse writes
    // its colour even when nothing moves.
    pulse->period = 0;
    Frames(3);
    ExpectColor(sprite->color(), kStart);
    pulse->period = 1;
    Frames(1);
    // One frame with a real period is enough for the red to leave its start value.
    EXPECT_GT(sprite->color().r, kStart.r);
}

TEST_F(VisualComponentsTest, TheVersionLabelShowsThePlatformsVersion) {
    // The label's BundleVersion refers to its own object by name to find the text it fills in.
    eng().LoadSceneNow("version", nlohmann::json::parse(R"({"objects": [
        {"name": "Label", "components": [{"type": "TextMesh"}, {"type": "VoTextMesh"},
                                         {"type": "BundleVersion", "textMesh": {"ref": "Label"}}]}]})"));
    Frames(1);
    auto* label = eng().activeScene().FindRoot("Label")->GetComponent<VoTech::VoTextMesh>();
    const std::string version = VoTech::PlatformUtilities::GetVersion();
    // When the platform reports no version, the label shows a fixed number and is not left blank.
    EXPECT_EQ(label->text(), version.empty() ? std::string("1.6.5.346") : version);
    EXPECT_FALSE(label->text().empty());
}

TEST_F(VisualComponentsTest, ADisablerAuthoredDisabledHidesItsObjectsAndATapShowsThem) {
    eng().LoadSceneNow("disabler", nlohmann::json::parse(R"({"objects": [
        {"name": "A"}, {"name": "B"},
        {"name": "Switch", "components": [{"type": "VoButton"},
            {"type": "Disabler", "disables": [{"ref": "A"}, {"ref": "B"}], "disabled": true}]}]})"));
    Frames(1);
    // Both objects are inactive by now but still in the scene, so FindRoot finds them and the
    // pointers stay good through the taps.
    engine::Object* a = eng().activeScene().FindRoot("A");
    engine::Object* b = eng().activeScene().FindRoot("B");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The Disabler sits on the same object as the button, and each tap turns its state over: the
    // first shows the objects and the second hides them again.
    eng().activeScene().FindRoot("Switch")->GetComponent<VoTech::VoButton>()->DoTap();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    eng().activeScene().FindRoot("Switch")->GetComponent<VoTech::VoButton>()->DoTap();
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(VisualComponentsTest, ParticlesThatHaveEndedTakeTheirObjectWithThem) {
    engine::Object* o = engine::Object::Create("Burst");
    auto* system = o->AddComponent<engine::ParticleSystem>();
    o->AddComponent<VoTech::DestroyParticles>();
    // The system is stopped before any frame has run, so no live particles are left to wait for.
    system->Stop();
    Frames(2);
    // An object already marked for destruction is not counted, so two frames are enough even if
    // its removal comes later.
    EXPECT_EQ(CountObjects("Burst"), 0);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(VisualComponentsTest, TheSeaHoldsItsMaterialOnlyWhileEnabled) {
    eng().LoadSceneNow("sea", nlohmann::json::parse(R"({"objects": [
        {"name": "Sea", "components": [{"type": "OceanRenderer", "textureBundle": "TextureBundles/DemoEmblem"}]}]})"));
    Frames(1);
    auto* sea = eng().activeScene().FindRoot("Sea")->GetComponent<VoTech::OceanRenderer>();
    ASSERT_NE(sea->textureBundle, nullptr);
    ASSERT_NE(sea->material(), nullptr);
    ASSERT_NE(sea->meshRenderer(), nullptr);
    // The sea holds a wrapper around the engine's material, and the renderer must point to the
    // material inside it.
    EXPECT_EQ(sea->meshRenderer()->sharedMaterial(), sea->material()->material());
    sea->SetEnabled(false);
    EXPECT_EQ(sea->material(), nullptr);
    // The renderer has to let go as well; otherwise it would keep pointing to a material the sea
    // no longer holds.
    EXPECT_EQ(sea->meshRenderer()->sharedMaterial(), nullptr);
    sea->SetEnabled(true);
    ASSERT_NE(sea->material(), nullptr);
    // The renderer is compared with the sea's present material and not with the earlier one, since
    // enabling may make a new one.
    EXPECT_EQ(sea->meshRenderer()->sharedMaterial(), sea->material()->material());
}

}  // namespace
}  // namespace uitest
