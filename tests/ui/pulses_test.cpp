// The pulses: the triangle wave and its easing, the position pulse moving its target from its origin and
// pausing while its opacity controller hides it, the rotation pulse turning the short way, the scale pulse held
// at its target, the opacity pulse on anything with an opacity.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/ui/ui_fixture.h"
#include "ui/pulses.h"

namespace uitest {
namespace {

using VoTech::EasingType;
using VoTech::PositionPulse;
using VoTech::PulsePhase;
using VoTech::RotationPulse;

// One full swing lasts two periods. At 10.25 s with a period of 0.5, 20.5 periods have passed: 20
// is even, so the wave is rising and stands at 0.5. At 3 s with a period of 2 it is 1.5 periods,
// so it is falling and has 1 − 0.5 = 0.5 left.
TEST(PulsePhaseTest, TheWaveRisesOverOnePeriodAndFallsOverTheNext) {
    struct Case {
        float elapsed, period, phase;
    } cases[] = {{0, 0.5f, 0},         {0.25f, 0.5f, 0.5f}, {0.5f, 0.5f, 1},
                 {0.75f, 0.5f, 0.5f},  {1, 0.5f, 0},        {1.5f, 0.5f, 1},
                 {10.25f, 0.5f, 0.5f}, {3, 2, 0.5f},        {4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " s of " << c.period);
        EXPECT_NEAR(PulsePhase(c.elapsed, c.period), c.phase, 1e-5f);
    }
}

TEST(PulsePhaseTest, APulseWithoutAPeriodStandsOnItsOrigin) {
    // A period of 0 or NaN would spread infinities or NaN into positions if it were divided by.
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for "not above 0" can miss it.
    for (float period : {0.0f, -1.0f, std::nanf("")})
        for (float t : {0.0f, 0.3f, 7.0f}) EXPECT_EQ(PulsePhase(t, period), 0.0f) << period << " " << t;
}

TEST(PulseEasingTest, AnEasingOutsideTheTableIsLoggedAndTheWaveIsUsedAsItIs) {
    EXPECT_EQ(VoTech::PulseEasing(static_cast<EasingType>(99), "Test"), nullptr);
    // Null stands for no curve: the phase comes back unchanged, so a pulse with an unknown easing
    // still moves.
    EXPECT_EQ(VoTech::EasePhase(nullptr, 0.4f), 0.4f);
    EXPECT_NE(VoTech::PulseEasing(EasingType::easeOutBack, "Test"), nullptr);
}

TEST(RotationPulseTest, TheTurnTakesTheShortWayBetweenTheTwoAngles) {
    // From 350 to 10 degrees through 0 (360), never through 180.
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(350, 10, 0), 350);
    // The plain difference 10 − 350 = −340 is more than half a turn, so 360 is added and the turn
    // is +20: halfway is 350 + 10 = 360. The result isn't wrapped, which is why the end is 370 and
    // not 10.
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(350, 10, 1), 370);
    // The other way round, 350 − 10 = 340 becomes −20, and halfway is 10 − 10 = 0.
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(0, 90, 0.5f), 45);
    // The phase is held within 0..1: an overshooting curve does not turn past the end.
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(0, 90, 1.3f), 90);
    EXPECT_FLOAT_EQ(RotationPulse::AngleAt(0, 90, -0.2f), 0);
}

// The tests write their scenes as JSON, so the pulses get their fields and references the way a
// scene file gives them, before they start.
class PulsesTest : public UiTest {
protected:
    engine::Object* Root(const char* name) { return eng().activeScene().FindRoot(name); }
    void Load(const char* text) { eng().LoadSceneNow("pulses", nlohmann::json::parse(text)); }
};

