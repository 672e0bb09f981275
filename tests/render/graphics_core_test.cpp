// The graphics core: configuration, retina test and platform tags, camera sizing on 4:3, 16:9 and 21:9
// screens, a camera kept across scene loads, and snapping to the pixel grid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/scene_builder.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_camera.h"
#include "tests/render/render_fixture.h"

using engine::Object;
using VoTech::VoCamera;
using VoTech::VoGraphicsCore;

namespace {

// The design is a half-height of 384 at 4:3, which makes its half-width 384 * 4 / 3 = 512.
constexpr const char* kAdapting = R"({"adaptCameraSize": true, "defaultSize": 384, "defaultAspectRatio": [4, 3]})";

class GraphicsCoreTest : public rendertest::RenderTest {};

// The expected sizes are half the screen height in pixels, halved again on a retina screen: 1200 /
// 2 = 600, but 1600 / 4 = 400. The grid step follows the same split, 1 or 0.5, so 10.3 goes to 10
// or 10.5. Two cases share the width 2048 and differ in retina, so width alone does not decide it.
TEST_F(GraphicsCoreTest, ScreensDecideRetinaTagsCameraSizeAndGrid) {
    struct Case {
        int width, height;
        bool retina;
        const char* tag;
        float size;
        float snappedX;  // 10.3 on the grid
    };
    const Case cases[] = {
        {2048, 1536, true, "retina", 384, 10.5f},
        {1920, 1080, false, "default", 540, 10},
        {2048, 1200, false, "default", 600, 10},
        {2560, 1600, true, "retina", 400, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // gtest has already run SetUp for this test, so each case ends the run before it and
        // starts a new one. Otherwise the cases would share one core, whose platform tags are
        // fixed at their first use.
        TearDown();
        SetUp();
        ServeConfiguration(kAdapting);
        // Configuration and screen have to be in place before the core reads them, so both come
        // ahead of the camera and of current().
        engine::Screen::SetSize({c.width, c.height});
        engine::Camera* camera = MakeCamera(384);
        VoGraphicsCore* core = VoGraphicsCore::current();
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->isRetina(), c.retina);
        EXPECT_EQ(core->platformTags(), std::vector<std::string>{c.tag});
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        EXPECT_FLOAT_EQ(core->CorrectSpriteArea(engine::Rect{10.3f, 0, 5, 5}).x, c.snappedX);
    }
}

TEST_F(GraphicsCoreTest, CameraSizingOnFourThreeSixteenNineAndTwentyOneNine) {
    // Limits on the half-width become size limits through the aspect: 683 across at 4:3 needs 512.25.
    struct Case {
        int width, height;
        float minWidth, maxWidth;
        float expected;
    };
    // A limit of 0 means no limit. On 1920x1080 a minimum of 1024 needs 1024 * 9 / 16 = 576, more
    // than the screen's 540, so the minimum wins; a minimum of 683 changes nothing, as 540 already
    // gives a half-width of 960. On 2560x1080 a maximum of 1024 allows 1024 * 1080 / 2560 = 432.
    const Case cases[] = {
        {1024, 768, 0, 0, 384},       {1920, 1080, 0, 0, 540},    {2560, 1080, 0, 0, 540},
        {1024, 768, 683, 0, 512.25f}, {1920, 1080, 683, 0, 540},  {2560, 1080, 683, 0, 540},
        {1920, 1080, 1024, 0, 576},   {2560, 1080, 0, 1024, 432}, {1024, 768, 0, 1024, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " min " << c.minWidth << " max "
                                        << c.maxWidth);
        TearDown();
        SetUp();
        ServeConfiguration(kAdapting);
        engine::Screen::SetSize({c.width, c.height});
        engine::Camera* camera = MakeCamera(384);
        auto* limits = camera->object()->AddComponent<VoCamera>();
        // The VoCamera asked the core when it was added, before its limits were set: size again with them.
        limits->minOrthographicWidth = c.minWidth;
        limits->maxOrthographicWidth = c.maxWidth;
        // The VoCamera was marked as configured when it was added, so an unforced pass would skip
        // it.
        VoGraphicsCore::current()->ConfigureCameras(true);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.expected);
        EXPECT_TRUE(limits->configured);
    }
}

