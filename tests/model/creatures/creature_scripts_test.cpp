// The creature scripts: enabling, locking and unlocking special actions by story variables (and the arena),
// raising flags, the computer player's delay, and what happens to a body and an action when a stack dies.
#include <gtest/gtest.h>

#include <set>

#include "model/animation/animation_sequence.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "tests/model/creatures/creature_fixture.h"

namespace {

using creaturetest::TestAction;
using Kestrava::Creature;
using Kestrava::CreatureStack;
using nlohmann::json;

// Each test serves a JSON creature holding one script, runs Initialize on the copy and reads what
// the script changed: the action list, a lock, a flag, the stack's delay or the body. Spawn builds
// that creature and refills the shared pointers, so they refer to the latest one. StoryVariable
// writes the variables that conditions read, and the tests call it before Initialize. The death
// tests also need the board loaded and the stack on a tile before RunDeathScripts.
class CreatureScriptsTest : public creaturetest::CreatureTest {
protected:
    // The arena session is reached through static calls and so outlives the fixture object.
    // Stopping it here keeps the variables and the arena state of one test from reaching the next.
    void TearDown() override {
        Kestrava::GameData::ArenaSession::Stop(false);
        CreatureTest::TearDown();
    }
    // A creature with two test actions on a child "Actions" (the first is the default action, the second
    // the one special action) and one script on a child "Script".
    Creature* Spawn(const json& script, boardtest::FakePlayer* player = nullptr) {
        // Null means the hero's side, so a creature spawned here has a player; a test of the other
        // side passes enemy.
        if (!player) player = hero;
        const json actions = {{"name", "Actions"},
                              {"components", {{{"type", "TestAction"}}, {{"type", "TestAction"}}}}};
        // This action is in neither the default slot nor the special list, so it takes part only
        // where a script or a test brings it in.
        const json extra = {{"name", "Extra"}, {"components", {{{"type", "TestAction"}, {"available", true}}}}};
        const json holder = {{"name", "Script"}, {"components", {script}}};
        // ServeCreature swaps the "$" of a reference for the name, so "$/Actions" becomes
        // "Scripted/Actions". Each call overrides the same path, and a loop can therefore spawn a
        // different script every time.
        stack = StackOf(ServeCreature("Scripted", CreatureJson({{"defaultAction", {{"ref", "$/Actions"}}}},
                                                               json::array({actions, extra, holder}))),
                        {0, 0, 0}, player);
        Creature* creature = CreatureOf(stack);
        // The pointers are taken from the live copy, not from the template, so the counters they
        // show belong to the creature under test.
        auto list = creature->object()->Find("Actions")->GetComponents<TestAction>();
        standard = list[0];
        special = list[1];
        spare = creature->object()->Find("Extra")->GetComponent<TestAction>();
        // Set before any Initialize, because that call gives the listed actions their owner and
        // initializes them.
        creature->specialActions = {special};
        return creature;
    }
    // Starts a run only when there is none, so several variables can share one save. Setting a
    // variable therefore also puts the test in the arena, which matters to the arena-only cases.
    void StoryVariable(const std::string& name, bool value) {
        // An arena run whose save holds the story variables a test sets.
        if (!Kestrava::GameData::ArenaSession::Current()) Kestrava::GameData::ArenaSession::StartNew();
        Kestrava::GameData::ArenaSession::Current()->save().Variables().SetFlag(name, value);
    }

