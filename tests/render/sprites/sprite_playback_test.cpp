// Sprite playback: frame stepping at exactly representable frame times, events fired once each, looping,
// listeners, cookies, speed and frame rate, opacity and colour, and what disabling and enabling shows.
#include <gtest/gtest.h>

#include <limits>

#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite_animator.h"
#include "tests/render/sprites/sprite_fixture.h"

using spritetest::Animation;
using spritetest::json;
using VoTech::VoSprite;

namespace {

// These tests drive a sprite through whole engine updates and check the frame it stands on, the
// mesh it drew and the events it raised. SetUp serves one atlas and bundle, Walker makes a sprite
// on it, and Step runs updates of one frame time. A Play call only records a pending request, and
// the next update applies it, so a test steps once to reach frame 0 and once more for each later
// frame. Listeners and cookies belong to a single request: to the pending one if there is one,
// otherwise to the one being shown.
constexpr float kFrame = 0.125f;  // 8 frames per second, exact in binary

class SpritePlaybackTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Frame numbers in events count from the start of the animation. Frame 0 has no event
        // here, so tests that listen after the first update miss only "@started".
        const json events = json::array({{{"name", "step"}, {"frame", 1}}, {{"name", "land"}, {"frame", 2}}});
        // The numbers after a name are first atlas frame, frame count and frames per second, then
        // looping and the frame a loop returns to. "loop" covers atlas frames 3 to 7 and returns
        // to its own frame 2. "idle" has a rate of 0 so that the fallback rates get used, and
        // "swing" shares the frames of "walk" but has an event on frame 0.
        ServeAtlas("Hero",
                   spritetest::Atlas(
                       12, json::array({
                               Animation("walk", 0, 3, 8, false, 0, events),
                               Animation("loop", 3, 5, 8, true, 2),
                               Animation("one", 8, 1, 8),
                               Animation("oneloop", 9, 1, 8, true),
                               Animation("idle", 10, 2, 0, true),
                               Animation("swing", 0, 3, 8, false, 0, json::array({{{"name", "hit"}, {"frame", 0}}})),
                           })));
        ServeBundle("Hero", {"Hero"});
    }

    VoSprite* Walker(const std::string& start = "walk") { return MakeSprite("SpriteBundles/Hero", start); }
    // Records every event the sprite raises on its ready state.
    void Listen(VoSprite* s, std::vector<std::string>& heard, const std::string& name = "") {
        // The callback keeps a reference to the vector, so the vector has to outlive each update
        // that can still raise an event. An empty name subscribes to everything, including the "@"
        // events of the playback itself.
        s->Event(name, VoTech::VoSpriteEventCallback::Bind(
                           nullptr, [&heard](const std::string& e, VoSprite*) { heard.push_back(e); }));
    }
    void Step(int n = 1, float dt = kFrame) { Frames(n, dt); }
    static bool Registered(VoSprite* s) { return VoTech::VoSpriteManager::current()->IsRegistered(s); }
};

TEST_F(SpritePlaybackTest, ANonLoopingAnimationStepsFrameByFrameAndFinishesOnItsLastFrame) {
    VoSprite* s = Walker();
    Step();  // applied: frame 0 shown, the clock starts at the next update
    EXPECT_EQ(ShownFrame(s), 0);
    EXPECT_EQ(DrawnFrame(s), 0);
    std::vector<std::string> heard;
    Listen(s, heard);
    VoTech::VoSpriteAnimationCookie* cookie = s->GetCookie();
    ASSERT_NE(cookie, nullptr);
    // Retaining the cookie keeps it readable after the animation has ended; the Release at the end
    // of the test pairs with it.
    cookie->Retain();
    EXPECT_FALSE(cookie->isFinished);

    Step();
    EXPECT_EQ(DrawnFrame(s), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"step"});
    EXPECT_EQ(cookie->currentEvents, std::vector<std::string>{"step"});
    Step();
    EXPECT_EQ(DrawnFrame(s), 2);
    EXPECT_EQ(cookie->currentEvents, std::vector<std::string>{"land"});
    EXPECT_FALSE(cookie->isFinished);
    Step();
    EXPECT_EQ(DrawnFrame(s), 2);  // the last frame stays
    EXPECT_TRUE(cookie->isFinished);
    EXPECT_TRUE(cookie->currentEvents.empty());
    // A finished animation has nothing left to update, so the sprite leaves the manager while its
    // last frame stays drawn.
    EXPECT_FALSE(Registered(s));
    Step(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"step", "land", "@finished"}));  // each once
    cookie->Release();
}

