// The initiative line: the order of actors by initiative, random order, extra order and waiting; its upkeep
// during a round; new actors placed into it; the stacks of the armies put into it at a round's start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/rules/initiative_line.h"
#include "engine/core/object.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using Kestrava::BattleSceneActorType;
using Kestrava::CompareCreatureInitiative;
using Kestrava::IBattleSceneActor;
using Kestrava::InitiativeLine;

// An actor with the sort keys set by hand.
class Actor final : public IBattleSceneActor {
public:
    Actor(std::string n, std::int32_t ini, float ord, std::int32_t extra = 0, bool waits = false)
        : name(std::move(n)), ini_(ini), ord_(ord), extra_(extra), waits_(waits) {}
    std::int32_t initiative() override { return ini_; }
    float order() const override { return ord_; }
    std::int32_t extraOrder() const override { return extra_; }
    bool isWaitingOrder() const override { return waits_; }
    BattleSceneActorType actorType() const override { return BattleSceneActorType::InstantCreature; }
    bool expired() const override { return gone; }
    void StartTurn() override {}
    void FinishTurn() override {}

    std::string name;
    bool gone = false;
    std::int32_t ini_;
    float ord_;
    std::int32_t extra_;
    bool waits_;
};

std::vector<std::string> Names(const InitiativeLine& line) {
    std::vector<std::string> out;
    for (IBattleSceneActor* a : line.actors()) out.push_back(static_cast<Actor*>(a)->name);
    return out;
}

int Sign(std::int32_t v) { return (v > 0) - (v < 0); }

TEST(InitiativeTest, ComparisonOfTwoActors) {
    struct Case {
        Actor a, b;
        int sign;  // -1: a first, 1: b first
    };
    const Case cases[] = {
        {{"a", 9, 0.5f}, {"b", 4, 0.5f}, -1},  // higher initiative first
        {{"a", 4, 0.9f}, {"b", 9, 0.1f}, 1},
        {{"a", 9, 0.5f, 0, true}, {"b", 4, 0.5f}, 1},  // the waiting one after
        {{"a", 1, 0.5f}, {"b", 9, 0.5f, 0, true}, -1},
        {{"a", 9, 0.5f, 0, true}, {"b", 4, 0.5f, 0, true}, 1},  // waiting: lower initiative first
        {{"a", 5, 0.7f}, {"b", 5, 0.2f}, -1},                   // equal initiative: higher order first
        {{"a", 5, 0.7f, 0, true}, {"b", 5, 0.2f, 0, true}, 1},  // waiting: lower order first
        {{"a", 5, 0.5f}, {"b", 5, 0.5f}, 0},                    // all equal
        {{"a", 5, 0.5f, 2}, {"b", 5, 0.5f, 1}, 1},              // both extra orders: the smaller first
        {{"a", 5, 0.5f, 1}, {"b", 5, 0.5f, 0}, -1},             // only one: the one that has it first
        {{"a", 5, 0.5f, 0}, {"b", 5, 0.5f, 3}, 1},
        {{"a", 5, 0.5f, 1, true}, {"b", 5, 0.5f, 0, true}, -1},   // extra order ignores the group
        {{"a", 2147483647, 0.5f}, {"b", -2147483647, 0.5f}, -1},  // no overflow at the ends
    };
    for (const Case& c : cases) {
        Actor a = c.a, b = c.b;
        EXPECT_EQ(Sign(CompareCreatureInitiative(a, b)), c.sign)
            << a.ini_ << "/" << a.ord_ << "/" << a.extra_ << (a.waits_ ? "w" : "") << " vs " << b.ini_ << "/" << b.ord_
            << "/" << b.extra_ << (b.waits_ ? "w" : "");
        EXPECT_EQ(Sign(CompareCreatureInitiative(b, a)), -c.sign);
    }
}

TEST(InitiativeTest, OrderOfALine) {
    struct Case {
        const char* what;
        std::vector<Actor> actors;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"distinct initiatives run high to low",
         {{"slow", 3, 0.5f}, {"fast", 12, 0.5f}, {"mid", 7, 0.5f}},
         {"fast", "mid", "slow"}},
        {"a waiting actor comes after all that do not wait",
         {{"waits", 12, 0.5f, 0, true}, {"slow", 3, 0.5f}, {"mid", 7, 0.5f}},
         {"mid", "slow", "waits"}},
        {"several waiting actors run low to high",
         {{"w9", 9, 0.5f, 0, true}, {"w2", 2, 0.5f, 0, true}, {"go", 1, 0.5f}, {"w5", 5, 0.5f, 0, true}},
         {"go", "w2", "w5", "w9"}},
        {"equal initiatives by random order, higher first",
         {{"low", 6, 0.25f}, {"high", 6, 0.75f}, {"top", 8, 0.1f}},
         {"top", "high", "low"}},
        {"an extra order puts an actor first among equals",
         {{"stack", 6, 0.5f}, {"called", 6, 0.5f, 1}, {"later", 6, 0.5f, 2}},
         {"called", "later", "stack"}},
        {"equal actors keep their places",
         {{"first", 4, 0.5f}, {"second", 4, 0.5f}, {"third", 4, 0.5f}},
         {"first", "second", "third"}},
    };
    for (const Case& c : cases) {
        std::vector<Actor> actors = c.actors;
        InitiativeLine line;
        for (Actor& a : actors) line.Append(&a);
        line.Update();
        EXPECT_EQ(Names(line), c.order) << c.what;
    }
}

