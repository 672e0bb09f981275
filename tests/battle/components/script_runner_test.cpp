// The scene-script runners: a hook's routines run one script after the other, each to its end, a script
// with nothing to do costing no frame; hooks without a routine reach every present script at once; the turn
// hooks of a scripted battle around each stack's decision.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "battle/components/script_runner.h"
#include "battle/scene_scripts.h"
#include "engine/core/object.h"
#include "tests/battle/scripted_battle.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleSceneScriptBase;
using Kestrava::CreatureStack;
using scriptedbattle::Decision;
using scriptedbattle::Log;
using Runner = Kestrava::BattleScriptRunner2<CreatureStack*>;

// A script whose turn hooks write into a log; the start hook yields `yields` values first.
class TurnScript final : public Kestrava::BattleSceneScript {
public:
    engine::Routine OnStartTurn(CreatureStack* stack) override {
        // A negative count returns an empty routine, so Yielding is never entered and the hook
        // leaves no line in the log.
        if (yields < 0) return {};
        return Yielding(stack, "start");
    }
    engine::Routine OnEndTurn(CreatureStack* stack) override {
        if (yields < 0) return {};
        return Yielding(stack, "end");
    }
    // A plain call without a routine, so it logs at once whatever `yields` holds.
    void InitializeCreatureStack(CreatureStack* stack) override {
        if (log) log->push_back(label + " sets up " + scriptedbattle::NameOf(stack));
    }

    Log* log = nullptr;
    std::string label;
    // How many values the routine yields; -1: the script hands back no routine.
    int yields = 0;

private:
    // A coroutine, so `hook` is taken by value: the callers pass a temporary string, and a
    // reference to it would dangle once the routine is suspended. With `yields` at 2 it logs "0"
    // and "1", each before its yield, then "done" on the resume after the last one; with 0 it logs
    // "done" alone and yields nothing.
    engine::Routine Yielding(CreatureStack* stack, std::string hook) {
        for (int i = 0; i < yields; ++i) {
            if (log) log->push_back(label + " " + hook + " " + std::to_string(i));
            co_yield i;
        }
        if (log) log->push_back(label + " " + hook + " " + scriptedbattle::NameOf(stack) + " done");
    }
};

class ScriptRunnerTest : public scriptedbattle::ScriptedBattleTest {
protected:
    // Each script sits on its own object and writes into the fixture's one log, so the order of
    // lines across scripts can be compared.
    TurnScript* Script(const std::string& label, int yields) {
        auto* s = engine::Object::Create("Script " + label)->AddComponent<TurnScript>();
        s->log = &log;
        s->label = label;
        s->yields = yields;
        return s;
    }
    // The hook's argument is a null stack, which is why the expected lines name "nobody".
    static Runner StartRunner(std::vector<engine::Ref<BattleSceneScriptBase>> scripts) {
        return Runner(
            std::move(scripts), [](BattleSceneScriptBase* s, CreatureStack* c) { return s->OnStartTurn(c); }, nullptr);
    }
};

TEST_F(ScriptRunnerTest, ARunnerWithNothingToRunEndsAtItsFirstStepAndStaysEnded) {
    Runner empty = StartRunner({});
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_TRUE(empty.done());
    EXPECT_FALSE(empty.MoveNext());

    // One step has to pass over all three entries: two scripts that hand back no routine and a
    // null reference, which must be skipped without a call.
    Runner idle = StartRunner({Script("a", -1), nullptr, Script("b", -1)});
    EXPECT_FALSE(idle.MoveNext()) << "scripts without a routine cost no step";
    EXPECT_TRUE(idle.done());
    // The runner was built with an applicator; reaching the end is expected to drop it.
    EXPECT_FALSE(idle.hasApplicator());
    EXPECT_FALSE(idle.MoveNext());
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptRunnerTest, EachScriptsRoutineRunsToItsEndBeforeTheNextScriptIsAsked) {
    std::vector<std::string> asked;
    TurnScript* first = Script("first", 3);
    TurnScript* second = Script("second", 1);
    // The applicator notes the label at the moment a script is asked for its routine, which shows
    // when the runner moves on, apart from what the routines log.
    Runner runner(
        {first, Script("none", -1), second},
        [&](BattleSceneScriptBase* s, CreatureStack* c) {
            asked.push_back(static_cast<TurnScript*>(s)->label);
            return s->OnStartTurn(c);
        },
        nullptr);
    std::vector<int> values;
    while (runner.MoveNext()) {
        // A yielded int arrives as the std::any alternative of the current value; another
        // alternative gives null here and stops the test before the cast.
        const auto* value = std::get_if<std::any>(&runner.current());
        ASSERT_NE(value, nullptr);
        values.push_back(std::any_cast<int>(*value));
        // Values 1 to 3 come from "first", so no other script may have been asked yet. The fourth
        // step ends "first", passes "none" and returns the 0 of "second", all in one step.
        if (values.size() <= 3) {
            EXPECT_EQ(asked, std::vector<std::string>{"first"}) << "after value " << values.size();
        }
    }
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "none", "second"}));
    EXPECT_EQ(log, (Log{"first start 0", "first start 1", "first start 2", "first start nobody done", "second start 0",
                        "second start nobody done"}));
    EXPECT_FALSE(runner.MoveNext());
}