    // These are plain pointers that own nothing; every Spawn overwrites all four.
    CreatureStack* stack = nullptr;
    TestAction* standard = nullptr;
    TestAction* special = nullptr;
    TestAction* spare = nullptr;
};

TEST_F(CreatureScriptsTest, AnEnabledActionIsAddedWithItsOwnerAndInitializedLikeTheOthers) {
    StoryVariable("metTheSmith", true);
    Creature* creature = Spawn(
        {{"type", "EnableCreatureSpecialAction"}, {"action", {{"ref", "$/Extra"}}}, {"conditionFlag", "metTheSmith"}});
    creature->Initialize(stack);
    ASSERT_EQ(creature->specialActions.size(), 2u);
    EXPECT_EQ(creature->specialActions[1].get(), spare);
    EXPECT_EQ(spare->owner(), stack);
    // A count of exactly one catches both an action that was added too late to be initialized and
    // one initialized twice.
    EXPECT_EQ(spare->initialized, 1) << "so that its initial cooldown holds";
    creature->InitializeTurn();
    EXPECT_EQ(spare->turns, 1);
}

// No variable is set and no run is started here, so the condition does not hold.
TEST_F(CreatureScriptsTest, AFailedConditionEmptiesTheActionsEntryInPlace) {
    Creature* creature = Spawn(
        {{"type", "EnableCreatureSpecialAction"}, {"action", {{"ref", "$/Extra"}}}, {"conditionFlag", "metTheSmith"}});
    // The spare action sits in the middle on purpose: were its entry erased instead of emptied,
    // standard would move from index 2 to index 1.
    creature->specialActions = {special, spare, standard};
    creature->Initialize(stack);
    ASSERT_EQ(creature->specialActions.size(), 3u);
    EXPECT_EQ(creature->specialActions[0].get(), special);
    EXPECT_EQ(creature->specialActions[1].get(), nullptr);
    EXPECT_EQ(creature->specialActions[2].get(), standard);
    // The default action comes first, then the list in order with the empty entry skipped. As
    // standard is also listed, the result is standard, special, standard.
    EXPECT_EQ(creature->AvailableActions(), (std::vector<Kestrava::ActionBase*>{standard, special, standard}));
}

// The variable was never set, so with flagNotSet the condition holds and the list grows from one
// entry to two.
TEST_F(CreatureScriptsTest, FlagNotSetTurnsTheConditionAround) {
    Creature* creature = Spawn({{"type", "EnableCreatureSpecialAction"},
                                {"action", {{"ref", "$/Extra"}}},
                                {"conditionFlag", "metTheSmith"},
                                {"flagNotSet", true}});
    creature->Initialize(stack);
    EXPECT_EQ(creature->specialActions.size(), 2u);
}

TEST_F(CreatureScriptsTest, AFlagIsRaisedWithoutConditionOrWhenItHolds) {
    struct Case {
        const char* condition;
        bool variable;
        bool flagNotSet;
        bool raised;
    };
    for (const Case c : {Case{"", false, false, true}, Case{"  ", false, false, true}, Case{"ready", true, false, true},
                         Case{"ready", false, false, false}, Case{"ready", false, true, true}}) {
        // The run lives on through the loop, so the variable is written for every case; otherwise
        // the value of the case before would still stand.
        StoryVariable("ready", c.variable);
        Creature* creature = Spawn({{"type", "SetCreatureFlag"},
                                    {"flag", "cantMove"},
                                    {"conditionFlag", c.condition},
                                    {"flagNotSet", c.flagNotSet}});
        creature->Initialize(stack);
        EXPECT_EQ(creature->attributes.IsSet("cantMove"), c.raised) << "'" << c.condition << "' " << c.variable;
        // The raised flag brings the speed to 0; otherwise this template, which sets no speed,
        // gives 1.
        EXPECT_EQ(creature->attributes.effectiveSpeed(), c.raised ? 0 : 1);
    }
}

TEST_F(CreatureScriptsTest, UnlockingFollowsTheStoryTheArenaAndTheSide) {
    struct Case {
        const char* what;
        bool enemy;
        bool arenaOnly;
        bool inArena;
        bool variable;
        bool authoredLock;
        bool locked;  // what the card reads and what the battle uses
    };
    // Where the script applies, locked is the opposite of variable, whatever authoredLock was. For
    // an enemy, or an arena-only script outside the arena, authoredLock stays. The sixth row shows
    // the difference: its variable is not set, which would lock the action, yet it stays unlocked.
    const Case cases[] = {
        {"unlocked by the story", false, false, true, true, true, false},
        {"locked until the story says so", false, false, true, false, false, true},
        {"an enemy keeps its own lock", true, false, true, false, false, false},
        {"an enemy keeps its own lock, locked", true, false, true, true, true, true},
        {"arena-only outside the arena keeps its own lock", false, true, false, false, true, true},
        {"arena-only outside the arena, unlocked", false, true, false, false, false, false},
        {"arena-only in the arena follows the story", false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        // StoryVariable keeps a run that already exists, so one left from the row before would put
        // the "outside the arena" rows inside it.
        Kestrava::GameData::ArenaSession::Stop(false);
        if (c.inArena) StoryVariable("arenaSkill", c.variable);
        // The component index counts from zero, so 1 picks the second test action on "Actions",
        // the one that special points at.
        Creature* creature = Spawn({{"type", "UnlockCreatureSpecialAction"},
                                    {"action", {{"ref", "$/Actions"}, {"component", 1}}},
                                    {"conditionFlag", "arenaSkill"},
                                    {"arenaOnly", c.arenaOnly}},
                                   c.enemy ? enemy : hero);
        // Set after Spawn, because special is part of the new copy, and before Initialize, because
        // the script decides the lock there.
        special->isLocked = c.authoredLock;
        creature->Initialize(stack);
        auto* script = creature->object()->Find("Script")->GetComponent<Kestrava::UnlockCreatureSpecialAction>();
        EXPECT_EQ(special->isLocked, c.locked) << c.what;
        EXPECT_EQ(script->GetIsLocked(), special->isLocked) << c.what << ": the card shows the battle's lock";
    }
}

TEST_F(CreatureScriptsTest, TheComputerPlayersDelayIsDrawnWithBothEndsIncluded) {
    // Equal ends leave one possible result, so this part does not depend on the seed.
    Creature* creature = Spawn({{"type", "ConfigureAI"}, {"minSpecialDelay", 3}, {"maxSpecialDelay", 3}});
    creature->Initialize(stack);
    EXPECT_EQ(stack->specialsAIDelay, 3);
    std::set<int> drawn;
    // The range 1 to 2 is drawn under 40 seeds. If the upper end were left out, the set would hold
    // only 1; a value outside the range would also break the comparison.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        engine::Random::Seed(seed);
        Creature* c = Spawn({{"type", "ConfigureAI"}, {"minSpecialDelay", 1}, {"maxSpecialDelay", 2}});
        c->Initialize(stack);
        drawn.insert(stack->specialsAIDelay);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
}

TEST_F(CreatureScriptsTest, AnActionOnDeathIsUsedOnTheStacksOwnTile) {
    // The board is loaded first, since the field and its tiles are taken from it.
    LoadBoard();
    Kestrava::Field* field = battle.field();
    Creature* creature = Spawn({{"type", "ActionOnCreatureDeath"}, {"action", {{"ref", "$/Extra"}}}});
    Kestrava::FieldTile* tile = field->GetTileAtIndex({1, 1});
    // The stack needs its tile before it dies, because the script aims the action there.
    field->AssignStackToTile(stack, tile);
    creature->Initialize(stack);
    EXPECT_EQ(spare->owner(), stack);
    auto* sequence = Kestrava::AnimationSequence::Acquire();
    creature->RunDeathScripts(sequence, nullptr, nullptr);
    EXPECT_EQ(spare->consumed, 1);
    EXPECT_EQ(spare->loggedTile, tile);
    EXPECT_FALSE(sequence->CheckFinished()) << "the battle waits for the action";
    // The test action's routine waits two frames by default, so the sequence is unfinished right
    // after the call and finished after these two.
    Frames(2);
    EXPECT_TRUE(sequence->CheckFinished());
    sequence->Release();
}

// Each refused call has just one thing wrong, so a count of 0 can be put down to that condition.
// The last call has all three right and the count goes to 1.
TEST_F(CreatureScriptsTest, AnActionOnTheKillerNeedsAKillerAnAvailableActionAndATarget) {
    LoadBoard();
    Kestrava::Field* field = battle.field();
    // With this target value the action goes to the killer; the test before leaves it out and gets
    // the stack's own tile.
    Creature* creature = Spawn({{"type", "ActionOnCreatureDeath"}, {"action", {{"ref", "$/Extra"}}}, {"target", 1}});
    field->AssignStackToTile(stack, field->GetTileAtIndex({1, 1}));
    creature->Initialize(stack);
    // The sequence may be null: the scripts still run, as the last call shows, but nothing waits
    // for the action.
    creature->RunDeathScripts(nullptr, nullptr, nullptr);
    EXPECT_EQ(spare->consumed, 0) << "no killer";
    CreatureStack* killer = MakeStack("Killer", {0, 0, 0}, enemy);
    field->AssignStackToTile(killer, field->GetTileAtIndex({2, 1}));
    spare->available = false;
    creature->RunDeathScripts(nullptr, killer, enemy);
    EXPECT_EQ(spare->consumed, 0) << "not available";
    spare->available = true;
    spare->targetable = false;
    creature->RunDeathScripts(nullptr, killer, enemy);
    EXPECT_EQ(spare->consumed, 0) << "cannot target the killer";
    spare->targetable = true;
    creature->RunDeathScripts(nullptr, killer, enemy);
    EXPECT_EQ(spare->consumed, 1);
    // The dying stack stands on {1, 1} and the killer on {2, 1}, so the two possible targets
    // cannot be confused.
    EXPECT_EQ(spare->loggedTile, killer->tile());
}

TEST_F(CreatureScriptsTest, ARemovedBodyIsHiddenTakenOffItsTileAndPutAtTheDepthOfItsRow) {
    LoadBoard();
    Kestrava::Field* field = battle.field();
    Creature* creature = Spawn({{"type", "RemoveBodyOnCreatureDeath"}});
    Kestrava::FieldTile* tile = field->GetTileAtIndex({1, 1});
    field->AssignStackToTile(stack, tile);
    // Puts the stack at the tile's place, so that the body has the y of a real row from which its
    // depth can be worked out.
    stack->object()->transform().SetPosition(tile->object()->transform().position());
    creature->Initialize(stack);
    // The state of a dead stack is built by hand: marked dead, listed on the tile and given the
    // dead look. The script then has something to undo.
    stack->isDead = true;
    tile->AddDeadCreature(stack);
    creature->ConfigureDeadVisual();
    creature->RunDeathScripts(nullptr, nullptr, nullptr);
    EXPECT_FALSE(creature->isVisible());
    EXPECT_TRUE(tile->deadCreatures().empty());
    // The expected depth is computed from the body's own y, so the check holds for whichever tile
    // is used.
    EXPECT_FLOAT_EQ(creature->object()->transform().position().z,
                    field->GetZForY(creature->object()->transform().position().y));
}

}  // namespace
