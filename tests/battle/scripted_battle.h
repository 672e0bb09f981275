// A scripted battle on the small test board: decision states that play a script, a walk that checks the
// action map, a blow that kills (or hits, pushes, or makes flee), and a tutorial that only listens. The
// battle's own start-up places the stacks; they join their sides while the opening pause runs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "battle/stack_builders.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "tests/model/board/board_fixture.h"

namespace scriptedbattle {

using Kestrava::BattlePlayer;
using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;
using Kestrava::BattleTileType;
using Kestrava::BattleTutorialPhase;
using Kestrava::CreatureStack;
using Kestrava::PlayerSide;
using VoTech::IntVector2;
using Log = std::vector<std::string>;

inline std::string NameOf(const CreatureStack* stack) { return stack ? stack->object()->name() : "nobody"; }

// The creatures' action: a blow that kills the stack on the tile (or only hits it), may push it to another
// tile or make it flee there, may kill its owner too, and ends the turn unless told not to. With a log it
// writes each blow and retaliation into it.
class Blow final : public Kestrava::CreatureAction {
public:
    engine::Routine Logic(Kestrava::FieldTile* tile) override {
        CreatureStack* target = tile ? tile->creature.get() : nullptr;
        BattleScene* scene = BattleScene::current();
        if (log) {
            const bool back = scene && scene->turns().retaliation.Is(this);
            log->push_back(NameOf(owner()) + (back ? " strikes back at " : " hits ") + NameOf(target));
        }
        if (target && pushTo) scene->field()->AssignStackToTile(target, scene->field()->GetTileAtIndex(*pushTo));
        if (target && fleeTo) scene->turns().AddMoveStackAction(target, scene->field()->GetTileAtIndex(*fleeTo), false);
        if (target && kills) target->Die(nullptr, owner(), nullptr);
        if (mutual && owner()) owner()->Die(nullptr, target, nullptr);
        if (onUse) onUse();
        co_return;
    }
    Kestrava::ActionTargetCheckInfo CheckTarget(Kestrava::FieldTile* tile) override {
        return tile && tile->creature ? Kestrava::ActionTargetCheckInfo::Action : Kestrava::ActionTargetCheckInfo::None;
    }
    bool Consume() override { return endsTurn; }
    bool CanRetaliate() override { return true; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return true; }

