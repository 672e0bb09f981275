/*
 * Runs a tutorial routine against the phases a battle reports and answers each report with wait or
 * pass. ProcessPhase offers the phase to the current state first; once that state is done, it
 * steps the routine and offers the same phase to the state yielded next. The routine is created at
 * the first report, not in the constructor. When it runs out, or the battle is decided earlier,
 * Record notes a named tutorial as completed. The static makers at the end build the states that a
 * routine yields.
 */
#include "battle/tutorial/battle_tutorial.h"

#include <string>

#include "battle/battle_scene.h"
#include "battle/tutorial/tutorial_states.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "framework/localization/localization.h"
#include "model/saves/save.h"

namespace Kestrava {

namespace {

constexpr std::string_view TapPlaceholder = "{ClickTapCapImp}";
constexpr std::string_view TapText = "Common.TapCapImp";

// The state a tutorial yielded, or null for anything else (which waits a frame).
BattleTutorialStatePtr StateOf(engine::Yield& yielded) {
    auto* any = std::get_if<std::any>(&yielded);
    if (!any) return nullptr;
    // The cast matches the exact stored type, so a shared_ptr to a derived state stored under its
    // own type would also come out as null.
    if (auto* state = std::any_cast<BattleTutorialStatePtr>(any)) return *state;
    return nullptr;
}

}  // namespace

void BattleTutorialLogic::Fields(engine::FieldSet& f) { f("className", className); }

BattleTutorialMessageData BattleTutorialLogic::GetMessage(std::string_view id) {
    BattleTutorialMessageData data;
    data.baseId = std::string(id);
    const std::string tapId = data.baseId + ".Tap";
    if (VoTech::Localization::TryGetMessage(tapId, data.message)) {
        data.realId = tapId;
        return data;
    }
    data.realId = data.baseId;
    data.message = VoTech::Localization::GetMessage(id);
    for (std::size_t at = data.message.find(TapPlaceholder); at != std::string::npos;
         at = data.message.find(TapPlaceholder, at)) {
        const std::string tap = VoTech::Localization::GetMessage(TapText);
        data.message.replace(at, TapPlaceholder.size(), tap);
        // The search goes on behind the inserted text, so a localized text that itself contained
        // the placeholder could not keep the loop running for ever.
        at += tap.size();
    }
    return data;
}

bool BattleTutorial::AskState(BattleScene& scene, BattleTutorialPhase phase, bool& keep) {
    bool done = false;
    const bool wait = state_->ProcessPhase(scene, phase, done);
    keep = !done;
    // A state that is done but still asks to wait is kept and asked again at the next report; it
    // is dropped only when the phase may pass.
    if (done && !wait) state_.reset();
    return wait;
}

bool BattleTutorial::ProcessPhase(BattleScene& scene, BattleTutorialPhase phase) {
    // A routine whose tutorial is gone is never stepped again.
    if (logicStarted_ && !logicComponent_) {
        logic_.Clear();
        state_.reset();
        return false;
    }
    bool keep = false;
    if (state_) {
        if (AskState(scene, phase, keep)) return true;
        if (keep) return false;
    }
    if (!logicStarted_) {
        // Set before Logic() runs, so a routine that could not be made is not tried again at the
        // next phase.
        logicStarted_ = true;
        BattleTutorialLogic* logic = logicComponent_.get();
        if (logic) engine::Guarded([&] { logic_ = engine::RoutineStack(logic->Logic()); }, "a battle tutorial");
        if (logic_.done()) {
            Finish();
            return false;
        }
    }
    if (logic_.done()) return false;
    // One report can pass through several states. If a routine yields SkipUntil(wolf) and then a
    // Command, the wolf's TurnStart ends the first without a wait; the command is stepped to, gets
    // the same TurnStart, stays current and lets the phase pass.
    for (;;) {
        bool stepped = false;
        if (!engine::Guarded([&] { stepped = logic_.Step(); }, "a battle tutorial")) logic_.Clear();
        if (!stepped || logic_.done()) {
            Finish();
            return false;
        }
        state_ = StateOf(logic_.current());
        if (!state_) return true;
        if (AskState(scene, phase, keep)) return true;
        if (keep) return false;
    }
}

void BattleTutorial::Finish() {
    logic_.Clear();
    Record();
}

void BattleTutorial::OnBattleDecided() { Record(); }

void BattleTutorial::Record() {
    BattleTutorialLogic* logic = logicComponent_.get();
    if (isEnd || !logic || logic->className.empty()) return;
    if (GameData::Save* save = GameData::Save::Current()) save->Progress().completedTutorials.Add(logic->className);
    // Set even without a current save. Once it is set, the call from Finish after OnBattleDecided
    // does nothing.
    isEnd = true;
    engine::Log::Info("battle: tutorial " + logic->className + " completed");
}

BattleScenePlayerAction BattleTutorial::DecisionOf(BattleTutorialCommand command) {
    switch (command) {
        case BattleTutorialCommand::Move: return BattleScenePlayerAction::Move;
        case BattleTutorialCommand::Action: return BattleScenePlayerAction::Action;
        case BattleTutorialCommand::Defense: return BattleScenePlayerAction::Defend;
        case BattleTutorialCommand::SelectSpecial: return BattleScenePlayerAction::SelectSpecialAction;
        case BattleTutorialCommand::EndTurn: return BattleScenePlayerAction::Skip;
    }
    return BattleScenePlayerAction::None;
}

BattleTutorialStatePtr BattleTutorial::SkipUntil(CreatureStack* stack, BattleTutorialPhase phase) {
    return std::make_shared<SkipUntilState>(stack, phase);
}

BattleTutorialStatePtr BattleTutorial::WaitUntil(CreatureStack* stack, BattleTutorialPhase phase) {
    return std::make_shared<WaitUntilState>(stack, phase);
}

BattleTutorialStatePtr BattleTutorial::Wait(float seconds) { return std::make_shared<WaitState>(seconds); }

BattleTutorialStatePtr BattleTutorial::Command(BattleTutorialCommand command, FieldTile* target) {
    const BattleScenePlayerAction action = DecisionOf(command);
    if (action == BattleScenePlayerAction::None) return nullptr;
    return std::make_shared<CommandState>(action, target);
}

BattleTutorialStatePtr BattleTutorial::WaitForUser(BattleTutorialCommand command, FieldTile* target,
                                                   bool releaseImmediately) {
    const BattleScenePlayerAction action = DecisionOf(command);
    if (action == BattleScenePlayerAction::None || command == BattleTutorialCommand::EndTurn) return nullptr;
    // WaitForUserState compares tiles only when it has one, so a tile passed with these commands
    // is dropped and cannot cause a refusal.
    const bool untargeted =
        command == BattleTutorialCommand::Defense || command == BattleTutorialCommand::SelectSpecial;
    return std::make_shared<WaitForUserState>(action, untargeted ? nullptr : target, releaseImmediately);
}

}  // namespace Kestrava