TEST_F(SpritePlaybackTest, OneLongUpdateRaisesEveryPassedEventInOrderAndDrawsOnce) {
    VoSprite* a = Walker();
    VoSprite* b = Walker();
    Step();
    std::vector<std::string> heard;
    Listen(a, heard);
    // The mesh version grows when the mesh is written, so the difference over a single frame step
    // gives the price of one redraw, without fixing a number here.
    const std::uint64_t before = b->mesh()->mesh()->version();
    Step();  // b moves one frame: the cost of one redraw
    const std::uint64_t oneRedraw = b->mesh()->mesh()->version() - before;

    VoSprite* c = Walker();
    Step();
    const std::uint64_t start = c->mesh()->mesh()->version();
    std::vector<std::string> heardC;
    Listen(c, heardC);
    // One update of 0.375 s passes frame 1, frame 2 and the end. Each event must still be raised
    // in order, but only frame 2 may reach the mesh, hence the same version growth as for one
    // step.
    Step(1, 3 * kFrame);
    EXPECT_EQ(heardC, (std::vector<std::string>{"step", "land", "@finished"}));
    EXPECT_EQ(DrawnFrame(c), 2);
    EXPECT_EQ(c->mesh()->mesh()->version() - start, oneRedraw);
}

TEST_F(SpritePlaybackTest, ALoopReturnsToItsLoopFrameAndCountsItsWraps) {
    VoSprite* s = Walker("loop");
    Step();
    // ShownFrame counts in the atlas, where "loop" begins at frame 3, so subtracting 3 gives the
    // frame within the animation.
    std::vector<int> shown{ShownFrame(s) - 3};
    for (int i = 0; i < 9; ++i) {
        Step();
        shown.push_back(ShownFrame(s) - 3);
    }
    // The first pass has five frames and each later one has three (2, 3, 4). Nine steps after
    // frame 0 therefore wrap twice, at the fifth and the eighth step.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3}));
    EXPECT_EQ(s->state().LoopedTimes, 2);
    EXPECT_TRUE(Registered(s));
}

TEST_F(SpritePlaybackTest, OneFrameAnimationsFinishAfterOneFrameTimeOrNeverRedraw) {
    VoSprite* once = Walker("one");
    VoSprite* loop = Walker("oneloop");
    Step();
    std::vector<std::string> heard;
    Listen(once, heard);
    // A loop of one frame stays registered but has nothing new to show, so its mesh version must
    // not move during the six updates that follow.
    const std::uint64_t version = loop->mesh()->mesh()->version();
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"@finished"});
    Step(5);
    EXPECT_TRUE(Registered(loop));
    EXPECT_EQ(loop->mesh()->mesh()->version(), version);
}

TEST_F(SpritePlaybackTest, ListenersWithoutANameHearEverythingFirstAndNamedOnesInTheirOrder) {
    VoSprite* s = Walker();
    s->Play("walk");  // a pending state: listeners added now hear it from the start
    std::vector<std::string> order;
    // The tag is captured as a pointer, which is fine for string literals. The inner brackets make
    // ":" + e a std::string first, because two plain character pointers can't be added.
    auto named = [&order](const char* tag) {
        return VoTech::VoSpriteEventCallback::Bind(
            nullptr, [&order, tag](const std::string& e, VoSprite*) { order.push_back(tag + (":" + e)); });
    };
    s->Event("step", named("first"));
    s->Event("", named("any"));
    s->Event("step", named("second"));
    s->Event("land", named("land"));
    // The four updates apply the state, reach frame 1, reach frame 2 and finish. "any" was added
    // after "first" and still hears "step" before it.
    Step(4);
    EXPECT_EQ(order, (std::vector<std::string>{"any:@started", "any:step", "first:step", "second:step", "any:land",
                                               "land:land", "any:@finished"}));
}

TEST_F(SpritePlaybackTest, AFrameZeroEventIsRaisedWhenTheStateIsApplied) {
    VoSprite* s = Walker();
    s->Play("swing");
    std::vector<std::string> heard;
    Listen(s, heard);
    Step();
    // Both events come from the single update that applies the state, with "@started" ahead of the
    // event of frame 0.
    EXPECT_EQ(heard, (std::vector<std::string>{"@started", "hit"}));
}

