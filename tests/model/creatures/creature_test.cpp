// The creature's playback and set-up: actions return to idle, the rare timer, frame rates, its own animation
// templates (a replaced one is stopped), the dead look and coming back, fading, facing, and the order in
// which its actions and scripts are set up and told of turns.
#include <gtest/gtest.h>

#include "model/animation/animations.h"
#include "model/creatures/creature_looks_drawn.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/model/creatures/creature_fixture.h"

namespace {

using creaturetest::TestAction;
using Kestrava::Creature;
using Kestrava::CreatureStack;
using nlohmann::json;

// A script that records the hooks in a shared log.
class RecordingScript final : public Kestrava::CreatureScript {
public:
    // The base call comes first so that stack() and creature() answer afterwards;
    // OnNextCreatureTurn compares against stack().
    void Configure(CreatureStack* stack) override {
        CreatureScript::Configure(stack);
        Note("configure");
    }
    void OnInitialize() override { Note("initialize"); }
    void OnNewTurn() override { Note("turn"); }
    // An ordinary function, not a coroutine, so "death" is logged at the call itself. Only the
    // returned routine takes time.
    engine::Routine OnDeath(CreatureStack*, Kestrava::IBattlePlayer*) override {
        Note("death");
        return Linger(deathFrames);
    }
    void OnNextCreatureTurn(CreatureStack* next) override { Note(next == stack() ? "next self" : "next other"); }

    // Not owned: it points at a vector local to the test. While it is null nothing is recorded.
    std::vector<std::string>* log = nullptr;
    int deathFrames = 0;

private:
    void Note(const std::string& what) {
        if (log) log->push_back(what);
    }
    // The frame count is passed by value, so the routine does not depend on the script after it
    // has started. With 0 it ends without waiting.
    static engine::Routine Linger(int frames) {
        for (int i = 0; i < frames; ++i) co_yield engine::NextFrame{};
    }
};

// Spawns a creature on the test bundle and reads back which animation its sprite shows. Unlike in
// the script tests, the stack has no player unless a test passes one.
class CreaturePlaybackTest : public creaturetest::CreatureTest {
protected:
    // The fields are laid over those of CreatureJson, so a key given here replaces the default
    // one, and the children come after "Sprite".
    Creature* Spawn(const json& fields = json::object(), const json& children = json::array(),
                    boardtest::FakePlayer* player = nullptr) {
        stack = StackOf(ServeCreature("Tester", CreatureJson(fields, children)), {0, 0, 0}, player);
        Creature* creature = CreatureOf(stack);
        EXPECT_NE(creature, nullptr);
        return creature;
    }
    // Finds the name by comparing the sprite's animation with those of the bundle. Only the names
    // in the list are known: another animation reads as an empty string until it is added there.
    static std::string Playing(const Creature* creature) {
        VoTech::VoSprite* sprite = SpriteOf(creature);
        if (!sprite) return {};
        // A pending state that is ready comes first, so an animation just asked for is seen before
        // a frame has passed.
        auto animation = sprite->pendingState().IsReady ? sprite->pendingState().Animation : sprite->state().Animation;
        for (const char* name : {"knight_idle", "knight_attack", "knight_damaged", "knight_death", "knight_rare"})
            if (animation && animation == sprite->spriteBundle()->FindAnimation(name)) return name;
        return {};
    }