// A size other than the design's is treated as a zoom and scaled in proportion: 192 is half of
// 384, so it becomes half of 540, which is 270. Forcing drops that ratio and sets the full 540.
TEST_F(GraphicsCoreTest, AnAuthoredZoomSurvivesUnlessForced) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    engine::Camera* camera = MakeCamera(192);
    VoGraphicsCore* core = VoGraphicsCore::current();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 270);
    core->ConfigureCameras(true);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 540);
}

TEST_F(GraphicsCoreTest, AVoCameraIsSizedOnceAndCanKeepItsSize) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    // Scene data fills the fields before the VoCamera asks the core, so its limits count in the
    // first sizing and no forced pass is needed.
    engine_->builder().LoadSceneNow("cameras", nlohmann::json::parse(R"({"objects": [
      {"name": "Sized", "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "VoCamera"}]},
      {"name": "Kept", "components": [{"type": "Camera", "orthographicSize": 300},
                                      {"type": "VoCamera", "retainOrthographicSize": true, "maxOrthographicSize": 250}]}
    ]})"));
    auto* sized = engine_->FindObject("Sized")->GetComponent<engine::Camera>();
    auto* kept = engine_->FindObject("Kept")->GetComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(sized->orthographicSize(), 540);
    // Retaining the size exempts a camera from scaling but not from its limits: 300 is cut to the
    // maximum of 250.
    EXPECT_FLOAT_EQ(kept->orthographicSize(), 250);
    sized->SetOrthographicSize(100);
    // Scaled again as a zoom, 100 would become 100 * 540 / 384 = 140.625.
    VoGraphicsCore::current()->ConfigureCameras(false);
    EXPECT_FLOAT_EQ(sized->orthographicSize(), 100);  // configured already
}

// A size that has been scaled must not be scaled again: 384 becomes 540 once, and a second pass in
// proportion would give 540 * 540 / 384 = 759.375.
TEST_F(GraphicsCoreTest, ACameraKeptAcrossSceneLoadsIsNotScaledAgain) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    // The scene brings its own core, so each load makes a new one that meets the kept camera
    // already sized.
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Core", "components": [{"type": "VoGraphicsCore"}]},
      {"name": "SceneCamera", "components": [{"type": "Camera", "orthographicSize": 384}]}]})");
    engine::Camera* persistent = MakeCamera(384, "Persistent");
    engine_->KeepAcrossSceneLoads(persistent->object());
    for (int i = 0; i < 3; ++i) {
        engine_->builder().LoadSceneNow("scene", scene);
        // Each scene's own camera is new and sized by that scene's core; the kept one stays as it was sized.
        EXPECT_FLOAT_EQ(engine_->FindObject("SceneCamera")->GetComponent<engine::Camera>()->orthographicSize(), 540);
        EXPECT_FLOAT_EQ(persistent->orthographicSize(), 540) << "scene start " << i;
        Frames(1);
    }
    // Forcing still sizes it.
    persistent->SetOrthographicSize(100);
    VoGraphicsCore::current()->ConfigureCameras(true);
    EXPECT_FLOAT_EQ(persistent->orthographicSize(), 540);
}

TEST_F(GraphicsCoreTest, WithoutAdaptationCamerasKeepTheirSize) {
    engine::Screen::SetSize({1920, 1080});
    engine::Camera* camera = MakeCamera(384);
    VoGraphicsCore* core = VoGraphicsCore::current();
    EXPECT_FALSE(core->configuration().adaptCameraSize);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 384);
    EXPECT_FLOAT_EQ(core->originalCameraSize(), 384);
    EXPECT_FLOAT_EQ(core->originalAspect(), 4.0f / 3.0f);
    EXPECT_EQ(core->view(), camera);
}