TEST_F(SpritePlaybackTest, AListenerGoesWithTheRequestItWasAddedTo) {
    VoSprite* s = Walker();
    Step();
    s->Play("walk");
    std::vector<std::string> heard;
    Listen(s, heard, "step");
    VoTech::VoSpriteAnimationCookie* first = s->GetCookie();
    first->Retain();
    s->Play("walk");  // replaces the pending request, its listener and its cookie
    // The cookie of a replaced request reports finished at once, before any update, so code
    // waiting on it doesn't wait for an animation that will never play.
    EXPECT_TRUE(first->isFinished);
    // These updates apply the second request and pass frame 1, where "step" is raised. The vector
    // stays empty because the listener went with the first request.
    Step(3);
    EXPECT_TRUE(heard.empty());
    first->Release();
}

TEST_F(SpritePlaybackTest, PlayingNothingStopsTheAnimationAndClearsTheSprite) {
    VoSprite* s = Walker("loop");
    Step();
    std::vector<std::string> heard;
    Listen(s, heard);
    // An empty name returns false as nothing will play, yet it still leaves a request that stops
    // the sprite at the next update. TryPlay with the same name, further down, leaves no request
    // at all.
    EXPECT_FALSE(s->Play(""));
    EXPECT_NE(s->mesh(), nullptr);  // nothing changes before the request is applied
    Step();
    // An animation that is cut off ends with "@stopped", not with "@finished".
    EXPECT_EQ(heard, std::vector<std::string>{"@stopped"});
    EXPECT_EQ(s->mesh(), nullptr);
    EXPECT_EQ(s->material(), nullptr);
    EXPECT_EQ(s->object()->GetComponent<engine::MeshFilter>()->mesh(), nullptr);
    Step();
    EXPECT_FALSE(Registered(s));
    EXPECT_FALSE(s->TryPlay("missing"));
    EXPECT_FALSE(s->TryPlay(""));
    EXPECT_FALSE(s->pendingState().IsReady);  // TryPlay changes nothing
}

TEST_F(SpritePlaybackTest, SpeedAndFrameRateChangeTheClockAndBadValuesAreIgnored) {
    VoSprite* s = Walker("loop");
    Step();
    // Speed 0 is a valid pause: the frame holds and the sprite stays registered, so a later Speed
    // call can resume it. Negative and infinite speeds are dropped and leave the 0 in place.
    s->Speed(0);
    Step(4);
    EXPECT_EQ(ShownFrame(s) - 3, 0);
    EXPECT_TRUE(Registered(s));
    s->Speed(-1);
    s->Speed(std::numeric_limits<float>::infinity());  // a clock that could never catch up
    s->Fps(0);
    s->Fps(-5);
    s->Fps(std::numeric_limits<float>::infinity());  // a frame time of 0
    EXPECT_EQ(s->state().PlaySpeed, 0);
    EXPECT_EQ(s->state().FrameTime, kFrame);
    s->Speed(1);
    s->Fps(16);
    EXPECT_EQ(s->GetTimePerFrame(), 0.0625f);
    // At 16 frames per second a frame takes 0.0625 s, so one update of 0.125 s moves two frames,
    // from 0 to 2.
    Step();
    EXPECT_EQ(ShownFrame(s) - 3, 2);
}

TEST_F(SpritePlaybackTest, AFrameRateThatIsNotPositiveFallsBackInsteadOfSteppingForEver) {
    TearDown();
    SetUp();
    ServeConfiguration(R"({"type": "TaggedConfiguration", "defaultAnimationFps": 0})");
    VoSprite* fromEngine = MakeSprite("SpriteBundles/Hero", "idle");
    Step();
    // Neither "idle" nor the configuration gives a usable rate, so the engine's target frame rate
    // decides the frame time.
    EXPECT_FLOAT_EQ(fromEngine->GetTimePerFrame(), 1.0f / engine_->time().targetFrameRate);
    engine_->time().targetFrameRate = 0;
    // Playing again makes a new state that picks up the changed target. With that at 0 as well,
    // the last resort is 30 frames per second, which keeps the frame time above 0 and the stepping
    // finite.
    fromEngine->Play("idle");
    Step();
    EXPECT_FLOAT_EQ(fromEngine->GetTimePerFrame(), 1.0f / 30);
    Step(3, 1.0f / 30);
    EXPECT_TRUE(Registered(fromEngine));
}

