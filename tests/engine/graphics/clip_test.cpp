// Key-frame clips: fields written over time, events fired once, the player's and the animator's states.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/component_registry.h"
#include "engine/graphics/clip_players.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

// Plays clips written as JSON on a small two-object scene and reads the outcome from plain
// component fields. Each test passes its description to the player or the animator through Fields
// in Read mode, steps the engine by chosen frame times, then checks what the curves left in the
// two gauges. Gauge offers a number, a vector and a string to animate, and counts the messages
// that clip events send. Frame times are mostly 0.25, which floats hold exactly, so key and event
// times are met without rounding.
class Gauge final : public engine::Component {
public:
    Gauge() {
        // A ping is counted before its argument is looked at. The pointer form of any_cast gives
        // null for another type instead of throwing, so such a ping still counts and last keeps
        // its old text.
        OnMessage("Ping", [this](const std::any& a) {
            ++pings;
            if (auto* s = std::any_cast<std::string>(&a)) last = *s;
        });
    }
    // These names are what a curve's "field" refers to, so renaming one here leaves the clips
    // below without a target.
    void Fields(engine::FieldSet& f) override { f("level", level)("offset", offset)("label", label); }
    float level = 0;
    engine::Vec2 offset;
    std::string label;
    int pings = 0;
    std::string last;
};

// The loop flag is spliced in as a bare word so that it parses as a JSON boolean. Numbers run
// evenly between keys: level at 0.25 is 2.5. The label is text and cannot be blended, so it holds
// "low" until the key at 0.5.
nlohmann::json PulseClip(bool loop) {
    return nlohmann::json::parse(R"({
      "name": "pulse", "length": 1, "loop": )" +
                                 std::string(loop ? "true" : "false") + R"(,
      "curves": [
        {"component": "Gauge", "field": "level", "keys": [[0, 0], [1, 10]]},
        {"path": "Child", "component": "Gauge", "field": "offset", "keys": [[0, [0, 0]], [0.5, [4, -2]]]},
        {"component": "Gauge", "field": "label", "keys": [[0, "low"], [0.5, "high"]]}
      ],
      "events": [{"time": 0.5, "function": "Ping", "argument": "half"}]
    })");
}

class ClipTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The clips name their component by this text.
        engine::ComponentRegistry::Register<Gauge>("Gauge");
        root_ = engine::Object::Create("Root");
        gauge_ = root_->AddComponent<Gauge>();
        // The name matches the "path" of the offset curve. Curves without a path act on the object
        // that carries the player, which is why gauge_ and child_ are checked separately.
        child_ = engine::Object::Create("Child", root_)->AddComponent<Gauge>();
    }
    engine::Object* root_ = nullptr;
    Gauge* gauge_ = nullptr;
    Gauge* child_ = nullptr;
};

TEST_F(ClipTest, PlayerWritesFieldsAtTheirTimeAndFiresTheEventOnce) {
    auto* animation = root_->AddComponent<engine::Animation>();
    nlohmann::json node = {{"clips", nlohmann::json::array({PulseClip(false)})}};
    engine::FieldSet f(engine::FieldSet::Mode::Read, node, nullptr);
    animation->Fields(f);
    Frames(1, 0.25f);  // starts its default clip and plays the frame's time
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_TRUE(animation->IsPlaying("pulse"));
    // A quarter of the way from 0 to 10. The offset's last key is at 0.5, so it is halfway to (4,
    // -2).
    EXPECT_FLOAT_EQ(gauge_->level, 2.5f);
    EXPECT_FLOAT_EQ(child_->offset.x, 2);
    EXPECT_FLOAT_EQ(child_->offset.y, -1);
    EXPECT_EQ(gauge_->label, "low");
    EXPECT_EQ(gauge_->pings, 0);
    // Lands exactly on 0.5: a key or an event counts as reached when the time equals its own.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(gauge_->level, 5);
    EXPECT_FLOAT_EQ(child_->offset.x, 4);
    EXPECT_EQ(gauge_->label, "high");
    EXPECT_EQ(gauge_->pings, 1);
    EXPECT_EQ(gauge_->last, "half");
    // Runs to 1.25, past the length of 1. Level stays at its last key, the player stops by itself
    // and the event is not sent again.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(gauge_->level, 10);
    EXPECT_EQ(gauge_->pings, 1);
    EXPECT_FALSE(animation->isPlaying());
    // Played again from the start, the event fires again once.
    EXPECT_TRUE(animation->Play("pulse"));
    Frames(4, 0.25f);
    EXPECT_EQ(gauge_->pings, 2);
}

