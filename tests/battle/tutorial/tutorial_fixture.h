// Tutorial tests on scripted battles: a tutorial whose routine the test writes, and a player's input that
// reports its choices to the tutorial as the game's input state does (the start of each wait for a choice,
// and each choice, which the tutorial may refuse) and plays a list of taps.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "battle/tutorial/battle_tutorial.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/battle/scripted_battle.h"
#include "tests/engine/platform/platform_fixture.h"

namespace tutorialtest {

using Kestrava::BattleTutorial;
using Kestrava::BattleTutorialPhase;
using scriptedbattle::Decision;
using scriptedbattle::Log;

// A tutorial whose routine is the test's.
class TestTutorial final : public Kestrava::BattleTutorialLogic {
public:
    engine::Routine Logic() override { return routine ? routine() : engine::Routine{}; }
    std::function<engine::Routine()> routine;
};

// The player's choices, each reported at SelectEnd; a refused one (the decision back to None) is logged and
// the next is taken after SelectStart is raised again. A choice made by the tutorial at SelectStart (its
// skipPhase) ends the wait with the tutorial's decision.
class TappingInput final : public Kestrava::BattleStateBase {
public:
    TappingInput(Log& log, std::deque<Decision> taps) : log_(log), taps_(std::move(taps)) {}
    engine::Routine Logic() override {
        for (;;) {
            scene->tutorials().skipPhase = false;
            co_yield Raise(BattleTutorialPhase::SelectStart);
            if (scene->tutorials().skipPhase) co_return;
            co_yield engine::NextFrame{};
            Kestrava::CreatureStack* stack = scene->roster().currentStack.get();
            if (taps_.empty()) {
                log_.push_back(scriptedbattle::NameOf(stack) + " has no tap left");
                scene->decision().Choose(Kestrava::BattleScenePlayerAction::Defend);
                co_return;
            }
            const Decision tap = taps_.front();
            taps_.pop_front();
            scene->decision().Choose(tap.action);
            scene->decision().Aim(scene->field()->GetTileAtIndex(tap.tile));
            if (tap.action == Kestrava::BattleScenePlayerAction::Action)
                scene->turns().currentAction =
                    static_cast<Kestrava::ActionBase*>(stack->creature()->GetDefaultAction());
            co_yield Raise(BattleTutorialPhase::SelectEnd);
            if (scene->decision().action() != Kestrava::BattleScenePlayerAction::None) {
                log_.push_back(scriptedbattle::NameOf(stack) + " taps " + tap.tile.ToString());
                co_return;
            }
            log_.push_back(scriptedbattle::NameOf(stack) + " tap on " + tap.tile.ToString() + " refused");
        }
    }

private:
    engine::Routine Raise(BattleTutorialPhase phase) {
        while (scene->tutorials().tutorial && scene->tutorials().tutorial->ProcessPhase(*scene, phase))
            co_yield engine::NextFrame{};
    }
    Log& log_;
    std::deque<Decision> taps_;
};

class TutorialBattleTest : public scriptedbattle::ScriptedBattleTest {
protected:
    void SetUp() override {
        ScriptedBattleTest::SetUp();
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Kestrava::GameData::Save::Reload();
    }
    static bool Completed(const std::string& name) {
        return Kestrava::GameData::Save::Current()->Progress().completedTutorials.Contains(name);
    }
    // Runs the battle with this tutorial routine under the name; `taps` for the hero, the script for the enemy.
    void Play(const std::string& name, std::function<engine::Routine()> routine, std::deque<Decision> taps,
              std::deque<Decision> enemy = {}) {
        logic = engine::Object::Create("Tutorial")->AddComponent<TestTutorial>();
        logic->className = name;
        logic->routine = std::move(routine);
        runner = std::make_unique<BattleTutorial>(logic);
        input = std::make_unique<TappingInput>(log, std::move(taps));
        computer = std::make_unique<scriptedbattle::ScriptedState>(log, std::move(enemy));
        human.reset();
        scene->turns().humanState = input.get();
        scene->turns().computerState = computer.get();
        scene->turns().moveState = &walk;
        walk.log = &log;
        for (int i = 0; i < 30 && !scene->roster().armiesPlaced; ++i) Frames(1);
        ASSERT_TRUE(scene->roster().armiesPlaced);
        float sort = 0.9f;
        for (scriptedbattle::ScriptedSlot* slot : slots) {
            slot->made->randomSort = sort;
            sort -= 0.1f;
            slot->blow->log = &log;
        }
        scene->tutorials().tutorial = runner.get();
    }

    TestTutorial* logic = nullptr;
    std::unique_ptr<BattleTutorial> runner;
    std::unique_ptr<TappingInput> input;

private:
    platformtest::TempFolder folder_;
};

}  // namespace tutorialtest