TEST_F(GraphicsCoreTest, AMissingConfigurationFallsBackToTheDefaults) {
    // Overrides and asset root are both taken away before the core is first asked for, so it finds
    // no configuration in either place.
    engine::Resources::ClearOverrides();
    engine::Resources::SetRoot("/nonexistent-kestrava-assets");
    VoGraphicsCore* core = VoGraphicsCore::current();
    const VoTech::VoGraphicsConfiguration& c = core->configuration();
    EXPECT_FALSE(c.adaptCameraSize);
    EXPECT_FLOAT_EQ(c.defaultSize, 384);
    EXPECT_FLOAT_EQ(c.defaultAnimationFps, 30);
    EXPECT_TRUE(core->useSplitAlpha());
    ASSERT_NE(core->configuration().GetDefaultMaterial(), nullptr);
    EXPECT_EQ(core->configuration().GetDefaultMaterial()->shader().name(), "VoTech/Sprite");
    // The root is static and would outlast this test, so it goes back to the project's assets.
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
}

TEST_F(GraphicsCoreTest, TheProjectConfigurationAdaptsCameras) {
    // With the overrides cleared, the configuration comes from the asset root. The expectations
    // below depend on that project data and have to change with it.
    engine::Resources::ClearOverrides();
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    VoGraphicsCore* core = VoGraphicsCore::current();
    EXPECT_TRUE(core->configuration().adaptCameraSize);
    EXPECT_FLOAT_EQ(core->originalCameraSize(), 384);
    EXPECT_FALSE(core->configuration().ceilCoordinates);
}

// A game's configuration: one more tag on tall screens, and an excluded one.
class TallConfiguration final : public VoTech::VoGraphicsConfiguration {
public:
    // The base fills first, so its tags come ahead of the added one: retina, then tall.
    void FillPlatformTags(std::vector<std::string>& tags) const override {
        VoGraphicsConfiguration::FillPlatformTags(tags);
        if (engine::Screen::height() > 800) tags.emplace_back("tall");
    }
    // This adds one at any height, while the tag needs a screen above 800, so for this class's tag
    // the count is an upper limit and not an exact number.
    int CountPlatformTags() const override { return VoGraphicsConfiguration::CountPlatformTags() + 1; }
    void FillExcludedPlatformTags(std::vector<std::string>& tags) const override { tags.emplace_back("hover"); }
    int CountExcludedPlatformTags() const override { return 1; }
};

TEST_F(GraphicsCoreTest, ARegisteredSubclassSuppliesItsTags) {
    // The type field in the JSON is looked up by this name, so registration comes before the core
    // reads the configuration.
    VoTech::VoGraphicsConfiguration::RegisterType("Test.TallConfiguration",
                                                  [] { return std::make_shared<TallConfiguration>(); });
    ServeConfiguration(R"({"type": "Test.TallConfiguration", "defaultSize": 300})");
    engine::Screen::SetSize({2048, 1536});
    VoGraphicsCore* core = VoGraphicsCore::current();
    EXPECT_NE(dynamic_cast<TallConfiguration*>(&core->configuration()), nullptr);
    EXPECT_FLOAT_EQ(core->originalCameraSize(), 300);
    EXPECT_EQ(core->platformTags(), (std::vector<std::string>{"retina", "tall"}));
    EXPECT_EQ(core->excludedPlatformTags(), std::vector<std::string>{"hover"});
    // The tags are fixed at their first use.
    engine::Screen::SetSize({1024, 768});
    // A fresh reading at 1024x768 would give neither tag: the screen is not retina and is not
    // above 800.
    EXPECT_EQ(core->platformTags(), (std::vector<std::string>{"retina", "tall"}));
}

