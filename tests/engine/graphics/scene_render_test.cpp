// Rendering components read from scene data: a camera, a text line and sparks, loaded, drawn and copied.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/text_mesh.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

// Scenes written as JSON go through the scene builder, are run for a frame or two, and are then
// judged by the renderer's draw list, its pixels and the log. The first scene loads well, and one
// of its objects is also copied with Instantiate; the second names a font and a texture that do
// not exist. Font descriptions come from resource overrides, which must be in place before the
// scene that names them is loaded.
TEST_F(GraphicsTest, SceneDataBuildsCameraTextAndParticles) {
    engine::Resources::Override("Fonts/TestSans+20", R"({"file": "DejaVuSans.ttf", "size": 20})");
    // The camera's mask 1 is the bit of layer 0, so layer 3, whose bit is 8, stays unseen. The
    // sparks come from one burst with no speed and no fading, which keeps them full red around (0,
    // -10).
    auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 24, "backgroundColor": "#000000", "cullingMask": 1}]},
      {"name": "Label", "position": [0, 8, 0],
       "components": [{"type": "TextMesh", "text": "<color=#00ff00>Hi</color>", "font": "Fonts/TestSans+20",
                       "anchor": 4, "characterSize": 0.5}]},
      {"name": "Hidden", "layer": 3, "components": [{"type": "TextMesh", "text": "no", "font": "Fonts/TestSans+20"}]},
      {"name": "Sparks", "position": [0, -10, 0],
       "components": [{"type": "ParticleSystem", "burstCount": 5, "emissionRate": 0, "startSpeed": 0, "startSize": 10,
                       "startColor": "#ff0000", "fadeOut": false, "randomSeed": 9}]}
    ]})");
    engine_->builder().LoadSceneNow("render", scene);
    Frames(2);
    const auto& frame = renderer_->lastFrame();
    ASSERT_EQ(frame.passes.size(), 1u);
    ASSERT_EQ(frame.passes[0].items.size(), 2u);  // the text on layer 3 is culled
    engine::Image shot = renderer_->Screenshot();
    int green = 0, red = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            engine::Color32 c = shot.At(x, y);
            // Loose thresholds count strongly green or red pixels and pass over the soft edges of
            // the glyphs, whose exact values depend on the font.
            if (c.g > 150 && c.r < 80) ++green;
            if (c.r > 150 && c.g < 80) ++red;
        }
    EXPECT_GT(green, 10);
    EXPECT_GT(red, 4);

    // A copy carries the text, the font and the layout settings.
    engine::Object* label = engine_->FindObject("Label");
    ASSERT_NE(label, nullptr);
    // The copy is placed at y = -8, away from its original at y = 8, and is drawn as a third item
    // beside the label and the sparks.
    engine::Object* copy = engine_->Instantiate(*label, {0, -8, 0});
    auto* original = label->GetComponent<engine::TextMesh>();
    auto* copied = copy->GetComponent<engine::TextMesh>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), original->text());
    EXPECT_EQ(copied->font(), original->font());
    // The scene gives the anchor as the number 4, which is MiddleCenter; this checks both that
    // mapping and the copying.
    EXPECT_EQ(copied->anchor(), engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(copied->characterSize(), 0.5f);
    Frames(1);
    EXPECT_EQ(renderer_->lastFrame().passes[0].items.size(), 3u);
    // Overrides are static and would otherwise still answer for this font name in later tests.
    engine::Resources::ClearOverrides();
}

// A missing resource must not stop the load: the camera still gives a pass, and both missing names
// are reported in the same run.
TEST_F(GraphicsTest, MissingFontOrTextureIsLoggedAndDrawsNothing) {
    std::vector<std::string> errors;
    auto sub = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view m) {
        // Other levels are dropped, so the checks below also prove that the messages were logged
        // as errors.
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera"}]},
      {"name": "Label", "components": [{"type": "TextMesh", "text": "x", "font": "Fonts/NoSuchFont+10"}]},
      {"name": "Quad", "components": [{"type": "MeshFilter"},
        {"type": "MeshRenderer", "material": {"shader": "VoTech/Sprite", "textures": {"_MainTex": "textures/none"}}}]}
    ]})");
    engine_->builder().LoadSceneNow("broken", scene);
    Frames(1);
    EXPECT_TRUE(renderer_->lastFrame().passes.at(0).items.empty());
    // Looks for a part of a message, so text around it, such as the name of an object, does not
    // matter.
    auto has = [&](const std::string& part) {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("font not found: Fonts/NoSuchFont+10"));
    EXPECT_TRUE(has("texture not found: textures/none"));
}

}  // namespace
}  // namespace graphicstest