    CreatureStack* stack = nullptr;
};

TEST_F(CreaturePlaybackTest, AnActionPlaysToItsEndAndTheCreatureIdlesAgain) {
    Creature* creature = Spawn();
    creature->Initialize(stack);
    creature->SetIdle();
    EXPECT_EQ(Playing(creature), "knight_idle");
    Kestrava::IAnimation* attack = creature->SetAction("knight_attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_FALSE(creature->isIdle());
    EXPECT_EQ(Playing(creature), "knight_attack");
    ASSERT_TRUE(RunToEnd(attack));
    // RunToEnd returns as soon as the animation reads finished; this frame gives the creature an
    // update in which to go back to idle.
    Frames(1);
    EXPECT_TRUE(creature->isIdle());
    EXPECT_EQ(creature->currentAnimation(), nullptr);
    EXPECT_EQ(Playing(creature), "knight_idle");
}

TEST_F(CreaturePlaybackTest, AnAnimationTheBundleLacksPlaysNothingAndIsLogged) {
    Creature* creature = Spawn();
    creature->SetIdle();
    // A null result tells the caller that there is nothing to wait for.
    EXPECT_EQ(creature->SetAction("knight_dance"), nullptr);
    EXPECT_TRUE(Logged("no animation knight_dance"));
    EXPECT_EQ(Playing(creature), "knight_idle") << "the picture stays";
    EXPECT_EQ(creature->SetAction(""), nullptr);
}

TEST_F(CreaturePlaybackTest, TheRareTimerIsArmedWithinItsSpreadAndOnlyWithARareAnimation) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        // The bounds below are 5 plus or minus 20 percent: 5 * 0.8 = 4 and 5 * 1.2 = 6. An
        // interval of 0 therefore does not mean that the rare animation starts at once.
        Creature* creature = Spawn({{"rareAnimation", "knight_rare"}, {"rareInterval", 0}, {"rareDelta", 0.2}});
        creature->SetIdle();
        EXPECT_GE(creature->waitForRareTime(), 4.0f);
        EXPECT_LE(creature->waitForRareTime(), 6.0f);
    }
    Creature* plain = Spawn();
    plain->SetIdle();
    // Zero stands for a timer that is not armed.
    EXPECT_EQ(plain->waitForRareTime(), 0.0f);
}

TEST_F(CreaturePlaybackTest, TheRareAnimationPlaysWhileIdleAndTheIdleComesBackRearmed) {
    Creature* creature = Spawn({{"rareAnimation", "knight_rare"}, {"rareInterval", 1}});
    creature->SetIdle();
    // Eight steps of 0.125 add up to exactly 1, as 0.125 has an exact binary form, so rounding
    // cannot push the start into a later frame.
    Frames(8, 0.125f);  // one second: the rare animation starts
    EXPECT_EQ(Playing(creature), "knight_rare");
    EXPECT_TRUE(creature->isIdle()) << "the rare animation is part of idling";
    EXPECT_EQ(creature->waitForRareTime(), 0.0f);
    // Three frames at 6 per second last 0.5 seconds and five steps make 0.625, enough to pass the
    // end but not to reach the next rare animation.
    Frames(5, 0.125f);  // 3 frames at 6 per second have passed
    EXPECT_EQ(Playing(creature), "knight_idle");
    EXPECT_GT(creature->waitForRareTime(), 0.0f);
}

TEST_F(CreaturePlaybackTest, AnActionStartedDuringTheRareAnimationIsNotCutShortByIt) {
    Creature* creature = Spawn({{"rareAnimation", "knight_rare"}, {"rareInterval", 1}});
    creature->SetIdle();
    Frames(8, 0.125f);
    ASSERT_EQ(Playing(creature), "knight_rare");
    // The creature still counted as idle here, so SetAction has to end the idling itself and not
    // wait for the rare animation to finish.
    creature->SetAction("knight_attack");
    EXPECT_FALSE(creature->isIdle());
    Frames(2, 0.125f);
    EXPECT_EQ(Playing(creature), "knight_attack");
    EXPECT_FALSE(creature->isIdle());
}

TEST_F(CreaturePlaybackTest, FrameRatesComeFromTheLastMatchingEntryUnlessTheCallerGivesOne) {
    Creature* creature =
        Spawn({{"spriteAnimationProperties",
                json::array({{{"name", "knight_attack"}, {"fps", 4}}, {{"name", "knight_attack"}, {"fps", 16}}})}});
    VoTech::VoSprite* sprite = SpriteOf(creature);
    creature->SetAction("knight_attack");
    EXPECT_FLOAT_EQ(sprite->GetTimePerFrame(), 1.0f / 16);
    // The rate given by the caller goes before the table, so 12 wins over 16.
    creature->SetAction("knight_attack", nullptr, 12);
    EXPECT_FLOAT_EQ(sprite->GetTimePerFrame(), 1.0f / 12);
    // This name has no entry, so the sprite falls back to the atlas, and the 12 of the call before
    // does not linger.
    creature->SetAction("knight_damaged");
    EXPECT_FLOAT_EQ(sprite->GetTimePerFrame(), 1.0f / 8) << "the atlas's own rate";
}

