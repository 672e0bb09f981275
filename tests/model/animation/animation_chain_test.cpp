// Animation chains: start pins, members started by events and by the chain's clock, the events the chain
// raises itself, copies of stored member templates, self-removal, and what a release lets go of.
#include <gtest/gtest.h>

#include "tests/model/animation/animation_fixture.h"

using namespace Kestrava;
using animationtest::kTick;

namespace {

class AnimationChainTest : public animationtest::AnimationTest {
protected:
    AnimationChain* Chain() { return Make<AnimationChain>("Chain"); }
    SignalAnimation* Signal(const std::string& name) {
        auto* s = Make<SignalAnimation>("Signal");
        s->signalEvent = name;
        return s;
    }
    // A stored (inactive) member template.
    template <class T>
    T* Stored(const std::string& name) {
        T* t = Make<T>(name);
        t->object()->SetActive(false);
        return t;
    }
    // Plays the chain in a sequence of its own as a step does (scan and check, then wait a frame) and records
    // the chain's event (or "-") for each frame from the one it was played in, frame 0.
    std::vector<std::string> Run(AnimationChain* chain, int ticks, int* finishedAt = nullptr) {
        AnimationSequence* sequence = AnimationSequence::Acquire();
        sequence->Play(chain);
        std::vector<std::string> heard;
        for (int frame = 0; frame <= ticks; ++frame) {
            heard.push_back(sequence->ScanEvents() ? sequence->currentEvents()->front() : "-");
            if (sequence->CheckFinished()) {
                if (finishedAt) *finishedAt = frame;
                break;
            }
            Tick();
        }
        sequence->Release();
        return heard;
    }
};

TEST_F(AnimationChainTest, AChainWithNothingToPlayIsFinishedAtOnceAndRaisesNothing) {
    AnimationChain* chain = Chain();
    chain->startAnimations.push_back(nullptr);
    chain->Play();
    EXPECT_TRUE(chain->isFinished());
    EXPECT_EQ(chain->currentEvent(), nullptr);
    EXPECT_FALSE(chain->isPlaying());
}

TEST_F(AnimationChainTest, EventsStartMembersAndOnlyOutputNamesAreRaisedOneAFrame) {
    AnimationChain* chain = Chain();
    chain->startAnimations.push_back(Delay(0.25f, "hit"));
    DelayAnimation* first = Stored<DelayAnimation>("First");
    first->time = 0.25f;
    first->finishEvent = "apply";
    DelayAnimation* second = Stored<DelayAnimation>("Second");
    second->time = 0.5f;
    second->finishEvent = "done";
    chain->events = {{"hit", first}, {"hit", second}, {"apply", nullptr}};
    chain->output = {{"apply", ""}, {"done", "finished"}, {"hit", "struck"}};
    int finishedAt = -1;
    const auto heard = Run(chain, 20, &finishedAt);
    // "hit" (frame 2) starts both members; they end in frames 4 and 6, after the chain's own step of those
    // frames, so it hears them a frame later. Each output is raised for the one frame its name comes up in.
    EXPECT_EQ(heard, (std::vector<std::string>{"-", "-", "struck", "-", "-", "apply", "-", "finished"}));
    EXPECT_EQ(finishedAt, 7);
    EXPECT_FALSE(first->object()->activeSelf()) << "the templates stay stored; copies played";
}

TEST_F(AnimationChainTest, TwoOutputNamesInOneFrameRaiseOnlyTheFirst) {
    AnimationChain* chain = Chain();
    chain->startAnimations = {Delay(0.5f), Signal("b"), Signal("a")};
    chain->output = {{"a", "A"}, {"b", "B"}};
    chain->Play();
    // The inner scan reads the last played first: "a" before "b".
    ASSERT_NE(chain->currentEvent(), nullptr);
    EXPECT_EQ(*chain->currentEvent(), "A");
    Tick();
    EXPECT_EQ(chain->currentEvent(), nullptr) << "cleared at the next step";
    EXPECT_FALSE(chain->isFinished());
    chain->Stop();
}

TEST_F(AnimationChainTest, TimeEventsFireInOrderAndTheChainWaitsForTheLast) {
    AnimationChain* chain = Chain();
    DelayAnimation* late = Stored<DelayAnimation>("Late");
    late->time = 0.125f;
    late->finishEvent = "late";
    chain->timeEvents = {{"second", 0.5f}, {"first", 0.25f}, {"", 0.375f}, {"now", 0}};
    chain->events = {{"second", late}};
    chain->output = {{"now", ""}, {"first", ""}, {"second", ""}, {"late", ""}};
    int finishedAt = -1;
    // "now" fires in the first step, inside Play; the member started at 0.5 s ends at 0.625 s, after the
    // chain's step of that frame, and is heard in the next; the chain has waited for it.
    EXPECT_EQ(Run(chain, 20, &finishedAt), (std::vector<std::string>{"now", "-", "first", "-", "second", "-", "late"}));
    EXPECT_EQ(finishedAt, 6);
}

TEST_F(AnimationChainTest, AReleasedChainStopsItsRoutineAndLetsGoOfItsRunningMembers) {
    AnimationChain* chain = Chain();
    DelayAnimation* member = Delay(5);
    chain->startAnimations.push_back(member);
    AnimationSequence* outer = AnimationSequence::Acquire();
    outer->Play(chain);
    const engine::Ref<AnimationSequence> inner(chain->innerSequence());
    ASSERT_TRUE(inner);
    Tick(2);
    EXPECT_TRUE(chain->isPlaying());
    outer->Release();
    EXPECT_FALSE(chain->isPlaying());
    EXPECT_FALSE(inner);
    EXPECT_FALSE(eng().routines().IsRunning(chain, AnimationChain::RoutineName));
    EXPECT_FALSE(eng().routines().IsRunning(member, DelayAnimation::RoutineName));
    // Played again, it gets a new inner sequence.
    chain->Play();
    EXPECT_NE(chain->innerSequence(), nullptr);
    chain->Stop();
    EXPECT_EQ(chain->innerSequence(), nullptr);
}

TEST_F(AnimationChainTest, ADestroyOnFinishChainRemovesItsObjectAFrameAfterItFinished) {
    AnimationChain* chain = Chain();
    chain->destroyOnFinish = true;
    chain->timeEvents = {{"end", 0.125f}};
    const engine::Ref<AnimationChain> handle(chain);
    chain->Play();
    Tick();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(chain->isFinished());
    Tick();
    EXPECT_FALSE(handle);
}

TEST_F(AnimationChainTest, AStoredChainTemplateIsCopiedWithItsMembersAndClock) {
    // A chain template with a member and a clock of its own: the copy's references point into the copy.
    AnimationChain* stored = Stored<AnimationChain>("Template");
    engine::Object* memberObject = engine::Object::Create("Member", stored->object());
    auto* clock = memberObject->AddComponent<DelayAccumulatorAnimation>();
    auto* member = memberObject->AddComponent<DelayAnimation>();
    member->clock = clock;
    member->finishEvent = "apply";
    clock->minDelay = clock->maxDelay = 0.25f;
    stored->startAnimations.push_back(member);
    stored->output = {{"apply", ""}};

    bool instantiated = false;
    AnimationBase* first = AnimationBase::GetAnimation(stored, instantiated);
    EXPECT_TRUE(instantiated);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, stored);
    EXPECT_TRUE(first->object()->activeInHierarchy());
    AnimationBase* second = AnimationBase::GetAnimation(stored);
    EXPECT_NE(second, first) << "a fresh copy for every use";
    EXPECT_EQ(AnimationBase::GetAnimation(first, instantiated), first) << "a live one is used as it is";
    EXPECT_FALSE(instantiated);
    EXPECT_EQ(AnimationBase::GetAnimation(nullptr, instantiated), nullptr);