TEST_F(GraphicsCoreTest, AnUnknownConfigurationTypeIsLoggedAndReadAsTheBase) {
    // An unknown type loses the subclass but not the data: the base configuration still takes
    // defaultSize 200 from the same JSON.
    ServeConfiguration(R"({"type": "Nobody.Knows", "defaultSize": 200})");
    VoGraphicsCore* core = VoGraphicsCore::current();
    EXPECT_TRUE(Logged("unknown type Nobody.Knows"));
    EXPECT_FLOAT_EQ(core->originalCameraSize(), 200);
}

// The answer is true as long as no tag differs from default, so an empty list passes too.
TEST_F(GraphicsCoreTest, DefaultTags) {
    using Tags = std::vector<std::string>;
    EXPECT_TRUE(VoGraphicsCore::AreDefaultTags(Tags{"default", "default"}));
    EXPECT_FALSE(VoGraphicsCore::AreDefaultTags(Tags{"default", "retina"}));
    EXPECT_TRUE(VoGraphicsCore::AreDefaultTags(Tags{}));
}

TEST_F(GraphicsCoreTest, SnappingRoundsHalvesToEvenAndKeepsTheSize) {
    VoGraphicsCore* core = VoGraphicsCore::current();
    struct Case {
        float in, scale, out;
    };
    // The position is divided by the scale, rounded and multiplied back. 10.25 at 0.5 is 20.5
    // steps, a tie that goes to the even 20 and so to 10; 10.75 is 21.5 steps and goes to 22, so
    // to 11. At scale 4, 6 is 1.5 steps and becomes 2 steps, or 8.
    const Case cases[] = {{10.5f, 1, 10},     {11.5f, 1, 12},       {-0.5f, 1, 0},      {-2.5f, 1, -2}, {3.49f, 1, 3},
                          {10.25f, 0.5f, 10}, {10.3f, 0.5f, 10.5f}, {10.75f, 0.5f, 11}, {7, 4, 8},      {6, 4, 8}};
    for (const Case& c : cases) {
        engine::Rect r = core->CorrectSpriteArea(engine::Rect{c.in, c.in, 33.3f, 12.7f}, c.scale);
        // Rounding -0.5 may give negative zero, which EXPECT_FLOAT_EQ accepts as 0.
        EXPECT_FLOAT_EQ(r.x, c.out) << c.in << " at " << c.scale;
        EXPECT_FLOAT_EQ(r.y, c.out);
        EXPECT_FLOAT_EQ(r.width, 33.3f);
        EXPECT_FLOAT_EQ(r.height, 12.7f);
    }
}

TEST_F(GraphicsCoreTest, ANonPositiveScaleIsLoggedAndSnapsOnTheUnitGrid) {
    VoGraphicsCore* core = VoGraphicsCore::current();
    for (float scale : {0.0f, -2.0f}) {
        // Cleared for each scale, so the message has to come from this call and not from the one
        // before.
        logged.clear();
        engine::Rect r = core->CorrectSpriteArea(engine::Rect{2.5f, 3.6f, 1, 1}, scale);
        EXPECT_FLOAT_EQ(r.x, 2);
        EXPECT_FLOAT_EQ(r.y, 4);
        EXPECT_TRUE(Logged("Scale can't be 0 or negative"));
    }
}

TEST_F(GraphicsCoreTest, CeilCoordinatesRoundUp) {
    ServeConfiguration(R"({"ceilCoordinates": true})");
    VoGraphicsCore* core = VoGraphicsCore::current();
    // Up means toward positive infinity, not away from zero: -0.9 becomes 0 rather than -1.
    engine::Rect r = core->CorrectSpriteArea(engine::Rect{10.1f, -0.9f, 1, 1});
    EXPECT_FLOAT_EQ(r.x, 11);
    EXPECT_FLOAT_EQ(r.y, 0);
}

// A scene camera component on the core's object.
class FieldCamera final : public engine::Component, public VoTech::IVoGraphicsCoreConfigurable {
public:
    void OnCoreConfigured(VoGraphicsCore& core, bool force) override {
        ++calls;
        lastForce = force;
        seenSize = core.originalCameraSize();
    }
    int calls = 0;
    // Starts as true, so a false after the first sizing has to come from a call.
    bool lastForce = true;
    float seenSize = 0;
};