TEST_F(PulsesTest, APositionPulseIsAtItsOriginThenTheFullOffsetAfterOnePeriodAndBackAfterTwo) {
    Load(R"({"objects": [{"name": "Arrow", "position": [5, 20, -1],
        "components": [{"type": "PositionPulse", "offset": [0, 10, 0], "period": 0.5, "easing": 0}]}]})");
    engine::Object* arrow = Root("Arrow");
    auto* pulse = arrow->GetComponent<PositionPulse>();
    // A quarter of a second a frame: the pulse starts in the first frame and moves from the second on.
    Frames(1, 0.25f);
    // The first frame only records the origin; the arrow hasn't moved yet.
    EXPECT_EQ(arrow->transform().localPosition(), (engine::Vec3{5, 20, -1}));
    EXPECT_EQ(pulse->origin(), (engine::Vec3{5, 20, -1}));
    struct Step {
        float elapsed, y;
    } steps[] = {{0.25f, 25}, {0.5f, 30}, {0.75f, 25}, {1.0f, 20}, {1.5f, 30}};
    // The wave is worked out by hand: 0.25 s of a 0.5 s period is phase 0.5, so y = 20 + 0.5 × 10
    // = 25. At 1.5 s three periods have passed and the arrow is at the top again, at 30. The small
    // margin in the loop keeps float rounding from costing an extra frame.
    for (const Step& s : steps) {
        while (pulse->elapsed() < s.elapsed - 1e-4f) Frames(1, 0.25f);
        SCOPED_TRACE(s.elapsed);
        EXPECT_NEAR(arrow->transform().localPosition().y, s.y, 1e-4f);
        EXPECT_FLOAT_EQ(arrow->transform().localPosition().x, 5);
        EXPECT_FLOAT_EQ(arrow->transform().localPosition().z, -1);
    }
}

TEST_F(PulsesTest, AnOvershootingCurveCarriesThePositionPastTheOffsetButTheScaleStopsAtItsTarget) {
    Load(R"({"objects": [
        {"name": "Arrow", "components": [{"type": "PositionPulse", "offset": [0, 10, 0], "period": 1, "easing": 28}]},
        {"name": "Badge", "components": [{"type": "ScalePulse", "targetScale": [2, 2, 1], "period": 1, "easing": 28}]}]})");
    float highest = 0, largest = 0;
    // 150 frames are 2.5 s, more than the full swing of 2 s, so the largest values of both pulses
    // fall within the run.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        highest = std::max(highest, Root("Arrow")->transform().localPosition().y);
        largest = std::max(largest, Root("Badge")->transform().localScale().x);
    }
    EXPECT_GT(highest, 10.5f);  // easeOutBack overshoots by about a tenth
    EXPECT_LE(largest, 2.0f + 1e-5f);
    // The lower bound shows that the scale does reach its target, and isn't just kept below it.
    EXPECT_GT(largest, 1.99f);
}

TEST_F(PulsesTest, APositionPulseMovesOnlyWhileItsControllerShowsItAndGoesOnWhereItStopped) {
    Load(R"({"objects": [{"name": "Bubble", "components": [{"type": "VoOpacityController", "startOpacity": 0}],
        "children": [{"name": "Arrow", "components": [{"type": "PositionPulse", "offset": [10, 0, 0], "period": 1,
            "opacityController": {"ref": "Bubble"}}]}]}]})");
    auto* controller = Root("Bubble")->GetComponent<VoTech::VoOpacityController>();
    auto* pulse = Root("Bubble")->transform().object()->GetComponentInChildren<PositionPulse>();
    // Hidden from the start, the pulse doesn't count time at all: elapsed is still 0 after ten
    // frames.
    Frames(10);
    EXPECT_FALSE(pulse->visible());
    EXPECT_FALSE(pulse->animating());
    EXPECT_EQ(pulse->elapsed(), 0);

    controller->SetOpacity(1);
    // 20 frames are a third of a second. The bounds below ask for a little less, which leaves room
    // for the frames in which the pulse notices that it is shown.
    Frames(20);
    EXPECT_TRUE(pulse->animating());
    const float shown = pulse->elapsed();
    EXPECT_GT(shown, 0.25f);
    const float x = pulse->object()->transform().localPosition().x;
    EXPECT_GT(x, 2.5f);

    controller->SetOpacity(0);
    Frames(20);
    EXPECT_FALSE(pulse->animating());
    // Both the clock and the position are held while it is hidden, so the arrow neither jumps back
    // nor drifts.
    EXPECT_FLOAT_EQ(pulse->elapsed(), shown);
    EXPECT_FLOAT_EQ(pulse->object()->transform().localPosition().x, x);

    // Shown again, it goes on from the phase it had, not from the start.
    controller->SetOpacity(1);
    Frames(3);
    EXPECT_GT(pulse->elapsed(), shown);
    // Three frames are 0.05 s, so the clock may have gone on by less than 0.1 s; time counted
    // while hidden would add a third of a second.
    EXPECT_LT(pulse->elapsed(), shown + 0.1f);
}