    auto* copy = dynamic_cast<AnimationChain*>(first);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->startAnimations.size(), 1u);
    auto* copiedMember = dynamic_cast<DelayAnimation*>(copy->startAnimations[0].get());
    ASSERT_NE(copiedMember, nullptr);
    EXPECT_NE(copiedMember, member);
    EXPECT_TRUE(copiedMember->object()->IsChildOf(copy->object()));
    EXPECT_TRUE(copiedMember->clock && copiedMember->clock->object() == copiedMember->object());
    int finishedAt = -1;
    EXPECT_EQ(Run(copy, 10, &finishedAt), (std::vector<std::string>{"-", "-", "apply"}));
    EXPECT_EQ(finishedAt, 2);
}

TEST_F(AnimationChainTest, AChainRestartingItselfOrItsStarterIsBoundedWithinTheFrame) {
    // A live chain whose event names itself: the event is ignored, logged.
    AnimationChain* chain = Chain();
    chain->startAnimations.push_back(Signal("apply"));
    chain->events = {{"apply", chain}};
    int finishedAt = -1;
    Run(chain, 10, &finishedAt);
    EXPECT_GE(finishedAt, 0);
    EXPECT_TRUE(Logged("an event would restart the chain itself; it is ignored"));

    // Two stored chains, each starting a copy of the other on the event its own start raises: the copies
    // stop multiplying at the bound of chains started within one another, and the frames go on.
    AnimationChain* first = Stored<AnimationChain>("First");
    AnimationChain* second = Stored<AnimationChain>("Second");
    for (AnimationChain* stored : {first, second}) {
        auto* signal = stored->object()->AddComponent<SignalAnimation>();
        signal->signalEvent = "apply";
        stored->startAnimations.push_back(signal);
    }
    first->events = {{"apply", second}};
    second->events = {{"apply", first}};
    AnimationBase* copy = AnimationBase::GetAnimation(first);
    ASSERT_NE(copy, nullptr);
    Run(static_cast<AnimationChain*>(copy), 5);
    EXPECT_TRUE(Logged("chains that start one another; it finishes at once"));
}

}  // namespace