TEST(InitiativeTest, UpdateDropsExpiredActorsAndResortsAWaitingOne) {
    Actor a{"a", 9, 0.5f}, b{"b", 7, 0.5f}, c{"c", 5, 0.5f}, d{"d", 3, 0.5f};
    InitiativeLine line;
    for (Actor* x : {&a, &b, &c, &d}) line.Append(x);
    line.Update();
    a.waits_ = true;
    c.gone = true;
    line.Update();
    EXPECT_EQ(Names(line), (std::vector<std::string>{"b", "d", "a"}));
    EXPECT_FALSE(line.Contains(&c));
    EXPECT_TRUE(line.Remove(&b));
    EXPECT_FALSE(line.Remove(&b));
    EXPECT_EQ(Names(line), (std::vector<std::string>{"d", "a"}));
}

class InitiativeStacksTest : public enginetest::EngineTest {};

TEST_F(InitiativeStacksTest, PlaceInLineSkipsAnEmptyLineAndAnActorThatWouldHaveActedBeforeTheActingStack) {
    auto* acting = engine::Object::Create("Acting")->AddComponent<Kestrava::CreatureStack>();
    acting->randomSort = 0.5f;  // initiative 0 without a creature
    Actor next{"next", -5, 0.5f};
    InitiativeLine line;

    Actor summoned{"summoned", 4, 0.5f};
    line.PlaceInLine(&summoned, acting);
    EXPECT_TRUE(line.empty());

    line.Append(acting);
    line.Append(&next);
    // The acting stack heads the line and the new actor would have acted before it: next round.
    line.PlaceInLine(&summoned, acting);
    EXPECT_FALSE(line.Contains(&summoned));
    // A slower one is placed behind it, before the first that acts after it.
    Actor slow{"slow", -1, 0.5f};
    line.PlaceInLine(&slow, acting);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line.at(1), &slow);
    // With the acting stack out of the line (its turn ended before its action played), a faster one
    // goes to the head.
    line.Remove(acting);
    line.PlaceInLine(&summoned, acting);
    EXPECT_EQ(line.front(), &summoned);
    // One after everybody goes to the end.
    Actor last{"last", -9, 0.5f};
    line.PlaceInLine(&last, acting);
    EXPECT_EQ(line.at(line.size() - 1), &last);

    // A stack that is destroyed while in the line reads as gone and is dropped.
    line.Append(acting);
    engine::DestroyAtOnce(acting->object());
    EXPECT_EQ(line.at(line.size() - 1), nullptr);
    line.Update();
    EXPECT_EQ(Names(line), (std::vector<std::string>{"summoned", "slow", "next", "last"}));
}

TEST(InitiativeTest, AnOwnedActorOutlivesItsRemovalUntilTheNextRound) {
    InitiativeLine line;
    auto made = std::make_unique<Actor>("extra", 5, 0.5f);
    Actor* extra = made.get();
    line.Append(std::move(made));
    EXPECT_EQ(line.front(), extra);
    EXPECT_TRUE(line.Remove(extra));
    // Still there to be looked at after its turn.
    EXPECT_EQ(extra->name, "extra");
    line.Make({});
    EXPECT_TRUE(line.empty());
}

TEST_F(InitiativeStacksTest, MakePutsTheLivingStacksOfEveryArmyInOrderWithTheirTurnsReset) {
    auto stack = [](const char* name, float sort) {
        auto* s = engine::Object::Create(name)->AddComponent<Kestrava::CreatureStack>();
        s->randomSort = sort;
        s->isWaiting = true;
        s->hasFinishedTurn = true;
        s->actionPointsSpent = 4;
        return s;
    };
    Kestrava::CreatureStack* a = stack("a", 0.2f);
    Kestrava::CreatureStack* b = stack("b", 0.9f);
    Kestrava::CreatureStack* dead = stack("dead", 0.95f);
    dead->isDead = true;
    Kestrava::CreatureStack* c = stack("c", 0.5f);
    const std::vector<Kestrava::CreatureStack*> hero{a, b}, enemy{dead, c};
    InitiativeLine line;
    line.Make({&hero, &enemy, nullptr});
    EXPECT_EQ(line.actors(), (std::vector<IBattleSceneActor*>{b, c, a}));
    for (Kestrava::CreatureStack* s : {a, b, c}) {
        EXPECT_FALSE(s->isWaiting);
        EXPECT_FALSE(s->hasFinishedTurn);
        EXPECT_EQ(s->actionPointsSpent, 0);
    }
    EXPECT_TRUE(dead->isWaiting);  // left alone
}

}  // namespace
