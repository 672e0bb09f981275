// The movers: their paths as functions (an ellipse run backwards, the hypotrochoid's deltoid, the wave's swing
// and turn), the refusal of a wave of length 0 and of circles of scale 0, and the components on a frame
// clock: a wave on an object turned by 90° travels up and swings along x, gravity stands still while its
// controller is paused, and a spiral of constant width.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/time/time_manager.h"
#include "tests/ui/ui_fixture.h"
#include "ui/movers.h"

namespace uitest {
namespace {

using engine::Vec2;
using VoTech::EllipsePose;
using VoTech::HypotrochoidPose;
using VoTech::HypotrochoidShape;

TEST(MoverPathsTest, AnEllipseRunBackwardsHeadsWithoutTheHalfTurn) {
    // At 0° on an ellipse of 40 × 20 about (5, 5): the rightmost point, heading straight up or down.
    const auto forwards = EllipsePose(40, 20, 0, {5, 5}, 0, true);
    const auto backwards = EllipsePose(40, 20, 0, {5, 5}, 0, false);
    EXPECT_NEAR(forwards.position.x, 45, 1e-4f);
    EXPECT_NEAR(forwards.position.y, 5, 1e-4f);
    EXPECT_NEAR(std::fmod(forwards.heading - backwards.heading + 360, 360), 180, 1e-3f);
    EXPECT_NEAR(backwards.heading, -90, 1e-3f);
    // A quarter on, at the top: run backwards (clockwise) it heads along +x, forwards along −x.
    const auto top = EllipsePose(40, 20, 0, {5, 5}, 90, false);
    EXPECT_NEAR(top.position.y, 25, 1e-4f);
    EXPECT_NEAR(top.heading, 0, 1e-3f);
    EXPECT_NEAR(EllipsePose(40, 20, 0, {5, 5}, 90, true).heading, 180, 1e-3f);
}

TEST(MoverPathsTest, AHypotrochoidWithThreeTimesTheCircleAndDOfItsRadiusIsADeltoid) {
    const HypotrochoidShape shape = HypotrochoidShape::Of(90, 3);
    EXPECT_FLOAT_EQ(shape.r2, 30);
    EXPECT_FLOAT_EQ(shape.r1r2, 60);
    EXPECT_FLOAT_EQ(shape.r1r2r2, 2);
    // The three cusps lie on the outer circle, 120° apart; between them the curve comes in to a third of it.
    constexpr float kPi = 3.14159265f;
    for (int k = 0; k < 3; ++k) {
        const Vec2 cusp = HypotrochoidPose(shape, shape.r2, 1, 0, {0, 0}, 2 * kPi * static_cast<float>(k) / 3).position;
        EXPECT_NEAR(cusp.Length(), 90, 1e-3f) << k;
        const Vec2 waist =
            HypotrochoidPose(shape, shape.r2, 1, 0, {0, 0}, 2 * kPi * static_cast<float>(k) / 3 + kPi / 3).position;
        EXPECT_NEAR(waist.Length(), 30, 1e-3f) << k;
    }
}

TEST(MoverPathsTest, ZerosThatWouldDivideAreRefused) {
    EXPECT_TRUE(VoTech::WaveRefusal(0));
    EXPECT_FALSE(VoTech::WaveRefusal(30));
    EXPECT_TRUE(VoTech::HypotrochoidRefusal(100, 0));
    EXPECT_TRUE(VoTech::HypotrochoidRefusal(0, 3));
    EXPECT_FALSE(VoTech::HypotrochoidRefusal(100, 3));
}

class MoversTest : public UiTest {
protected:
    template <class T>
    T* Mover(engine::Vec3 at, float rotation = 0) {
        engine::Object* o = engine::Object::Create("Decoration");
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalRotation(rotation);
        return o->AddComponent<T>();
    }
};

TEST_F(MoversTest, AWaveTurnedUpTravelsUpAndSwingsAlongX) {
    auto* wave = Mover<VoTech::MoveWave>({10, 20, 5}, 90);
    wave->speed = 30;
    wave->Ampliphy = 10;
    wave->WaveLength = 30;
    Frames(61);  // a second of travel after the first frame
    const engine::Vec3 p = wave->transform().position();
    const float s = wave->totalElapsed;
    EXPECT_NEAR(s, 30, 0.6f);
    EXPECT_NEAR(p.y, 20 + s, 1e-3f);
    EXPECT_NEAR(p.x, 10 - 10 * std::sin(s / 30), 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_NEAR(wave->transform().rotation(), 90 + (7.0f / 30) * std::cos(s / 30) * VoTech::kRadToDeg, 1e-3f);
}

TEST_F(MoversTest, AWaveOfLength0IsRefusedAndStaysWhereItIs) {
    // As a scene reads it: the fields are set before the mover wakes.
    engine::Object* o = engine::Object::Create("Decoration");
    o->SetActive(false);
    o->transform().SetLocalPosition({3, 4, 0});
    std::vector<std::string> errors;
    const engine::Connection log = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    auto* wave = o->AddComponent<VoTech::MoveWave>();
    wave->WaveLength = 0;
    wave->speed = 50;
    o->SetActive(true);
    Frames(10);
    EXPECT_FALSE(wave->enabled());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("wave length is 0"), std::string::npos) << errors[0];
    const engine::Vec3 p = o->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(p, engine::Vec3(3, 4, 0));
}

TEST_F(MoversTest, GravityStandsStillWhileItsControllerIsPaused) {
    auto* stone = Mover<VoTech::MoveGravity>({0, 0, 0});
    stone->speed = 60;
    stone->Gravity = {0, -120, 0};
    Frames(2);
    const engine::Vec3 before = stone->transform().position();
    EXPECT_GT(before.x, 0);
    stone->time()->SetLocalIsPaused(true);
    Frames(30);
    EXPECT_EQ(stone->transform().position(), before);
    const engine::Vec3 velocity = stone->Velocity;
    stone->time()->SetLocalIsPaused(false);
    Frames(30);
    EXPECT_LT(stone->Velocity.y, velocity.y) << "it falls again";
}

TEST_F(MoversTest, ASpiralWithoutGrowthSwingsAsWideAsItsStartRadius) {
    auto* smoke = Mover<VoTech::MoveSpiral>({100, 0, 0});
    smoke->speed = 10;
    smoke->rotationSpeed = 90;
    smoke->startRadius = 25;
    float widest = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(smoke->transform().position().x - 100));
    }
    EXPECT_NEAR(widest, 25, 0.05f);
    EXPECT_NEAR(smoke->transform().position().y, 10 * smoke->totalElapsed, 1e-3f);
}

}  // namespace
}  // namespace uitest