TEST_F(CreaturePlaybackTest, ItsOwnAnimationReplacesTheSpritesAndIsStoppedWhenReplaced) {
    // The child is inactive, so the stored template does not run by itself; the copy made for
    // playing is the active one.
    const json delay = {{"name", "Roar"},
                        {"active", false},
                        {"components", {{{"type", "DelayAnimation"}, {"time", 1.0}, {"finishEvent", "apply"}}}}};
    // The entry carries the name of an animation the bundle also has, so the test shows which of
    // the two is chosen.
    Creature* creature =
        Spawn({{"customAnimations", json::array({{{"name", "knight_attack"}, {"animation", {{"ref", "$/Roar"}}}}})}},
              json::array({delay}));
    creature->Initialize(stack);
    creature->SetIdle();
    Frames(1);
    Kestrava::IAnimation* roar = creature->SetAction("knight_attack");
    ASSERT_NE(roar, nullptr);
    auto* played = dynamic_cast<Kestrava::DelayAnimation*>(roar);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->object()->activeInHierarchy()) << "a live copy of the stored template";
    EXPECT_EQ(Playing(creature), "knight_idle") << "the sprite is not touched";
    EXPECT_FALSE(roar->isFinished());
    // The raw pointer may dangle once the animation is replaced. The handle reads as empty when
    // its target is gone, so it can still be asked.
    Kestrava::AnimationRef handle(roar);
    creature->SetAction("knight_damaged");
    // The empty check comes first, because a handle without a target must not be followed. Right
    // after the replacement the copy may still exist, but then it must be finished; one frame
    // later it is gone.
    EXPECT_TRUE(!handle || handle->isFinished()) << "the replaced animation does not play on unseen";
    Frames(1);
    EXPECT_FALSE(handle) << "its copy is gone";
}

TEST_F(CreaturePlaybackTest, TheDeadLookHalvesOnlyAnOpaqueBodyAndComingBackRestoresTheStartOpacity) {
    struct Case {
        float start;
        float dead;
    };
    // All three rows fit the smaller of the start opacity and 0.5: 0.3 stays, 1.0 becomes 0.5, and
    // 0.8 also becomes 0.5, not 0.4.
    for (const Case c : {Case{0.3f, 0.3f}, Case{1.0f, 0.5f}, Case{0.8f, 0.5f}}) {
        json creature = CreatureJson();
        // The indexes rely on CreatureJson putting "Sprite" first among the children and its
        // VoSprite first among the components.
        creature["children"][0]["components"][0]["startOpacity"] = c.start;
        stack = StackOf(ServeCreature("Faded", creature));
        Creature* body = CreatureOf(stack);
        body->SetIdle();
        Kestrava::IAnimation* death = body->SetDead();
        ASSERT_TRUE(RunToEnd(death));
        // The look is checked only after the death animation has ended and the creature has had
        // one more update.
        Frames(1);
        EXPECT_FLOAT_EQ(body->opacity(), c.dead) << c.start;
        EXPECT_EQ(body->object()->transform().position().z, Creature::DeadZ);
        body->SetAlive();
        // The start value comes back, not full opacity: a body that began at 0.8 returns to 0.8.
        EXPECT_FLOAT_EQ(body->opacity(), c.start);
        EXPECT_TRUE(body->isIdle());
    }
}

TEST_F(CreaturePlaybackTest, WithoutADeathAnimationTheBodyTakesItsDeadLookAtOnce) {
    Creature* creature = Spawn({{"deathAnimation", ""}});
    // No frame passes between this call and the checks below, so with nothing to play SetDead has
    // to apply the look itself.
    EXPECT_EQ(creature->SetDead(), nullptr);
    EXPECT_FLOAT_EQ(creature->opacity(), 0.5f);
    EXPECT_EQ(creature->object()->transform().position().z, Creature::DeadZ);
}

