// The battle tutorial framework. A tutorial is a component (BattleTutorialLogic) whose routine yields
// tutorial states; the runner (BattleTutorial) hears every phase the battle, the player's input state and
// the rage popup report, hands it to the current state, and steps the routine to the next state when one
// is done. At each phase a state may let it pass, ask the caller to wait a frame and report it again, or
// steer the battle through its skipPhase flag and its pending decision. When the routine has run to its end
// a named tutorial is recorded as completed in the save's progress.
//
//   engine::Routine Logic() override {
//       co_yield BattleTutorial::SkipUntil(wolf);
//       co_yield BattleTutorial::Command(BattleTutorialCommand::Move, tile);
//   }
//
// Scene field of every tutorial: "className" (its name in the save; empty for one that is never recorded).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "battle/battle_state.h"
#include "battle/tutorial/battle_tutorial_message_data.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class BattleScene;
class CreatureStack;
class FieldTile;

// What a tutorial can have a side do; each stands for one battle decision.
enum class BattleTutorialCommand : std::int32_t {
    Move = 1,           // Move, with a target tile
    Action = 2,         // Action, with a target tile
    Defense = 3,        // Defend
    SelectSpecial = 4,  // SelectSpecialAction
    EndTurn = 5,        // Skip
};

// One step of a tutorial, asked about every phase while it is current.
class BattleTutorialState {
public:
    virtual ~BattleTutorialState() = default;
    // True asks the caller to wait a frame and report this phase again; false lets it pass. `done` set ends
    // the state.
    virtual bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) = 0;
};

using BattleTutorialStatePtr = std::shared_ptr<BattleTutorialState>;

// The base of a tutorial: its routine yields states (a null state, or anything else, waits a frame).
class BattleTutorialLogic : public engine::Component {
public:
    // Seconds a bubble is shown by default, and at most when the player is asked to tap it away.
    static constexpr float DefaultWaitTime = 3;
    static constexpr float LongWaitTime = 180;

    void Fields(engine::FieldSet& f) override;
    virtual engine::Routine Logic() = 0;

    // The bubble text of an id: its ".Tap" variant when the texts have one, else the text of the id with
    // "{ClickTapCapImp}" replaced by the localized "Common.TapCapImp".
    static BattleTutorialMessageData GetMessage(std::string_view id);

    std::string className;
    // The battle the tutorial runs in; set by the mission's set-up.
    engine::Ref<BattleScene> scene;
};

class BattleTutorial final : public IBattleTutorial {
public:
    explicit BattleTutorial(BattleTutorialLogic* logic) : logicComponent_(logic) {}

    bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase) override;
    // Records a named lesson whose battle was decided before its routine reached its end.
    void OnBattleDecided() override;

    // Set once a named tutorial has run to its end.
    bool isEnd = false;
    // The routine has run to its end (or could not run at all); every phase now passes at once.
    bool finished() const { return logicStarted_ && logic_.done(); }
    const BattleTutorialState* state() const { return state_.get(); }

    // Skips every other actor's turn until `stack`'s, and ends at `stack`'s `phase`.
    static BattleTutorialStatePtr SkipUntil(CreatureStack* stack,
                                            BattleTutorialPhase phase = BattleTutorialPhase::TurnStart);
    // Ends at `stack`'s `phase`, skipping nothing.
    static BattleTutorialStatePtr WaitUntil(CreatureStack* stack, BattleTutorialPhase phase);
    // Holds the battle for `seconds` of scaled time.
    static BattleTutorialStatePtr Wait(float seconds);
    // The acting side does this at the next decision point, without being asked; null for a value that is
    // no command.
    static BattleTutorialStatePtr Command(BattleTutorialCommand command, FieldTile* target = nullptr);
    // Refuses every choice of the player but this one (on `target`, when given); ends once the choice is
    // made with `releaseImmediately`, else once it has been carried out. Null for EndTurn and for a value
    // that is no command.
    static BattleTutorialStatePtr WaitForUser(BattleTutorialCommand command, FieldTile* target,
                                              bool releaseImmediately = false);

    // The decision a command stands for; None for a value that is no command.
    static BattleScenePlayerAction DecisionOf(BattleTutorialCommand command);

private:
    // Asks the current state; true when it asks the caller to wait, `current` false when it is done.
    bool AskState(BattleScene& scene, BattleTutorialPhase phase, bool& keep);
    void Finish();
    // The lesson in the save's completed tutorials, once.
    void Record();

    engine::Ref<BattleTutorialLogic> logicComponent_;
    engine::RoutineStack logic_;
    bool logicStarted_ = false;
    BattleTutorialStatePtr state_;
};

}  // namespace Kestrava