TEST_F(SpritePlaybackTest, OpacityTurnsTheRendererOffAtZeroAndRoundsTheAlphaToEven) {
    engine::Object* group = engine::Object::Create("Group");
    auto* controller = group->AddComponent<VoTech::VoOpacityController>();
    VoSprite* s = Walker("loop");
    s->opacityController = controller;
    s->startOpacity = 0.5f;
    s->startColor = {1, 1, 1, 0};  // the colour's own alpha is never drawn
    Step();
    auto* renderer = s->object()->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer->enabled());
    // Half of 255 is 127.5, which goes to the even neighbour 128. The colour's own alpha of 0
    // plays no part, although color() still returns it at the end.
    EXPECT_EQ(s->mesh()->mesh()->colors()[0], (engine::Color32{255, 255, 255, 128}));
    // The controller acts on the renderer within the call, so no update is needed between setting
    // the opacity and checking it.
    controller->SetOpacity(0);
    EXPECT_FALSE(renderer->enabled());
    controller->SetOpacity(1);
    EXPECT_TRUE(renderer->enabled());
    s->SetOpacity(1);
    EXPECT_EQ(s->mesh()->mesh()->colors()[0], (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(s->color().a, 0);
}

TEST_F(SpritePlaybackTest, SpritesOfOneAtlasShareOneMaterial) {
    VoSprite* a = Walker();
    VoSprite* b = Walker("loop");
    Step();
    ASSERT_NE(a->material(), nullptr);
    EXPECT_EQ(a->material(), b->material());
    // The count is one for each sprite, so whatever shares the material between them holds no
    // count of its own.
    EXPECT_EQ(a->material()->retainCount(), 2);
    EXPECT_EQ(a->object()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), a->material()->material());
}

TEST_F(SpritePlaybackTest, TheAreaIsKnownBeforeTheSpriteStarts) {
    VoSprite* s = Walker();
    // The area is answered from the start values, before any update has made a mesh. A 20 by 10
    // sprite is centred on the origin, and a start scale of 2 doubles both its corner and its
    // size.
    EXPECT_EQ(s->GetSpriteArea(), (engine::Rect{-10, -5, 20, 10}));
    s->startScale = {2, 2};
    EXPECT_EQ(s->GetSpriteArea(), (engine::Rect{-20, -10, 40, 20}));
    EXPECT_EQ(MakeSprite("SpriteBundles/Hero", "missing")->GetSpriteArea(), (engine::Rect{}));
}

TEST_F(SpritePlaybackTest, EnablingASpriteAgainShowsTheFrameItStandsOn) {
    VoSprite* s = Walker();
    Step(3);
    ASSERT_EQ(DrawnFrame(s), 2);
    // Disabling gives up both mesh and material. Enabling has to fetch them again and hand them to
    // the filter and renderer straight away, since no update runs before the checks.
    s->object()->SetActive(false);
    EXPECT_EQ(s->mesh(), nullptr);
    EXPECT_EQ(s->material(), nullptr);
    Step(2);
    s->object()->SetActive(true);
    EXPECT_EQ(DrawnFrame(s), 2);
    ASSERT_NE(s->material(), nullptr);
    EXPECT_EQ(s->object()->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s->material()->material());
    EXPECT_EQ(s->object()->GetComponent<engine::MeshFilter>()->mesh(), s->mesh()->mesh());
}

TEST_F(SpritePlaybackTest, ScaleAndOffsetMoveTheMeshInPlace) {
    VoSprite* s = Walker();
    Step();
    engine::Mesh* m = s->mesh()->mesh();
    s->SetScale({-2, 1});
    s->SetOffset({5, 0});
    EXPECT_EQ(s->mesh()->mesh(), m);
    // The first corner lies at -10, -5, and -10 * -2 + 5 = 25. The opposite edge becomes 10 * -2 +
    // 5 = -15, so the mirrored area runs from -15 to 25 and keeps a positive width of 40.
    EXPECT_EQ(m->vertices()[0], (engine::Vec3{25, -5, 0}));
    EXPECT_EQ(s->GetSpriteArea(), (engine::Rect{-15, -5, 40, 10}));
}