TEST_F(CreaturePlaybackTest, FadingOutTakesASecondAndShowingAgainStopsIt) {
    Creature* creature = Spawn();
    creature->MakeInvisible(true);
    // The creature counts as invisible from the start of the fade, not from its end.
    EXPECT_FALSE(creature->isVisible());
    Frames(4, 0.125f);
    // Four steps make half a second, half of the fade. The tolerance is just over one step's share
    // of 0.125, so a fade that starts one frame later still passes.
    EXPECT_NEAR(creature->opacity(), 0.5f, 0.13f);
    creature->SetVisible(true);
    EXPECT_FLOAT_EQ(creature->opacity(), 1.0f);
    // Had the fade gone on, these two steps would have taken off about 0.25.
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(creature->opacity(), 1.0f) << "the fade was stopped";
    creature->MakeInvisible(true);
    Frames(10, 0.125f);
    EXPECT_LE(creature->opacity(), 0.0f);
    // Brings the body back to full opacity first, so that the 0 below can only come from the call
    // without a fade, which needs no frame.
    creature->SetVisible(true);
    creature->MakeInvisible(false);
    EXPECT_EQ(creature->opacity(), 0.0f);
}

TEST_F(CreaturePlaybackTest, AnOpacityControllerFadesTheBodyInPlaceOfItsSprite) {
    const json fade = {{"name", "Fade"}, {"components", {{{"type", "VoOpacityController"}}}}};
    Creature* creature = Spawn({{"opacityController", {{"ref", "$/Fade"}}}}, json::array({fade}));
    auto* controller = creature->opacityController->GetComponent<VoTech::VoOpacityController>();
    ASSERT_NE(controller, nullptr);
    // The fade goes to the controller and opacity() reads it from there, while the sprite's own
    // value is left alone. Writing to both would fade the body twice.
    creature->MakeInvisible(false);
    EXPECT_EQ(controller->opacity(), 0.0f);
    EXPECT_EQ(creature->opacity(), 0.0f);
    EXPECT_EQ(SpriteOf(creature)->opacity(), 1.0f) << "the sprite keeps its own opacity";
    creature->SetVisible(true);
    EXPECT_EQ(controller->opacity(), 1.0f);
}

TEST_F(CreaturePlaybackTest, WithoutLooksACreatureShowsNothingAndPlaysTheSame) {
    Creature* creature = Spawn();
    creature->Initialize(stack);
    creature->SetIdle();
    // The installed looks are shared by the whole program. The member keeps them before the
    // constructor body removes them, and the destructor puts them back however the test ends, so
    // later tests still have a picture.
    struct Uninstalled {
        Kestrava::ICreatureLooks* looks = Kestrava::CreatureLooks::current();
        Uninstalled() { Kestrava::CreatureLooks::Install(nullptr); }
        ~Uninstalled() { Kestrava::CreatureLooks::Install(looks); }
    } uninstalled;
    // Taken before the turn: the facing is still recorded below, but without looks the sprite is
    // not mirrored.
    const float width = SpriteOf(creature)->scale().x;
    EXPECT_EQ(creature->SetAction("knight_attack"), nullptr) << "nothing plays, so nothing is waited for";
    EXPECT_EQ(Playing(creature), "knight_idle");
    creature->Look(true);
    EXPECT_TRUE(creature->isLookingLeft());
    EXPECT_FLOAT_EQ(SpriteOf(creature)->scale().x, width);
    EXPECT_FALSE(creature->hasOpacity());
    EXPECT_EQ(creature->SetDead(), nullptr);
    // The depth belongs to the body and not to its picture, so it changes even without looks.
    EXPECT_EQ(creature->object()->transform().position().z, Creature::DeadZ);
    EXPECT_FALSE(Logged("no animation")) << "nothing was asked of a picture";
}

TEST_F(CreaturePlaybackTest, TheRightHandSideLooksLeftAndAFixedCreatureAlwaysFacesByItsSide) {
    Creature* creature = Spawn({}, json::array(), enemy);
    creature->Initialize(stack);
    // Measured before any turn. Looking left is shown by a negative x scale of the same size, so
    // the sign alone tells the side.
    const float width = SpriteOf(creature)->scale().x;
    creature->LookDefault();
    EXPECT_TRUE(creature->isLookingLeft());
    EXPECT_FLOAT_EQ(SpriteOf(creature)->scale().x, -width);
    creature->Look(false);
    EXPECT_FLOAT_EQ(SpriteOf(creature)->scale().x, width);

    Creature* fixed = Spawn({{"fixedOrientation", true}}, json::array(), enemy);
    fixed->Initialize(stack);
    // Asks for the right, but a fixed creature of the enemy keeps looking left.
    fixed->Look(false);
    EXPECT_TRUE(fixed->isLookingLeft()) << "faces by its side, not by its walk";
}

