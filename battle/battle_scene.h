// BattleScene: the battle controller of a mission scene. It owns the battle's parts and wires them:
//   - BattleRoster (battle_roster.h): the roster and round state, plain data;
//   - BattleDecision (battle_decision.h): the one decision channel the decision makers write;
//   - BattleTurnLoop (battle_turn_loop.h): the round and turn loop and the carrying out of decisions;
//   - BattleBoardSearch (battle_board_search.h): distances and the acting stack's action map;
//   - BattleStacks (battle_stacks.h): the stacks that enter and leave the battle, and their effects;
//   - BattleFeedback (battle_feedback.h): the numbers, bars, marks and badges on the board;
//   - BattleHudPresenter (battle_hud_presenter.h): the buttons, cameras, cursors, cards and popups;
//   - BattleTutorialHost (battle_tutorial_host.h): the tutorial and its bubbles;
//   - BattleOutcome (battle_outcome.h): the winner, the end routine, the exit and the rewards;
//   - BattleHandOver (battle_hand_over.h): the scene it came from and returns to;
//   - BattleSceneSeam (battle_scene_seam.h): the model's seam, answered by the parts.
// The scene's BattleSceneBuilder fills the roster before it starts (its board, players, placeables and
// ordered scene scripts). Its start-up routine (scene_startup.cpp) suspends save writing, finds the cameras,
// loads the battle's sounds and pictures, makes the gamepad cursors, starts the battle music, runs the
// scripts' configure hooks, has every side build its army and sets each stack up, runs the start hooks,
// waits for loading, lifts the curtain, shows the creature cards of kinds the hero meets for the first time,
// runs the show hooks and hands over to the turn loop. Each frame the hero's play time grows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_board_search.h"
#include "battle/battle_decision.h"
#include "battle/battle_feedback.h"
#include "battle/battle_hud_presenter.h"
#include "battle/battle_outcome.h"
#include "battle/battle_roster.h"
#include "battle/battle_scene_seam.h"
#include "battle/battle_stacks.h"
#include "battle/battle_turn_loop.h"
#include "battle/battle_tutorial_host.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "framework/singleton_behaviour.h"

namespace VoTech {
class VoSound;
}

namespace Kestrava {

class BattlePlayer;
class CreatureStack;
class Field;

// Where the start-up routine stands; the steps run in this order.
enum class BattleStartUpPhase : std::int32_t {
    NotStarted = 0,
    Preparing,       // saves, cameras, curtain, sounds and pictures, cursors, music, action map
    Configuring,     // the scripts' configure hooks
    PlacingArmies,   // placeables, sides, stacks on the board, stack set-up
    Starting,        // the scripts' start hooks
    Loading,         // the modes from the preferences; waiting for textures and sounds
    LiftingCurtain,  // badges and glyphs hidden; the curtain fades out
    FirstSight,      // story mode: the cards of kinds met for the first time
    Showing,         // the scripts' show hooks
    TurnLoop,        // handed over to the round and turn loop
};

class BattleScene final : public VoTech::SingletonBehaviour<BattleScene> {
public:
    static constexpr std::string_view Music = "Music/Battle";

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // The parts.
    BattleRoster& roster() { return roster_; }
    const BattleRoster& roster() const { return roster_; }
    BattleDecision& decision() { return decision_; }
    const BattleDecision& decision() const { return decision_; }
    BattleTurnLoop& turns() { return turns_; }
    const BattleTurnLoop& turns() const { return turns_; }
    BattleBoardSearch& search() { return search_; }
    BattleStacks& stacks() { return stacks_; }
    BattleFeedback& feedback() { return feedback_; }
    const BattleFeedback& feedback() const { return feedback_; }
    BattleHudPresenter& hud() { return hud_; }
    const BattleHudPresenter& hud() const { return hud_; }
    BattleTutorialHost& tutorials() { return tutorials_; }
    BattleOutcome& outcome() { return outcome_; }
    // The seam the board and the stacks see while the battle runs.
    IBattleScene& seam() { return seam_; }

    // What most readers of the battle ask.
    Field* field() const { return roster_.field.get(); }
    BattlePlayer* userPlayer() const { return roster_.userPlayer.get(); }
    BattlePlayer* cpuPlayer() const { return roster_.cpuPlayer.get(); }
    std::int32_t currentRound() const { return roster_.currentRound; }
    // Every stack of the battle (the players' armies in player order, then those made during it) and the
    // living ones: snapshots, good until the next destruction.
    std::vector<CreatureStack*> totalCreatures() const { return roster_.total.stacks(); }
    std::vector<CreatureStack*> aliveCreatures() const { return roster_.alive.stacks(); }
    BattleStartUpPhase startUpPhase() const { return phase_; }

    // Authored.
    std::vector<std::string> preloadSpriteBundles;
    std::vector<std::string> preloadSounds;

protected:
    void DoDestroy() override;

private:
    // Start-up (scene_startup.cpp).
    engine::Routine StartUp();
    void SuspendSaving();
    void LoadResources();
    void LoadArmies();
    engine::Routine ShowFirstSightCards();

    // The parts, in the order they are made: each is handed those it works with.
    BattleRoster roster_;
    BattleDecision decision_;
    BattleBoardSearch search_{roster_};
    BattleFeedback feedback_{roster_};
    BattleStacks stacks_{roster_, feedback_};
    BattleHudPresenter hud_{roster_};
    BattleTutorialHost tutorials_{*this, hud_};
    BattleOutcome outcome_{*this};
    BattleTurnLoop turns_{*this};
    BattleSceneSeam seam_{*this};

    std::vector<std::shared_ptr<VoTech::VoSound>> preloadedSounds_;
    bool savingSuspended_ = false;
    BattleStartUpPhase phase_ = BattleStartUpPhase::NotStarted;
    engine::Connection binding_;
};

}  // namespace Kestrava
