// BattleOutcome: the end of a battle. The winner check; the end routine (the result settled by the scene
// scripts or the default rules, the hero paid, the result left for the world-map event, the win or lose
// hooks, then the end-of-battle window, whose OK runs the return hooks and returns); the player's early exit;
// the rewards found during the battle. The end runs once; an exit after it does nothing.
//
// Scene field (on the battle scene): "winPopupTemplate", the end-of-battle window's template, made when the
// battle ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/board/battle_seam.h"

namespace Kestrava {

class BattleEndPopup;
class BattlePlayer;
class BattleScene;
class BattleSceneScriptBase;

class BattleOutcome {
public:
    explicit BattleOutcome(BattleScene& battle) : battle_(battle) {}

    // The winner, if there is one yet: the computer's side when the hero's side has no living stack (also
    // when neither has), else the hero's when the computer's has none, else a winner set by SetWinner. Stacks
    // count for the side they started with.
    BattlePlayer* CheckWinConditions() const;
    void SetWinner(BattlePlayer* player);
    // The end: the result settled, the hero paid, the result left for the world-map event, the win or lose
    // hooks, then the end-of-battle window (or the return). Runs once.
    engine::Routine Win(BattlePlayer* winner);
    // The player leaves: in the first round without gold, experience or hooks (a defeat is still left for the
    // world-map event), later as a full defeat.
    void Exit();
    bool hasEnded() const { return ended_; }
    static constexpr std::string_view MainMenuScene = "mainmenu";
    // Leaves the battle as its exit button does (the exit's rules and hooks), then loads the main menu.
    void LeaveToMainMenu();

    // Fills the result by the default rules.
    void ConfigureBattleResultDefault();
    std::int32_t CalculateXP(float factor) const;
    std::int32_t CalculateKillCost(const BattlePlayer* player, float factor, std::int32_t step,
                                   std::int32_t minGold) const;
    std::int32_t GetRewardGold() const;
    void AddReward(const BattleReward& reward) { rewards_.push_back(reward); }

    engine::Template winPopupTemplate;
    // The end-of-battle window once the battle has made it.
    engine::Ref<BattleEndPopup> winPopup;
    // Set by scene scripts: the scene to load after the battle; no healing part in the window (and no
    // healing charge); no window at all.
    std::string sceneToReturn;
    bool hideHealing = false;
    bool hideWinPopup = false;

private:
    using ScriptHook = engine::WaitHandle (BattleSceneScriptBase::*)();
    // Runs the hooks of every script, one hook after the other, then loads the scene to return to.
    engine::Routine WaitAndExit(std::vector<ScriptHook> hooks);
    void ShowWinPopup();

    BattleScene& battle_;
    std::vector<BattleReward> rewards_;
    engine::Ref<BattlePlayer> winner_;
    bool ended_ = false;
};

}  // namespace Kestrava