TEST_F(CreaturePlaybackTest, InitializeSetsUpScriptsAndActionsOnceInOrder) {
    const json actions = {{"name", "Actions"}, {"components", {{{"type", "TestAction"}}, {{"type", "TestAction"}}}}};
    Creature* creature = Spawn({{"defaultAction", {{"ref", "$/Actions"}}}}, json::array({actions}));
    auto list = creature->object()->Find("Actions")->GetComponents<TestAction>();
    ASSERT_EQ(list.size(), 2u);
    // The empty entry checks that set-up, turns and the walk all skip it.
    creature->specialActions = {nullptr, list[1], list[0]};  // the default action listed again
    std::vector<std::string> log;
    // Added to a child and before Initialize, which has to find scripts below the creature's own
    // object as well.
    auto* script = creature->object()->Find("Actions")->AddComponent<RecordingScript>();
    script->log = &log;

    creature->Initialize(stack);
    // The second call must change nothing; otherwise the log would hold four entries and the
    // actions would be initialized twice.
    creature->Initialize(stack);
    EXPECT_EQ(log, (std::vector<std::string>{"configure", "initialize"}));
    EXPECT_EQ(script->stack(), stack);
    EXPECT_EQ(script->creature(), creature);
    EXPECT_EQ(list[0]->owner(), stack);
    EXPECT_EQ(list[1]->owner(), stack);
    EXPECT_EQ(list[0]->initialized, 1) << "the default action is set up once though listed twice";
    EXPECT_EQ(list[1]->initialized, 1);

    creature->InitializeTurn();
    // One turn is counted for the default slot and one for the list entry, unlike set-up, which
    // counts the action once.
    EXPECT_EQ(list[0]->turns, 2) << "an entry that is the default action counts the turn again";
    EXPECT_EQ(list[1]->turns, 1);
    EXPECT_EQ(log.back(), "turn");

    list[1]->available = false;
    const auto available = creature->AvailableActions();
    // The default action comes first, the empty and the unavailable entries drop out, and the last
    // entry is the default action again, so it appears twice.
    EXPECT_EQ(available, (std::vector<Kestrava::ActionBase*>{list[0], list[0]}));
    EXPECT_EQ(list[1]->updates, 1) << "refreshed before it is asked";

    // The walk refreshes an action only when it reaches it, and stops where it is told to.
    list[1]->available = true;
    std::vector<Kestrava::ActionBase*> seen;
    creature->EnumerateAvailableActions([&](Kestrava::ActionBase* action) {
        seen.push_back(action);
        // Returning false ends the walk, here right after the default action.
        return false;
    });
    EXPECT_EQ(seen, (std::vector<Kestrava::ActionBase*>{list[0]}));
    EXPECT_EQ(list[1]->updates, 1) << "never reached, so not refreshed";
}

TEST_F(CreaturePlaybackTest, ASequenceWaitsForTheRoutineADeathScriptReturns) {
    Creature* creature = Spawn();
    std::vector<std::string> log;
    auto* script = creature->object()->AddComponent<RecordingScript>();
    script->log = &log;
    // Three frames make the length of the wait measurable; with 0 the sequence would have nothing
    // to wait for.
    script->deathFrames = 3;
    creature->Initialize(stack);
    Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
    creature->RunDeathScripts(sequence, nullptr, nullptr);
    EXPECT_EQ(log.back(), "death");
    int frames = 0;
    // The sequence is asked before each step, so the count equals the frames it waited. The limit
    // of 10 keeps one that never finishes from hanging the test.
    while (!sequence->CheckFinished() && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    sequence->Release();

    // The creature's own stack is passed as the next one, so the script's comparison gives "next
    // self".
    creature->RunNextCreatureTurnScripts(stack);
    EXPECT_EQ(log.back(), "next self");
}

}  // namespace