TEST_F(ClipTest, LoopingClipFiresOncePerPassEvenInALongFrame) {
    auto* animation = root_->AddComponent<engine::Animation>();
    nlohmann::json node = {{"clips", nlohmann::json::array({PulseClip(true)})}};
    engine::FieldSet f(engine::FieldSet::Mode::Read, node, nullptr);
    animation->Fields(f);
    // Puts the clip at 0.1, so the long frame begins partway through a pass.
    Frames(1, 0.1f);
    // Raised so that the step of 2.6 is not cut short. The setting belongs to this test's engine
    // and goes with it.
    engine::Engine::current().time().maximumDeltaTime = 10;
    Frames(1, 2.6f);  // from 0.1 to 2.7: passes 0.5, 1.5 and 2.5
    EXPECT_EQ(gauge_->pings, 3);
    EXPECT_NEAR(gauge_->level, 7, 1e-3);  // 2.7 wrapped to 0.7
    animation->Stop();
    Frames(1, 0.5f);
    EXPECT_EQ(gauge_->pings, 3);
}

TEST_F(ClipTest, MalformedClipsAreRefusedAndUnknownNamesIgnored) {
    // In turn: a curve without a component, a key with a time but no value, an event without a
    // function, and an array where an object is expected.
    for (auto text : {R"({"curves": [{"field": "level"}]})",
                      R"({"curves": [{"component": "Gauge", "field": "level", "keys": [[0]]}]})",
                      R"({"events": [{"time": 1}]})", R"([1, 2])"})
        EXPECT_EQ(engine::AnimationClip::FromDescription(nlohmann::json::parse(text), "bad"), nullptr) << text;
    auto* animation = root_->AddComponent<engine::Animation>();
    EXPECT_FALSE(animation->Play("nothing"));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ClipTest, AnimatorMovesOnTriggersAndAfterAClipEnds) {
    auto* animator = root_->AddComponent<engine::Animator>();
    nlohmann::json node = nlohmann::json::parse(R"({
      "clips": [
        {"name": "hidden", "curves": [{"component": "Gauge", "field": "level", "keys": [[0, 0]]}]},
        {"name": "appear", "length": 0.5, "curves": [{"component": "Gauge", "field": "level", "keys": [[0, 0], [0.5, 1]]}]},
        {"name": "shown", "loop": true, "length": 1, "curves": [{"component": "Gauge", "field": "level", "keys": [[0, 1]]}]},
        {"name": "disappear", "length": 0.5, "curves": [{"component": "Gauge", "field": "level", "keys": [[0, 1], [0.5, 0]]}]}
      ],
      "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Appearing", "clip": "appear", "next": "Shown"},
                 {"name": "Shown", "clip": "shown"}, {"name": "Disappearing", "clip": "disappear", "next": "Hidden"}],
      "transitions": [{"from": "*", "trigger": "Appear", "to": "Appearing"}, {"from": "*", "trigger": "Disappear", "to": "Disappearing"}],
      "defaultState": "Hidden"
    })");
    engine::FieldSet f(engine::FieldSet::Mode::Read, node, nullptr);
    animator->Fields(f);
    // No trigger is set yet, so this frame shows the default state being entered.
    Frames(1, 0.25f);
    EXPECT_EQ(animator->currentState(), "Hidden");
    animator->SetTrigger("Appear");
    // The clip lasts 0.5, so one frame of 0.25 takes the transition but cannot finish it.
    Frames(1, 0.25f);
    EXPECT_EQ(animator->currentState(), "Appearing");
    // Enough time for "appear" to end, after which "next" leads on without a trigger.
    Frames(2, 0.25f);
    EXPECT_EQ(animator->currentState(), "Shown");
    EXPECT_FLOAT_EQ(gauge_->level, 1);
    animator->SetTrigger("Disappear");
    // One second covers the 0.5 of "disappear" and the move to Hidden, whose single key keeps
    // level at 0.
    Frames(4, 0.25f);
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_FLOAT_EQ(gauge_->level, 0);
}

}  // namespace
}  // namespace graphicstest