TEST_F(PulsesTest, AnOriginSetBeforeThePulseStartsIsTheOneItSwingsFrom) {
    engine::Object* o = engine::Object::Create("Arrow");
    o->transform().SetLocalPosition({100, 100, 0});
    auto* pulse = o->AddComponent<PositionPulse>();
    pulse->offset = {0, -8, 0};
    // Without this call the pulse would take the object's own position, (100, 100), as its origin
    // when it starts.
    pulse->SetOrigin({0, 50, 0});
    EXPECT_TRUE(pulse->originSet());
    // Puts the target on its origin at once, before any frame has run.
    pulse->Refresh();
    EXPECT_EQ(o->transform().localPosition(), (engine::Vec3{0, 50, 0}));
    Frames(31);  // half a second of movement
    // The first of the 31 frames starts the pulse and 30 move it: at 0.5 s of a 1 s period y is
    // about 50 − 8 × 0.5 = 46.
    EXPECT_NEAR(o->transform().localPosition().y, 50 - 8 * VoTech::PulsePhase(pulse->elapsed(), 1), 1e-4f);
    EXPECT_LT(o->transform().localPosition().y, 50);
}

TEST_F(PulsesTest, ARotationPulseTurnsItsTargetFromItsOwnRotation) {
    Load(R"({"objects": [{"name": "Needle", "rotation": 30,
        "components": [{"type": "RotationPulse", "angleFrom": 350, "angleTo": 10, "period": 0.5}]}]})");
    auto* pulse = Root("Needle")->GetComponent<RotationPulse>();
    Frames(2);  // it starts, then moves
    // 80 frames are 1.33 s, more than the 1 s of a full swing, so both ends of the turn are
    // passed.
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        const float r = Root("Needle")->transform().localRotation();
        // The angles are added to the needle's own 30 and not wrapped: it swings between 380 and
        // 400. A turn the long way round would fall below 380.
        EXPECT_GE(r, 30 + 350 - 1e-3f);
        EXPECT_LE(r, 30 + 370 + 1e-3f);
    }
    EXPECT_FLOAT_EQ(pulse->origin(), 30);
}

TEST_F(PulsesTest, AnOpacityPulseSwingsTheOpacityOfAnythingThatHasOne) {
    Load(R"({"objects": [{"name": "Glow", "components": [{"type": "VoSprite"},
        {"type": "OpacityPulse", "opaque": {"ref": "Glow", "component": "VoSprite"}, "startValue": 0.2,
         "stopValue": 1, "period": 1}]}]})");
    auto* sprite = Root("Glow")->GetComponent<VoTech::VoSprite>();
    auto* pulse = Root("Glow")->GetComponent<VoTech::OpacityPulse>();
    Frames(30);
    // After half a second the phase is about 0.5, which gives 0.2 + 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(sprite->opacity(), 0.2f + 0.8f * PulsePhase(pulse->elapsed(), 1), 1e-5f);
    Frames(30);
    // 60 frames are exactly one period. The tolerance is far smaller than one frame's step of 0.8
    // / 60 = 0.013, so this pulse has to count its first frame too.
    EXPECT_NEAR(sprite->opacity(), 1.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(sprite->opacity(), 0.2f, 1e-3f);
}

TEST_F(PulsesTest, AnOpacityPulseWhoseOpaqueHasNoOpacityIsLoggedAndDoesNothing) {
    // The reference itself resolves, but to a component that has no opacity; the pulse must report
    // that and carry on without a target.
    Load(R"({"objects": [{"name": "Glow", "components": [{"type": "PositionPulse"},
        {"type": "OpacityPulse", "opaque": {"ref": "Glow", "component": "PositionPulse"}}]}]})");
    Frames(3);
    EXPECT_TRUE(Logged("its opaque has no opacity"));
}

}  // namespace
}  // namespace uitest
