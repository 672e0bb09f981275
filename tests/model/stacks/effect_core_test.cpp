// The effect core: stacking by id, activation once per effect, ticks in each stack's own turn (at most once
// a round per cookie), expiry, refused cookies, the combined indication and the conditional builders.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "model/creatures/creature.h"
#include "model/effects/scratch_list.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::CreatureStackEffectIndication;
using Kestrava::EffectRules::Apply;
using stacktest::StackTest;
using stacktest::TestBuilder;
using stacktest::TestEffect;

class EffectCoreTest : public StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        stack = Stack({1, 1}, 3, {{"initiative", 5}}, hero);
        builder = engine::Object::Create("Builder")->AddComponent<TestBuilder>();
        // The name serves as the effect's id, and applications with the same id share one effect.
        builder->className = "Haste";
    }
    // Runs one tick of the stack's effects to its end.
    void Tick(bool beforeTurn, int round) {
        // The phase and the round are passed on as they are, so a test can repeat a round or leave
        // one out.
        engine::RoutineStack tick(Kestrava::EffectRules::TickEffects(stack, beforeTurn, round));
        for (int i = 0; i < 50 && tick.Step(); ++i) {}
        ASSERT_TRUE(tick.done());
    }

    CreatureStack* stack = nullptr;
    TestBuilder* builder = nullptr;
};