TEST_F(SpritePlaybackTest, ChangingTheBundlePlaysFromTheNewOne) {
    // Both atlases have a "walk", but this one starts at frame 1 instead of 0, so the shown frame
    // tells which bundle was played.
    ServeAtlas("Other", spritetest::Atlas(2, json::array({Animation("walk", 1, 1, 8)})));
    auto other = ServeBundle("Other", {"Other"});
    VoSprite* s = Walker();
    Step();
    EXPECT_TRUE(s->ChangeBundle(other, "walk"));
    // The second call asks for what is already requested and reports no change, even though the
    // first request is still pending.
    EXPECT_FALSE(s->ChangeBundle(other, "walk"));
    Step();
    EXPECT_EQ(ShownFrame(s), 1);
    EXPECT_EQ(s->spriteBundle(), other);
}

TEST_F(SpritePlaybackTest, ABundleSetWithoutPlayingServesTheNextPlayBeforeOrAfterTheStart) {
    ServeAtlas("Other", spritetest::Atlas(2, json::array({Animation("walk", 1, 1, 8)})));
    auto other = ServeBundle("Other", {"Other"});
    // Before the start: the start sprite comes from the bundle set.
    VoSprite* early = Walker();
    early->SetSpriteBundle(other);
    // Setting the bundle also rewrites the path, so the two agree when the sprite starts and looks
    // up its start animation.
    EXPECT_EQ(early->spriteBundlePath, other->path());
    EXPECT_FALSE(early->pendingState().IsReady);
    Step();
    EXPECT_EQ(early->spriteBundle(), other);
    EXPECT_EQ(ShownFrame(early), 1);
    // After the start: what plays goes on until the next Play, which takes the new bundle.
    VoSprite* late = Walker();
    Step();
    const auto playing = late->currentAnimation();
    late->SetSpriteBundle(other);
    EXPECT_FALSE(late->pendingState().IsReady);
    Step();
    EXPECT_EQ(late->currentAnimation(), playing);
    EXPECT_TRUE(late->Play("walk"));
    Step();
    EXPECT_EQ(ShownFrame(late), 1);
}

TEST_F(SpritePlaybackTest, ABundlePathChangedAfterItWasReadTakesEffect) {
    ServeAtlas("Other", spritetest::Atlas(2, json::array({Animation("walk", 1, 1, 8)})));
    auto other = ServeBundle("Other", {"Other"});
    VoSprite* s = Walker();
    Step();
    ASSERT_NE(s->spriteBundle(), other);
    // Writing the path field directly bypasses SetSpriteBundle, so spriteBundle() has to notice
    // that the path differs from the one it last read. An empty path gives no bundle.
    s->spriteBundlePath = other->path();
    EXPECT_EQ(s->spriteBundle(), other);
    EXPECT_TRUE(s->Play("walk"));
    Step();
    EXPECT_EQ(ShownFrame(s), 1);
    s->spriteBundlePath.clear();
    EXPECT_EQ(s->spriteBundle(), nullptr);
}

TEST_F(SpritePlaybackTest, ACookieOfADestroyedSpriteReportsFinished) {
    VoSprite* s = Walker("loop");
    Step();
    VoTech::VoSpriteAnimationCookie* cookie = s->GetCookie();
    cookie->Retain();
    engine::Destroy(s->object());
    // The update lets the destruction take effect. The retained cookie outlives its sprite and
    // must not be left reporting a running animation.
    Step();
    EXPECT_TRUE(cookie->isFinished);
    cookie->Release();
}

TEST_F(SpritePlaybackTest, TheAnimatorPushesClipValuesAndPullsBackWhatCodeSet) {
    VoSprite* s = Walker("loop");
    auto* animator = s->object()->AddComponent<VoTech::VoSpriteAnimator>();
    Step();
    EXPECT_EQ(animator->sprite.get(), s);
    animator->opacity = 0.5f;  // as a clip writes it during the frame
    animator->scale = {2, 2};
    Step();
    EXPECT_EQ(s->opacity(), 0.5f);
    EXPECT_EQ(s->scale(), (engine::Vec2{2, 2}));
    // Once code changes the sprite, the animator takes those values over. If it didn't, its older
    // 0.5 would be pushed again and undo the call.
    s->SetOpacity(0.25f);
    s->SetScale({3, 1});
    Step();
    EXPECT_EQ(animator->opacity, 0.25f);
    EXPECT_EQ(animator->scale, (engine::Vec2{3, 1}));
    EXPECT_EQ(s->opacity(), 0.25f);
}

}  // namespace
