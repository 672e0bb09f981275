// Projectile flights on a manual tick: each kind's flight time and its arrival event, the short-range skip,
// a mirrored arrow that points at its target, the start offset, the off-screen flight's side, edge and
// acceleration, the arc's height, the wait for a fading trail, a speed refused at load and a second Play.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/graphics/camera.h"
#include "model/board/partial_battle.h"
#include "tests/model/animation/board_animation_fixture.h"

using namespace Kestrava;
using boardanimationtest::kTick;

namespace {

// A battle whose current side the test picks; it binds over the board's fake battle.
class TurnBattle final : public Kestrava::PartialBattle {
public:
    // The battle lives on the stack of one test. Its current player starts as null and must be set
    // before a flight that asks for the side is played.
    explicit TurnBattle(Field* board) : PartialBattle("TurnBattle"), field_(board) {}
    Field* field() const override { return field_.get(); }
    IBattlePlayer* currentPlayer() const override { return player; }
    IBattlePlayer* player = nullptr;

private:
    engine::Ref<Field> field_;
    // Members are initialised in the order of declaration, so field_ is already set when the
    // battle is bound, and the binding is destroyed before field_ is.
    engine::Connection binding_ = BattleSeam::Bind(*this);
};

// Every flight of a test moves the one shared arrow, so flights must be played one after another.
// Shooter and victim stand in the same row, at x 880 and 1120, which makes 80 units a column. Most
// tests read the arrow straight after Play, before a frame has run, to check where a flight
// starts, and use Fly where the ticks of arrival and end matter.
class ProjectileAnimationsTest : public boardanimationtest::BoardAnimationTest {
protected:
    void SetUp() override {
        BoardAnimationTest::SetUp();
        camera = MakeCamera(384);
        // Centred on the middle row at y -500 with 384 above it, the view ends at y -116, the
        // height at which the off-screen flights enter.
        camera->transform().SetPosition({1000, -500, -100});
        shooter = StackOn(Tile(0, 1), hero, 100, false, "Archer");
        victim = StackOn(Tile(3, 1), enemy, 100, false, "Orc");
        engine::Object* arrow = engine::Object::Create("Arrow");
        // A spot far from every tile used here, so that an arrow put back after its flight is easy
        // to tell from one left at the target.
        arrow->transform().SetPosition({5, 5, 5});
        projectile = arrow->AddComponent<SpriteProjectile>();
        Frames(1, kTick);
    }
    template <class T>
    T* Flight(float speed, const std::string& name = "Volley") {
        auto* f = Make<T>(name);
        f->projectile = projectile;
        f->projectileSpeed = speed;
        f->SetOwner(shooter);
        f->SetTarget(victim->tile());
        return f;
    }
    // Ticks until finished: the ticks at which "apply" was current, and the total.
    struct Run {
        std::vector<int> applyAt;
        int finishedAt = -1;
    };
    Run Fly(ProjectileFlight* flight, int limit = 200, float dt = kTick) {
        Run run;
        flight->Play();
        for (int n = 0; n <= limit; ++n) {
            // Tick 0 is the state straight after Play. The event is read before the end is tested,
            // so one raised in the finishing frame is recorded too.
            if (HasEvent(flight, "apply")) run.applyAt.push_back(n);
            if (flight->isFinished()) {
                run.finishedAt = n;
                break;
            }
            Frames(1, dt);
        }
        return run;
    }
    engine::Vec3 ArrowAt() const { return projectile->transform().position(); }