TEST_F(EffectCoreTest, TwoApplicationsOfOneIdMakeOneEffectWithTwoCookies) {
    Kestrava::CreatureStackEffect* first = Apply(builder, hero, stack, 4);
    // The second application comes from the other player with another count. It still joins the
    // first effect, and its cookie keeps its own player and count.
    Kestrava::CreatureStackEffect* second = Apply(builder, enemy, stack, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    ASSERT_EQ(stack->effects.size(), 1u);
    TestEffect* effect = builder->made.back().get();
    ASSERT_EQ(effect->cookies.size(), 2u);
    EXPECT_EQ(effect->activations, 1);
    EXPECT_EQ(effect->cookies[0]->count, 4);
    EXPECT_EQ(effect->cookies[1]->player.get(), enemy);
    EXPECT_EQ(effect->target(), stack);
    // Each cookie adds 2 to the initiative, so two of them raise 5 to 9.
    EXPECT_EQ(stack->initiative(), 5 + 2 * 2);
    effect->RemoveCookie(effect->cookies[0].get());
    EXPECT_EQ(effect->deactivations, 0);
    // The first removal moved the second cookie to index 0, so the same expression now takes the
    // last one. Only that deactivates the effect.
    effect->RemoveCookie(effect->cookies[0].get());
    EXPECT_EQ(effect->deactivations, 1);
    EXPECT_FALSE(effect->isActive());
}

TEST_F(EffectCoreTest, AnEmptyIdAlwaysMakesANewEffect) {
    builder->className = "";
    Apply(builder, hero, stack, 1);
    Apply(builder, hero, stack, 1);
    EXPECT_EQ(stack->effects.size(), 2u);
}

TEST_F(EffectCoreTest, ABuilderThatCannotAffectOrAMissingTargetDoesNothing) {
    EXPECT_EQ(Apply(builder, hero, nullptr, 1), nullptr);
    EXPECT_EQ(Apply(nullptr, hero, stack, 1), nullptr);
    auto* conditional = engine::Object::Create("Shooters")->AddComponent<Kestrava::IsShooterConditionalEffectBuilder>();
    EXPECT_EQ(Apply(conditional, hero, stack, 1), nullptr) << "without an inner builder nothing is affected";
    // The condition is asked at each application, so the same builder can be tried three times:
    // without an inner builder, with a creature that is no shooter, and with one that is.
    conditional->effect = builder;
    EXPECT_EQ(Apply(conditional, hero, stack, 1), nullptr) << "the stack's creature is no shooter";
    stack->creature()->isShooter = true;
    EXPECT_NE(Apply(conditional, hero, stack, 1), nullptr);
    EXPECT_FALSE(stack->effects.empty());
}

TEST_F(EffectCoreTest, ACookieOfAnotherKindIsLoggedAndRefused) {
    Apply(builder, hero, stack, 1);
    TestEffect* effect = builder->made.back().get();
    builder->wrongKind = true;
    builder->className = "Haste";
    std::vector<std::string> errors;
    engine::Connection listening = engine::Log::Subscribe([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    auto other = std::make_shared<stacktest::OtherCookie>();
    // The effect accepts cookies of its own kind only. A refused one is neither stored nor linked
    // back to the effect, and the caller learns of it from the false result and the logged error.
    EXPECT_FALSE(effect->AddCookie(other));
    EXPECT_EQ(effect->cookies.size(), 1u);
    EXPECT_EQ(other->effect, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find("Expected stacktest::TestCookie but was stacktest::OtherCookie from stacktest::TestEffect"),
        std::string::npos)
        << errors[0];
    EXPECT_FALSE(effect->AddCookie(nullptr));
    EXPECT_EQ(effect->cookies.size(), 1u);
}

TEST_F(EffectCoreTest, CleanRemovesEveryCookieAndDeactivatesOnce) {
    Apply(builder, hero, stack, 1);
    Apply(builder, hero, stack, 1);
    TestEffect* effect = builder->made.back().get();
    // A copy of the shared pointers keeps the cookies alive after Clean, so that their links back
    // to the effect can be checked.
    auto kept = effect->cookies;
    effect->Clean();
    EXPECT_TRUE(effect->cookies.empty());
    EXPECT_EQ(effect->deactivations, 1);
    for (const auto& cookie : kept) EXPECT_EQ(cookie->effect, nullptr);
    effect->Clean();
    EXPECT_EQ(effect->deactivations, 1) << "an effect without cookies is not deactivated again";
}

TEST_F(EffectCoreTest, CookiesRunOutOnTheirOwnAndTheEffectStaysWhileOneRuns) {
    // The number of turns is taken from the builder when the effect is applied, so changing it
    // between the two calls gives cookies of different length on one effect.
    builder->turns = 1;
    Apply(builder, hero, stack, 1);
    builder->turns = 3;
    Apply(builder, hero, stack, 1);
    TestEffect* effect = builder->made.back().get();
    Tick(false, 1);
    ASSERT_EQ(effect->cookies.size(), 1u) << "the first cookie is over after one tick";
    EXPECT_EQ(stack->effects.size(), 1u);
    // The base of 5 plus 2 for the one cookie left, which has two turns to go.
    EXPECT_EQ(stack->initiative(), 7);
    Tick(false, 2);
    EXPECT_EQ(stack->effects.size(), 1u);
    Tick(false, 3);
    EXPECT_TRUE(stack->effects.empty());
    // The stack has dropped the effect by now. It can still be read because the builder's list of
    // made effects holds it.
    EXPECT_EQ(effect->deactivations, 1);
    EXPECT_EQ(stack->initiative(), 5);
}

TEST_F(EffectCoreTest, ACookieIsTickedAtMostOnceARound) {
    builder->turns = 2;
    builder->beforeTurn = true;
    Apply(builder, hero, stack, 1);
    TestEffect* effect = builder->made.back().get();
    // The first tick leaves one turn and notes round 4. The second finds that round already noted
    // and takes nothing, or the cookie would be gone before round 5.
    Tick(true, 4);
    Tick(true, 4);  // the stack waited and its turn starts again
    ASSERT_EQ(effect->cookies.size(), 1u);
    EXPECT_EQ(effect->cookies[0]->turnsLeft, 1);
    EXPECT_EQ(effect->cookies[0]->roundProcessed, 4);
    Tick(true, 5);
    EXPECT_TRUE(stack->effects.empty());
}

// The pass works in lists it borrows and gives back: after the first pass every later one reuses them.
TEST_F(EffectCoreTest, ThePassReusesItsScratchLists) {
    using Effects = Kestrava::ScratchList<std::shared_ptr<Kestrava::CreatureStackEffect>>;
    using Cookies = Kestrava::ScratchList<std::shared_ptr<Kestrava::CreatureStackEffectCookie>>;
    // Five turns outlast the four ticks below, so every pass still finds a cookie to work on.
    builder->turns = 5;
    builder->beforeTurn = true;
    Apply(builder, hero, stack, 1);
    // The first pass may have to make its lists, so the counts are taken only after it.
    Tick(true, 1);
    const std::size_t effectLists = Effects::spareCount(), cookieLists = Cookies::spareCount();
    EXPECT_GE(effectLists, 1u);
    EXPECT_GE(cookieLists, 1u);
    const void* kept = nullptr;
    {
        // The block ends the loan before the later passes run. If the list were still out, they
        // would need another one and the counts would differ.
        Effects lent;
        kept = lent->data();
        EXPECT_GE(lent->capacity(), 1u) << "a list given back keeps its room";
    }
    for (int round = 2; round < 5; ++round) Tick(true, round);
    EXPECT_EQ(Effects::spareCount(), effectLists) << "no pass made a list of its own";
    EXPECT_EQ(Cookies::spareCount(), cookieLists);
    Effects again;
    // The same address shows that the list's memory itself was reused, not just that the number of
    // lists stayed the same.
    EXPECT_EQ(again->data(), kept);
}

TEST_F(EffectCoreTest, EachTickHandlesOnlyTheEffectsOfItsPhase) {
    builder->turns = 1;
    builder->beforeTurn = true;
    Apply(builder, hero, stack, 1);
    Tick(false, 1);
    EXPECT_EQ(stack->effects.size(), 1u) << "the end of the turn leaves a start-of-turn effect alone";
    // The same round as before: a tick of the other phase does not mark the cookie as processed,
    // so it still runs out here.
    Tick(true, 1);
    EXPECT_TRUE(stack->effects.empty());
}

TEST_F(EffectCoreTest, TheArrowFollowsTheEffectsAfterATick) {
    builder->turns = 1;
    Apply(builder, hero, stack, 1);
    EXPECT_EQ(stack->effectIndication(), CreatureStackEffectIndication::Positive);
    auto* curse = engine::Object::Create("Curse")->AddComponent<TestBuilder>();
    curse->className = "Curse";
    curse->turns = 3;
    curse->indication = CreatureStackEffectIndication::Negative;
    // One positive and one negative effect combine to Both. The tick then ends the haste, which
    // had one turn, while the curse has two left, so only Negative remains.
    Apply(curse, hero, stack, 1);
    EXPECT_EQ(stack->effectIndication(), CreatureStackEffectIndication::Both);
    Tick(false, 1);
    EXPECT_EQ(stack->effectIndication(), CreatureStackEffectIndication::Negative);
}

TEST_F(EffectCoreTest, RemovingAnEffectCleansItAndTakesItOut) {
    Kestrava::CreatureStackEffect* effect = Apply(builder, hero, stack, 1);
    // The stack is not passed in: the effect knows its target, and removal goes through that. The
    // builder still holds the effect, so its counter can be read afterwards.
    Kestrava::EffectRules::Remove(effect);
    EXPECT_TRUE(stack->effects.empty());
    EXPECT_EQ(builder->made.back()->deactivations, 1);
    EXPECT_EQ(stack->initiative(), 5);
}

}  // namespace
