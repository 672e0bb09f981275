// Animation tests: a fresh engine ticked by hand at a frame time exact in binary, sprite content served
// from memory, the animation components registered, and small animations whose every call is counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/animation/animations.h"
#include "tests/render/sprites/sprite_fixture.h"

namespace animationtest {

constexpr float kTick = 0.125f;

// What a plain animation was asked, in order ("play", "stop", "sequence", "release", "owner", "target").
struct Calls {
    std::vector<std::string> log;
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : log) n += c == call;
        return n;
    }
};

// A plain animation that the test finishes by hand and that raises the events it is given for one scan.
class ManualAnimation final : public Kestrava::IAnimation {
public:
    bool isFinished() override { return finished; }
    const std::string* currentEvent() override { return events.empty() ? nullptr : &events.front(); }
    void CollectEvents(std::vector<std::string>& out) override { out.insert(out.end(), events.begin(), events.end()); }
    void SetAnimationSequence(Kestrava::AnimationSequence*) override { calls.log.push_back("sequence"); }
    void SetOwner(engine::Ref<Kestrava::CreatureStack>) override { calls.log.push_back("owner"); }
    void SetTarget(engine::Ref<Kestrava::FieldTile>) override { calls.log.push_back("target"); }
    void ReleaseAnimationSequence(Kestrava::AnimationSequence*) override { calls.log.push_back("release"); }
    void Play() override { calls.log.push_back("play"); }
    void Stop() override { calls.log.push_back("stop"); }

    bool finished = false;
    std::vector<std::string> events;
    Calls calls;
};

// A component animation that counts its calls in a record that outlives it.
class CountingAnimation final : public Kestrava::AnimationBase {
public:
    bool isFinished() override { return Note("finished"), finished; }
    const std::string* currentEvent() override { return Note("event"), nullptr; }
    void ReleaseAnimationSequence(Kestrava::AnimationSequence*) override { Note("release"); }
    void Play() override { Note("play"); }
    void Stop() override { Note("stop"); }

    bool finished = false;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();

private:
    void Note(const char* call) { calls->log.push_back(call); }
};

class AnimationTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Kestrava::RegisterAnimationComponents();
        engine::Random::Seed(7);
    }

    void Tick(int n = 1, float dt = kTick) { Frames(n, dt); }

    template <class T>
    T* Make(const std::string& name = "Animation", engine::Object* parent = nullptr) {
        return engine::Object::Create(name, parent)->AddComponent<T>();
    }
    Kestrava::DelayAnimation* Delay(float time, std::string finishEvent = {},
                                    Kestrava::DelayAccumulatorAnimation* clock = nullptr) {
        auto* d = Make<Kestrava::DelayAnimation>("Delay");
        d->time = time;
        d->finishEvent = std::move(finishEvent);
        d->clock = clock;
        return d;
    }
};

}  // namespace animationtest