    engine::Camera* camera = nullptr;
    CreatureStack* shooter = nullptr;
    CreatureStack* victim = nullptr;
    SpriteProjectile* projectile = nullptr;
};

TEST_F(ProjectileAnimationsTest, EachFlightTakesItsTimeAndRaisesItsEventOnArrival) {
    // The target stands 240 units right of the shooter; the camera's top edge is 384 above the board's
    // middle row and the up-and-down flight's top 500 (its event stays once it has ended).
    struct Case {
        const char* kind;
        std::function<ProjectileFlight*()> make;
        std::vector<int> applyAt;
        int finishedAt;
    };
    // Each flight is made only when its case runs, after the case before it has given the shared
    // arrow back. At 960 a flight of 240 units takes 0.25 s, so it arrives on tick 2 and is
    // finished one tick later.
    const std::vector<Case> cases{
        {"straight", [&] { return Flight<ProjectileAnimation>(960); }, {2}, 3},
        {"parabola",
         [&] {
             auto* f = Flight<ProjectileParabolaAnimation>(960);
             f->height = 100;
             return f;
         },
         {2},
         3},
        {"parabola between points",
         [&] {
             // The points lie 240 apart in y, which again makes 2 ticks. The 20 units between
             // their depths add nothing to the flight time.
             auto* f = Flight<ProjectileParabolaAnimation2>(960);
             f->startPosition = {0, 0, 10};
             f->endPosition = {0, 240, 30};
             return f;
         },
         {2},
         3},
        {"from beyond the screen",
         [&] {
             // At 90 degrees the arrow drops straight from the top edge: 384 units at 1536 take
             // 0.25 s, or 2 ticks.
             auto* f = Flight<ProjectileOutOfScreenAnimation>(1536);
             f->projectileAngle = 90;
             return f;
         },
         {2},
         3},
        {"up and down",
         [&] {
             // 384 + 116 puts the top 500 above the row, one tick at this speed. The event and the
             // end fall on the same tick here, unlike in the other cases.
             auto* f = Flight<ProjectileUpDownAnimation>(4000);
             f->offscreenOffset = 116;
             return f;
         },
         {4},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ProjectileFlight* flight = c.make();
        const Run run = Fly(flight);
        EXPECT_EQ(run.applyAt, c.applyAt);
        EXPECT_EQ(run.finishedAt, c.finishedAt);
        EXPECT_FLOAT_EQ(ArrowAt().x, 5) << "the own projectile is back";
        EXPECT_FLOAT_EQ(ArrowAt().y, 5);
        EXPECT_FALSE(projectile->visible());
    }
}

TEST_F(ProjectileAnimationsTest, AShotAtANeighbourSkipsTheFlightWithinItsRange) {
    auto* shot = Flight<ProjectileAnimation>(960);
    shot->SetTarget(Tile(1, 1));
    shot->skipRange = 1;
    const Run skipped = Fly(shot);
    EXPECT_EQ(skipped.applyAt, std::vector<int>{1}) << "the frame after Play";
    EXPECT_EQ(skipped.finishedAt, 2);
    EXPECT_FALSE(Logged("nothing flies"));

    bool shown = false;
    shot->skipRange = -1;
    shot->Play();
    // The neighbour is 80 units away, 0.083 s at this speed and so less than a tick. The arrow may
    // be visible only before the first frame, so it is looked at before each one.
    for (int n = 0; n < 5 && !shot->isFinished(); ++n) {
        shown = shown || projectile->visible();
        Frames(1, kTick);
    }
    EXPECT_TRUE(shown) << "without a range it always flies";
}

TEST_F(ProjectileAnimationsTest, AMirroredArrowPointsAtATargetOnItsLeftAndStaysUpright) {
    CreatureStack* leftFacing = StackOn(Tile(3, 2), enemy, 100, true, "Left");
    // At this low speed, and with no frame run, the arrow is still at its start when its direction
    // is measured.
    auto* shot = Flight<ProjectileAnimation>(100);
    shot->SetOwner(leftFacing);
    shot->SetTarget(Tile(0, 1));
    shot->flipOnRotation = true;
    shot->Play();
    const engine::Vec3 from = leftFacing->transform().position(), to = Tile(0, 1)->transform().position();
    // The arrow's own x axis taken into the world, mirroring included. This is the direction the
    // tip shows, which the rotation angle alone would not give.
    const engine::Vec3 tip = projectile->transform().TransformPoint({1, 0, 0}) - projectile->transform().position();
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    EXPECT_NEAR(tip.x, (to.x - from.x) / length, 1e-4f);
    EXPECT_NEAR(tip.y, (to.y - from.y) / length, 1e-4f) << "tilted toward the target, not away from it";
    const engine::Vec3 up = projectile->transform().TransformPoint({0, 1, 0}) - projectile->transform().position();
    // Turning the arrow half round without mirroring it would also point it left, but upside down
    // with up.y negative. Above 0.9 the tilt is less than about 26 degrees.
    EXPECT_GT(up.y, 0.9f) << "upright";
    EXPECT_LT(projectile->transform().localScale().x, 0);
    shot->ReleaseAnimationSequence(nullptr);
    EXPECT_FLOAT_EQ(projectile->transform().localScale().x, 1) << "let go in flight, it is put back";
    EXPECT_FLOAT_EQ(ArrowAt().x, 5);
}

TEST_F(ProjectileAnimationsTest, AStartOffsetLongerThanTheFlightIsIgnored) {
    auto* shot = Flight<ProjectileAnimation>(960);
    shot->startPositionOffset = 40;
    shot->Play();
    EXPECT_FLOAT_EQ(ArrowAt().x, 880 + 40);
    shot->SetTarget(Tile(1, 1));
    // The offset of 100 is more than the 80 units to this target and would start the arrow behind
    // it, so the flight begins at the shooter.
    shot->startPositionOffset = 100;
    shot->Play();
    EXPECT_FLOAT_EQ(ArrowAt().x, 880) << "80 units to fly";
    EXPECT_FLOAT_EQ(ArrowAt().z, field->GetZForY(-500) - 10);
}

TEST_F(ProjectileAnimationsTest, ArrowsFromBeyondTheScreenComeFromTheCurrentPlayersSide) {
    TurnBattle battle(field);
    auto* volley = Flight<ProjectileOutOfScreenAnimation>(100);
    volley->projectileAngle = 60;
    const engine::Vec3 target = victim->tile()->transform().position();
    battle.player = enemy;  // on the right
    volley->Play();
    EXPECT_GT(ArrowAt().x, target.x);
    EXPECT_GT(ArrowAt().y, target.y);
    // The arrow comes in from 60 degrees, the upper right, and so points the opposite way: 60 +
    // 180 = 240.
    EXPECT_FLOAT_EQ(projectile->transform().rotation(), 240) << "pointing at the target";
    battle.player = hero;
    volley->Play();
    EXPECT_LT(ArrowAt().x, target.x) << "from the upper left";
    EXPECT_GT(ArrowAt().y, target.y);
    EXPECT_FLOAT_EQ(ArrowAt().y, -116 + 0) << "entering at the top edge";

    // The view no longer holds the target, so there is no edge to enter from. The flight still has
    // to raise its event, or a step waiting for it would hang.
    camera->transform().SetPosition({5000, 5000, -100});
    volley->Play();
    EXPECT_TRUE(volley->isFinished()) << "a target off the screen finishes at once";
    EXPECT_TRUE(HasEvent(volley, "apply"));
    EXPECT_FALSE(projectile->visible());
}

TEST_F(ProjectileAnimationsTest, AccelerationIsAddedOncePerFrameWhateverTheFrameTime) {
    auto* volley = Flight<ProjectileOutOfScreenAnimation>(100);
    volley->projectileAngle = 90;
    volley->projectileAcceleration = 5;
    volley->Play();
    const float top = ArrowAt().y;
    Frames(1, 0.25f);
    // Each frame moves at the present speed and then adds 5: 100 * 0.25 = 25, then 105 * 0.125 =
    // 13.125, then 110 * 0.0625 = 6.875. Scaled by the frame time, the second frame would move at
    // 101.25 instead of 105.
    EXPECT_FLOAT_EQ(top - ArrowAt().y, 100 * 0.25f);
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(top - ArrowAt().y, 25 + 105 * 0.125f);
    Frames(1, 0.0625f);
    EXPECT_FLOAT_EQ(top - ArrowAt().y, 25 + 13.125f + 110 * 0.0625f);
}

TEST_F(ProjectileAnimationsTest, AnArcPeaksHalfItsHeightAboveTheMiddle) {
    auto* stone = Flight<ProjectileParabolaAnimation>(240);
    stone->height = 200;
    stone->Play();
    float highest = ArrowAt().y;
    for (int n = 0; n < 100 && !stone->isFinished(); ++n) {
        // The flight takes 1 s, or 64 of these frames, so frame 32 falls exactly on the middle and
        // the peak itself is sampled.
        Frames(1, 1.0f / 64);
        // Once finished, the arrow is back at y 5, above the arc's peak of -400, and would spoil
        // the maximum.
        if (!stone->isFinished()) highest = std::max(highest, ArrowAt().y);
    }
    EXPECT_NEAR(highest, -500 + 100, 0.01f);
}

TEST_F(ProjectileAnimationsTest, AFlightWaitsForItsTrailToFadeWhenAsked) {
    engine::ParticleSystem* trail = projectile->object()->AddComponent<engine::ParticleSystem>();
    trail->playOnAwake = false;
    trail->startLifetime = 1;
    trail->emissionRate = 30;
    trail->Stop(true, true);
    projectile->particles.emplace_back(trail);
    auto* shot = Flight<ProjectileAnimation>(960);
    shot->waitForProjectileToHide = true;
    const Run run = Fly(shot);
    ASSERT_EQ(run.applyAt, std::vector<int>{2});
    // The last particles live 1 s, which is 8 ticks after the hit on tick 2. Two more are allowed
    // for their removal to be noticed.
    EXPECT_GE(run.finishedAt - 2, 8) << "about a second after the hit";
    EXPECT_LE(run.finishedAt - 2, 10);
}

TEST_F(ProjectileAnimationsTest, ASpeedOfNothingIsRefusedWhenReadAndASecondPlayStartsTheFlightAfresh) {
    for (const char* speed : {"0", "-250"}) {
        SCOPED_TRACE(speed);
        engine::Template t;
        t.data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
            std::string(
                R"({"name": "Bolt", "components": [{"type": "ProjectileOutOfScreenAnimation", "projectileSpeed": )") +
            speed + "}]}"));
        auto* bolt = eng().Instantiate(t, {0, 0, 0})->GetComponent<ProjectileOutOfScreenAnimation>();
        EXPECT_TRUE(Logged(std::string("Bolt: projectileSpeed must be above 0, found ") + speed));
        EXPECT_FLOAT_EQ(bolt->projectileSpeed, ProjectileFlight::DefaultSpeed);
    }

    auto* volley = Flight<ProjectileOutOfScreenAnimation>(1536);
    volley->projectileAngle = 90;
    volley->Play();
    const float start = ArrowAt().y;
    // This uses up one of the flight's two ticks. A flight that merely went on would raise its
    // event on tick 1 of the second run, a fresh one on tick 2.
    Frames(1, kTick);
    const Run again = Fly(volley);
    EXPECT_EQ(again.applyAt, std::vector<int>{2}) << "the whole flight once more, not the rest of the first";
    EXPECT_FLOAT_EQ(start, -116);
    EXPECT_FLOAT_EQ(ArrowAt().y, 5) << "back where it was authored";
}

}  // namespace