TEST_F(ScriptRunnerTest, RunCallsTheHookOnEveryScriptStillThereAndNothingWithoutAnApplicator) {
    TurnScript* a = Script("a", 0);
    TurnScript* gone = Script("gone", 0);
    TurnScript* b = Script("b", 0);
    // The references are taken before the object is destroyed, so the list still has three entries
    // when Run walks it, the middle one leading to no script.
    std::vector<engine::Ref<BattleSceneScriptBase>> scripts{a, gone, b};
    engine::DestroyAtOnce(gone->object());
    CreatureStack* stack = nullptr;
    Kestrava::BattleScriptRunner::Run<CreatureStack*>(scripts, nullptr, stack);
    EXPECT_TRUE(log.empty());
    Kestrava::BattleScriptRunner::Run<CreatureStack*>(
        scripts, [](BattleSceneScriptBase* s, CreatureStack* c) { s->InitializeCreatureStack(c); }, stack);
    EXPECT_EQ(log, (Log{"a sets up nobody", "b sets up nobody"}));
}

TEST_F(ScriptRunnerTest, TheBattleRunsTheTurnHooksAroundEachStacksDecision) {
    Slot("Knights", heroSide, {0, 1}, 8, 2);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    using A = Kestrava::BattleScenePlayerAction;
    // One decision for the human and none for the computer: the first strike has to end the battle
    // before the Orcs are asked.
    human = std::make_unique<scriptedbattle::ScriptedState>(log, std::deque<Decision>{{A::Action, {3, 1}}});
    computer = std::make_unique<scriptedbattle::ScriptedState>(log, std::deque<Decision>{});
    // The order of adding is the order of running: "slow" finishes both yields before "quick"
    // starts, and "quiet" leaves no trace.
    scene->roster().scripts.emplace_back(Script("slow", 2));
    scene->roster().scripts.emplace_back(Script("quiet", -1));
    scene->roster().scripts.emplace_back(Script("quick", 0));
    Begin();
    // Drops what the start of the battle logged, so the comparison covers the turns alone.
    log.clear();
    RunToEnd();
    // The strike waits for both start routines to finish, and the end hooks still run after the
    // strike that decides the battle.
    EXPECT_EQ(log, (Log{
                       "phase 1",
                       "phase 2",
                       "slow start 0",
                       "slow start 1",
                       "slow start Knights done",
                       "quick start Knights done",
                       "R1 Knights strikes (3, 1)",
                       "slow end 0",
                       "slow end 1",
                       "slow end Knights done",
                       "quick end Knights done",
                       "phase 12",
                       "phase 2",
                       "end: hero wins",
                   }));
}

TEST_F(ScriptRunnerTest, AReferenceNamesItsSevenRoutinesInTheOrderOfTheHooks) {
    auto* reference = engine::Object::Create("Reference")->AddComponent<Kestrava::BattleSceneScriptReference>();
    // Just the first and the last field are set, so a shifted order or a skipped unset field would
    // show in the names.
    reference->onConfigure = "Configure";
    reference->onExit = "Leave";
    std::vector<std::string> fields;
    std::vector<std::string> names;
    for (const Kestrava::ScriptEventAttribute& event : reference->ScriptEvents()) {
        fields.emplace_back(event.field);
        // The name is reached through a pointer, checked before it is read; an unset field still
        // gives a valid pointer, to an empty string.
        ASSERT_NE(event.routine, nullptr);
        names.push_back(*event.routine);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"onConfigure", "onStart", "onConfigureBattleResult", "onWin", "onLose",
                                                "onReturnToWorldMap", "onExit"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Configure", "", "", "", "", "", "Leave"}));
}

}  // namespace