    bool kills = true;
    bool mutual = false;
    bool endsTurn = true;
    std::optional<IntVector2> pushTo;
    std::optional<IntVector2> fleeTo;
    std::function<void()> onUse;
    Log* log = nullptr;
};

// One decision of a script: what to decide and on which tile.
struct Decision {
    BattleScenePlayerAction action;
    IntVector2 tile{-1, -1};
};

// Plays the decisions of its script in order and writes each into the log.
class ScriptedState final : public Kestrava::BattleStateBase {
public:
    ScriptedState(Log& log, std::deque<Decision> script) : log_(log), script_(std::move(script)) {}
    void NewCreature() override { ++newCreatures; }
    engine::Routine Logic() override {
        co_yield engine::NextFrame{};
        CreatureStack* stack = scene->roster().currentStack.get();
        if (script_.empty()) {
            log_.push_back(NameOf(stack) + " has no decision left");
            scene->decision().Choose(BattleScenePlayerAction::Defend);
            co_return;
        }
        const Decision d = script_.front();
        script_.pop_front();
        scene->decision().Choose(d.action);
        scene->decision().Aim(scene->field()->GetTileAtIndex(d.tile));
        if (d.action == BattleScenePlayerAction::Action) {
            Kestrava::Creature* c = stack->creature();
            scene->turns().currentAction = c ? static_cast<Kestrava::ActionBase*>(c->GetDefaultAction()) : nullptr;
        }
        log_.push_back("R" + std::to_string(scene->currentRound()) + " " + NameOf(stack) + " " + Name(d));
    }
    int newCreatures = 0;

private:
    static std::string Name(const Decision& d) {
        switch (d.action) {
            case BattleScenePlayerAction::Move: return "moves to " + d.tile.ToString();
            case BattleScenePlayerAction::Wait: return "waits";
            case BattleScenePlayerAction::Defend: return "defends";
            case BattleScenePlayerAction::Action: return "strikes " + d.tile.ToString();
            default: return "decides " + std::to_string(static_cast<int>(d.action));
        }
    }
    Log& log_;
    std::deque<Decision> script_;
};

// Walks the stack straight to the target tile; every move it is given must be one the action map reached.
class Walk final : public Kestrava::MoveStateBase {
public:
    engine::Routine Logic() override {
        if (onWalk) onWalk();
        CreatureStack* stack = scene->roster().currentStack.get();
        Kestrava::FieldTile* tile = scene->decision().target();
        const Kestrava::BattleTile& entry = scene->search().map().at(tile->index());
        const bool reachable = entry.type == BattleTileType::Move || entry.type == BattleTileType::MoveLast;
        if (!reachable) ++unreachable;
        if (useActionPoints) stack->actionPointsSpent += entry.value;
        scene->field()->AssignStackToTile(stack, tile);
        if (log)
            log->push_back(NameOf(stack) + " walks to " + tile->index().ToString() +
                           (useActionPoints ? "" : " for free"));
        ++walks;
        co_return;
    }
    int walks = 0;
    int unreachable = 0;
    Log* log = nullptr;
    std::function<void()> onWalk;
};

// Raises a flag of the stack's creature (also after the stack was set up).
inline void Raise(CreatureStack* stack, std::string_view flag) {
    stack->creature()->attributes.Raise(flag);
    stack->SetAttributesDirty();
}

// An army slot that makes a stack of one creature with the given numbers and a blow.
class ScriptedSlot final : public Kestrava::CreatureStackBuilderBase {
public:
    bool Configure() override { return true; }
    Kestrava::Creature* ConfigureStack(CreatureStack& stack) override {
        engine::Object* body = engine::Object::Create(name);
        auto* creature = body->AddComponent<Kestrava::Creature>();
        creature->attributes.initiative = initiative;
        creature->attributes.speed = speed;
        creature->attributes.maxHitPoints = 10;
        blow = body->AddComponent<Blow>();
        creature->defaultAction = blow;
        stack.count = 1;
        made = &stack;
        return creature;
    }
    std::string name;
    int initiative = 0;
    int speed = 0;
    CreatureStack* made = nullptr;
    Blow* blow = nullptr;
};

// Listens to the phases; asks for nothing.
class Listener final : public Kestrava::IBattleTutorial {
public:
    explicit Listener(Log& log) : log_(log) {}
    bool ProcessPhase(BattleScene&, BattleTutorialPhase phase) override {
        if (phase == BattleTutorialPhase::BattleStart || phase == BattleTutorialPhase::RoundStart ||
            phase == BattleTutorialPhase::RoundEnd)
            log_.push_back(std::string("phase ") + std::to_string(static_cast<int>(phase)));
        ++phases;
        return false;
    }
    int phases = 0;

private:
    Log& log_;
};

class ScriptedBattleTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        field = LoadBoard();
        engine::Object* battle = engine::Object::Create("Battle");
        heroSide = engine::Object::Create("Hero")->AddComponent<BattlePlayer>();
        heroSide->SetSide(PlayerSide::Player);
        enemySide = engine::Object::Create("Enemy")->AddComponent<BattlePlayer>();
        enemySide->SetSide(PlayerSide::Enemy);
        enemySide->SetOnRightSide(true);
        scene = battle->AddComponent<BattleScene>();
        scene->roster().field = field;
        scene->roster().players.emplace_back(heroSide);
        scene->roster().players.emplace_back(enemySide);
        scene->turns().endRoutine = [this](BattlePlayer* winner, bool left) -> engine::Routine {
            log.push_back(std::string("end: ") + (left ? "left" : winner == heroSide ? "hero wins" : "enemy wins"));
            ++ends;
            co_return;
        };
    }

    // A slot of the side's army at the tile: the start-up makes it a stack of one creature with these
    // numbers and a blow as its default action.
    void Slot(const std::string& name, BattlePlayer* side, IntVector2 at, int initiative, int speed) {
        engine::Object* o = engine::Object::Create(name + " Slot", side->object());
        o->transform().SetPosition(field->GetTileAtIndex(at)->transform().position());
        auto* slot = o->AddComponent<ScriptedSlot>();
        slot->name = name;
        slot->initiative = initiative;
        slot->speed = speed;
        slots.push_back(slot);
    }
    // Runs the start-up until the armies stand; the stacks then get fixed random order values, before the
    // opening pause of the loop is over.
    void Begin() {
        scene->turns().humanState = human.get();
        scene->turns().computerState = computer.get();
        scene->turns().moveState = &walk;
        scene->tutorials().tutorial = &listener;
        for (int i = 0; i < 30 && !scene->roster().armiesPlaced; ++i) Frames(1);
        ASSERT_TRUE(scene->roster().armiesPlaced);
        ASSERT_EQ(scene->currentRound(), 0);
        float sort = 0.9f;
        for (ScriptedSlot* slot : slots) {
            ASSERT_NE(slot->made, nullptr) << slot->name;
            slot->made->randomSort = sort;
            sort -= 0.1f;
            blows.push_back(slot->blow);
        }
    }
    CreatureStack* StackNamed(const std::string& name) const {
        for (ScriptedSlot* slot : slots)
            if (slot->name == name) return slot->made;
        ADD_FAILURE() << "no stack " << name;
        return nullptr;
    }
    // Runs frames until the battle is over (at most `limit`).
    void RunToEnd(int limit = 600) {
        for (int i = 0; i < limit && !scene->turns().battleEnded(); ++i) Frames(1);
        Frames(5);
    }

    Kestrava::Field* field = nullptr;
    BattlePlayer* heroSide = nullptr;
    BattlePlayer* enemySide = nullptr;
    BattleScene* scene = nullptr;
    std::vector<ScriptedSlot*> slots;
    std::vector<Blow*> blows;
    Log log;
    int ends = 0;
    std::unique_ptr<ScriptedState> human;
    std::unique_ptr<ScriptedState> computer;
    Walk walk;
    Listener listener{log};
};

}  // namespace scriptedbattle
