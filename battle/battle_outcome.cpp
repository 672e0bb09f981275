// BattleOutcome: the end of a battle: the winner check, the end routine, the early exit and the return.
#include "battle/battle_outcome.h"

#include <algorithm>
#include <string>

#include "battle/battle_hand_over.h"
#include "battle/battle_hud_presenter.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/components/script_runner.h"
#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "battle/scene_scripts.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/achievements/achievement_manager.h"
#include "model/board/creature_stack.h"
#include "model/data/tables.h"
#include "model/saves/save.h"
#include "shell/game.h"
#include "shell/loader.h"

namespace Kestrava {

namespace {

using GameData::DifficultyInfo;
using GameData::Save;

// The difficulty row the campaign is played at; a plain row (every factor 0) when the hero's table has none.
const DifficultyInfo& CurrentDifficulty() {
    // Static because the function returns a reference, which has to outlive the call.
    static const DifficultyInfo none;
    Save* save = Save::Current();
    if (!save) return none;
    const auto table = save->Player().DifficultyTable();
    const auto row = static_cast<std::size_t>(save->Progress().difficulty());
    // Rows count from 0, so a table of three rows accepts 0 to 2 and refuses 3. A negative
    // difficulty becomes a huge number in the cast and is refused too.
    if (row >= table.size()) {
        engine::Log::Error("battle: the hero has no difficulty row " + std::to_string(row) +
                           "; the result pays no gold");
        return none;
    }
    return table[row];
}

std::vector<CreatureStack*> ArmyOf(const BattlePlayer* player) {
    // A missing player counts as an empty army, so the reward calculations need no null check of
    // their own.
    if (!player) return {};
    return player->totalArmy();
}

using ScriptHook = BattleScriptRunner::Hook;

// The hooks of the return; of the early exit and the return.
std::vector<ScriptHook> ReturnHooks() { return {&BattleSceneScriptBase::DoReturnToWorldMap}; }
// The order matters: WaitAndExit runs the hooks one after another, so DoExit has finished before
// DoReturnToWorldMap begins.
std::vector<ScriptHook> ExitHooks() {
    return {&BattleSceneScriptBase::DoExit, &BattleSceneScriptBase::DoReturnToWorldMap};
}

// A round number for the result left on the map: the first round while the loop has not counted one.
std::int32_t RoundForResult(std::int32_t round) { return std::max(1, round); }

void LeaveResultOnMap(const GameData::Json& notification) { BattleHandOver::LeaveResultOnMap(notification); }

}  // namespace

// A living stack counts for the side it started on, whoever controls it now. The hero's side is
// tested first, so when nobody is left alive the computer's player wins. While both sides have
// living stacks the answer is the player given to SetWinner, or null, which means there is no
// winner yet.
BattlePlayer* BattleOutcome::CheckWinConditions() const {
    const IBattlePlayer* hero = battle_.userPlayer();
    const IBattlePlayer* enemy = battle_.cpuPlayer();
    bool heroAlive = false, enemyAlive = false;
    for (const CreatureStack* stack : battle_.roster().total.stacks()) {
        if (!stack || stack->isDead) continue;
        if (hero && stack->startPlayer() == hero) heroAlive = true;
        if (enemy && stack->startPlayer() == enemy) enemyAlive = true;
    }
    if (!heroAlive) return battle_.cpuPlayer();
    if (!enemyAlive) return battle_.userPlayer();
    return winner_.get();
}

void BattleOutcome::SetWinner(BattlePlayer* player) { winner_ = player; }

std::int32_t BattleOutcome::CalculateXP(float factor) const {
    return BattleRewards::CalculateXP(ArmyOf(battle_.cpuPlayer()), factor);
}

std::int32_t BattleOutcome::CalculateKillCost(const BattlePlayer* player, float factor, std::int32_t step,
                                              std::int32_t minGold) const {
    return BattleRewards::CalculateKillCost(ArmyOf(player), factor, step, minGold);
}

std::int32_t BattleOutcome::GetRewardGold() const { return BattleRewards::GetRewardGold(rewards_); }

void BattleOutcome::ConfigureBattleResultDefault() {
    const std::vector<CreatureStack*> hero = ArmyOf(battle_.userPlayer());
    const std::vector<CreatureStack*> enemy = ArmyOf(battle_.cpuPlayer());
    const BattleRewards::Armies armies{hero, enemy, rewards_};
    const bool flawless = BattleRewards::ConfigureDefault(BattleResult::current(), armies, CurrentDifficulty());
    // The achievement is reported only in story mode; in other modes a flawless result still keeps
    // what ConfigureDefault put into it.
    if (flawless && Game::IsStoryMode()) AchievementManager::ReportAchievement(BattleResult::FlawlessAchievement);
}

engine::Routine BattleOutcome::WaitAndExit(std::vector<ScriptHook> hooks) {
    // The hooks are taken by value because the routine outlives the call, and the callers pass
    // temporary lists. sceneToReturn is read only after the last hook, so a scene set by a hook
    // still counts.
    for (auto hook : hooks) co_yield BattleScriptRunner::RunHook(battle_.roster().scripts, hook);
    BattleHandOver::Return(sceneToReturn);
}

engine::Routine BattleOutcome::Win(BattlePlayer* winner) {
    // The flag is set before the first wait, so a second Win or an Exit started while this one is
    // waiting stops at its own check and nothing is paid twice.
    if (ended_) co_return;
    ended_ = true;
    BattleResult& result = BattleResult::current();
    // The result object is shared, so the mark is cleared before the scripts run. A script that
    // sets it in DoConfigureBattleResult keeps its own figures; otherwise the defaults are worked
    // out below.
    result.isConfigured = false;
    result.win = winner && winner->playerSide() == PlayerSide::Player;
    if (Save* save = Save::Current(); save && result.win) save->Progress().UpdateMinDifficulty();

    co_yield BattleScriptRunner::RunHook(battle_.roster().scripts, &BattleSceneScriptBase::DoConfigureBattleResult);
    if (!result.isConfigured) ConfigureBattleResultDefault();
    // A battle that hides the healing charges none: the player is never charged what the window does not show.
    if (hideHealing) result.goldMinus = 0;
    // The save in use now: a script may have waited for frames.
    if (Save* save = Save::Current()) {
        // The cap comes after the scripts and the defaults, so it applies to either's healing
        // cost, and before Pay, which has to see the final figures.
        BattleRewards::CapHealingCost(result, GameData::Tables::GetMinBattleGold(save->Player()));
        BattleRewards::Pay(result, save->Player());
    }
    engine::Log::Info("battle: " + std::string(result.win ? "victory" : "defeat") + ", gold +" +
                      std::to_string(result.goldPlus) + " -" + std::to_string(result.goldMinus) + ", experience " +
                      std::to_string(result.xp));
    if (result.win) {
        LeaveResultOnMap(GameData::WorldMap::VictoryNotification());
    } else {
        const std::int32_t compensation = BattleRewards::Compensation(ArmyOf(battle_.cpuPlayer()), CurrentDifficulty());
        LeaveResultOnMap(GameData::WorldMap::DefeatNotification(compensation, RoundForResult(battle_.currentRound())));
    }
    // By now the payment is made and the result is on the map, so neither depends on how long
    // these hooks or the tutorial take.
    co_yield BattleScriptRunner::RunHook(battle_.roster().scripts,
                                         result.win ? &BattleSceneScriptBase::DoWin : &BattleSceneScriptBase::DoLose);
    co_yield battle_.tutorials().Phase(BattleTutorialPhase::BattleEnd);

    if (hideWinPopup) {
        // Yielding makes Win last until the return has been requested, whereas the window's path
        // ends Win as soon as the window is up.
        co_yield WaitAndExit(ReturnHooks());
        co_return;
    }
    ShowWinPopup();
}

void BattleOutcome::ShowWinPopup() {
    engine::Object* made = winPopupTemplate.empty()
                               ? nullptr
                               : engine::Engine::current().Instantiate(
                                     winPopupTemplate, {0, 0, BattleHudPresenter::PopupZ}, battle_.object());
    BattleEndPopup* popup = made ? made->GetComponent<BattleEndPopup>() : nullptr;
    winPopup = popup;
    if (!popup) {
        engine::Log::Error("battle: the scene has no end-of-battle window; returning at once");
        if (made) engine::Destroy(made);
        // This method is no routine and cannot wait, so the exit is started on the battle scene
        // and runs by itself.
        battle_.StartRoutine(WaitAndExit(ReturnHooks()), "WaitAndExit");
        return;
    }
    popup->object()->transform().SetPosition({0, 0, BattleHudPresenter::PopupZ});
    popup->noHealing = hideHealing;
    popup->SetBattle(battle_.roster().total.stacks(), battle_.userPlayer(), battle_.cpuPlayer());
    // The handler holds a reference it can test instead of a bare pointer, so a press after the
    // scene is gone does nothing.
    popup->OK = [self = engine::Ref<BattleScene>(&battle_)] {
        if (BattleScene* battle = self.get())
            battle->StartRoutine(battle->outcome().WaitAndExit(ReturnHooks()), "WaitAndExit");
    };
    // Switched on last, once the armies and the OK handler are in place.
    popup->object()->SetActive(true);
}

void BattleOutcome::LeaveToMainMenu() {
    if (battle_.turns().battleEnded() || ended_) return;
    engine::Log::Info("battle: left for the main menu");
    // The battle's own exit (its rules for leaving, its exit and return hooks), then the main menu.
    sceneToReturn = std::string(MainMenuScene);
    // The return scene is set before this call because WaitAndExit reads it when the exit
    // finishes.
    battle_.turns().EndBattle(battle_.cpuPlayer(), true);
}

void BattleOutcome::Exit() {
    if (ended_) return;
    // Past the limit, leaving is a full defeat with its result, payment and window. Up to it, the
    // battle just closes: with a limit of 1, leaving in round 1 takes the short way and in round 2
    // the long one. ended_ stays unset here because Win sets it and would stop at once if it were
    // already set.
    if (battle_.currentRound() > GameData::Tables::MinRetreatRounds) {
        battle_.StartRoutine(Win(battle_.cpuPlayer()), "Win");
        return;
    }
    // The short way does not go through Win, so it must set the flag itself to block a later Win
    // or a second Exit.
    ended_ = true;
    const std::int32_t compensation = BattleRewards::Compensation(ArmyOf(battle_.cpuPlayer()), CurrentDifficulty());
    LeaveResultOnMap(GameData::WorldMap::DefeatNotification(compensation, RoundForResult(battle_.currentRound())));
    engine::Log::Info("battle: left in the first round");
    battle_.StartRoutine(WaitAndExit(ExitHooks()), "WaitAndExit");
}

}  // namespace Kestrava
