// The battle field camera: its size capped so that the visible width stays within the authored maximum, no
// zoom where the screen already shows the capped size, and the move from the opening view to the battle
// view once the battle asks for it, ending exactly on the view however long a frame takes.
#include <gtest/gtest.h>

#include <string>

#include "battle/field_camera.h"
#include "engine/graphics/camera.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleFieldCameraConfiguration;

class FieldCameraTest : public battletest::BattleTest {
protected:
    // A scene with the camera (at height y, of the given size) and a battle without a board.
    BattleFieldCameraConfiguration* Load(float y, float size, float maxWidth) {
        const std::string scene = R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, )" +
                                  std::to_string(y) + R"(, -100],
           "components": [{"type": "Camera", "orthographicSize": )" +
                                  std::to_string(size) + R"(},
             {"type": "BattleFieldCameraConfiguration", "maxWidth": )" +
                                  std::to_string(maxWidth) + R"(,
              "moveSpeed": 400, "zoomSpeed": 1000}]},
          {"name": "Battle", "components": [{"type": "BattleScene"}]}]})";
        eng().LoadSceneNow("camera", nlohmann::json::parse(scene));
        camera = eng().FindObject("Main Camera")->GetComponent<engine::Camera>();
        return eng().FindObject("Main Camera")->GetComponent<BattleFieldCameraConfiguration>();
    }
    float original() const { return VoTech::VoGraphicsCore::current()->originalCameraSize(); }
    float height() const { return camera->transform().position().y; }

    engine::Camera* camera = nullptr;
};

TEST_F(FieldCameraTest, AWideScreenCapsTheSizeToTheMaximumWidth) {
    BattleFieldCameraConfiguration* config = Load(0, 384, 1000);
    ASSERT_NE(config, nullptr);
    camera->SetAspect(2.5f);
    // 2 × 2.5 × the original size is wider than 1000: floor(1000 / (2 × 2.5)).
    EXPECT_EQ(config->maxSize(), 200);
    camera->SetAspect(1.0f);
    EXPECT_EQ(config->maxSize(), 200) << "the size is computed once";
}

TEST_F(FieldCameraTest, ACameraAlreadyAtTheCapIsSetToItAndNeverZooms) {
    BattleFieldCameraConfiguration* config = Load(-40, 384, 100000);
    ASSERT_NE(config, nullptr);
    config->OnCoreConfigured(*VoTech::VoGraphicsCore::current(), false);
    EXPECT_FALSE(config->enabled());
    EXPECT_EQ(camera->orthographicSize(), config->maxSize());
    eng().FindComponent<Kestrava::BattleScene>()->turns().zoomIn = true;
    Frames(30);
    EXPECT_EQ(height(), -40);
    EXPECT_EQ(camera->orthographicSize(), config->maxSize());
}

TEST_F(FieldCameraTest, TheCameraOpensWideAndMovesToTheBattleViewStoppingExactlyOnIt) {
    BattleFieldCameraConfiguration* config = Load(-40, 100, 1000);
    ASSERT_NE(config, nullptr);
    config->OnCoreConfigured(*VoTech::VoGraphicsCore::current(), false);
    ASSERT_TRUE(config->enabled());
    EXPECT_EQ(config->zoomInPosition(), -40);
    EXPECT_EQ(config->zoomInSize(), config->maxSize());
    Frames(1);
    // The opening view.
    EXPECT_EQ(height(), 0);
    EXPECT_EQ(camera->orthographicSize(), original());
    EXPECT_EQ(config->state(), BattleFieldCameraConfiguration::State::ZoomOut);

    Kestrava::BattleScene* battle = eng().FindComponent<Kestrava::BattleScene>();
    battle->turns().zoomIn = true;
    ASSERT_LT(config->maxSize(), original());
    Frames(1, 0.025f);  // 10 units of height at 400 a second
    EXPECT_FLOAT_EQ(height(), -10);
    EXPECT_EQ(config->state(), BattleFieldCameraConfiguration::State::None);
    Frames(1, 1.0f);  // one long frame overshoots: both stop on the battle view
    EXPECT_EQ(height(), -40);
    EXPECT_EQ(camera->orthographicSize(), config->maxSize());
    EXPECT_EQ(config->state(), BattleFieldCameraConfiguration::State::ZoomIn);

    battle->turns().zoomIn = false;
    Frames(1, 1.0f);
    EXPECT_EQ(height(), 0);
    EXPECT_EQ(config->state(), BattleFieldCameraConfiguration::State::ZoomOut);
}

}  // namespace