TEST_F(GraphicsCoreTest, ConfigurableComponentsOnTheCoreObjectHearOfTheSizing) {
    engine::ComponentRegistry::Register<FieldCamera>("FieldCamera");
    engine_->builder().LoadSceneNow("field", nlohmann::json::parse(R"({"objects": [
      {"name": "Core", "components": [{"type": "VoGraphicsCore"}, {"type": "FieldCamera"}]}]})"));
    auto* field = engine_->FindObject("Core")->GetComponent<FieldCamera>();
    // Loading wakes the core, which runs one unforced sizing. The scene has no engine camera, and
    // the component is told all the same.
    EXPECT_EQ(field->calls, 1);
    EXPECT_FALSE(field->lastForce);
    EXPECT_FLOAT_EQ(field->seenSize, 384);
    VoGraphicsCore::current()->ConfigureCameras(true);
    EXPECT_EQ(field->calls, 2);
    EXPECT_TRUE(field->lastForce);
}

TEST_F(GraphicsCoreTest, TheCoreSeesCamerasOfItsSceneThatAreNotEnabledYet) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    // The core is authored before the camera: when it wakes, the camera has not run its enable callback.
    engine_->builder().LoadSceneNow("order", nlohmann::json::parse(R"({"objects": [
      {"name": "Core", "components": [{"type": "VoGraphicsCore", "mainCamera": {"ref": "View"}}]},
      {"name": "View", "components": [{"type": "Camera", "orthographicSize": 384}]}]})"));
    auto* view = engine_->FindObject("View")->GetComponent<engine::Camera>();
    // The size changed during the load, so the core must not limit itself to cameras that are
    // already enabled.
    EXPECT_FLOAT_EQ(view->orthographicSize(), 540);
    EXPECT_EQ(VoGraphicsCore::current()->view(), view);
}

TEST_F(GraphicsCoreTest, FindCameraForUsesTheCullingMask) {
    engine::Camera* world = MakeCamera(384, "World");
    // The two masks share no layer, so the order in which the cameras were made cannot decide the
    // answer.
    world->SetCullingMask(engine::LayerBit(0));
    engine::Camera* ui = MakeCamera(384, "UI");
    ui->SetCullingMask(engine::LayerBit(5));
    Object* button = Object::Create("Button");
    button->SetLayer(5);
    Object* hidden = Object::Create("Hidden");
    hidden->SetLayer(9);
    EXPECT_EQ(VoGraphicsCore::FindCameraFor(button), ui);
    // Neither mask includes layer 9, so callers have to expect null.
    EXPECT_EQ(VoGraphicsCore::FindCameraFor(hidden), nullptr);
}

TEST_F(GraphicsCoreTest, TheHalfTexelOffsetOnlyForTheOldDevice) {
    auto make = [] {
        engine::Material* made = engine::Material::Create("VoTech/Sprite");
        made->SetMainTexture(engine::Texture::Create(4, 2));
        return made;
    };
    engine::Material* material = make();
    VoGraphicsCore::current()->CorrectMaterialTextureOffset(material, "_MainTex");
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), (engine::Vec2{0, 0}));

    // A new run, whose graphics core reads the device again (the run's end took its assets with it).
    TearDown();
    SetUp();
    material = make();
    // The device version is static and outlasts the run, so the old value is kept and put back at
    // the end.
    const std::string device = engine::Screen::deviceVersion();
    engine::Screen::SetDeviceVersion("Direct3D 9.0c [old]");
    VoGraphicsCore::current()->CorrectMaterialTextureOffset(material, "_MainTex");
    // Half a texel of the 4 by 2 texture is 0.5 / 4 = 0.125 across and 0.5 / 2 = 0.25 vertically,
    // with the vertical part negated.
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), (engine::Vec2{0.125f, -0.25f}));
    engine::Screen::SetDeviceVersion(device);
}

}  // namespace
