// The end of a battle: the winner check, the end routine, the early exit and the return.
#include <algorithm>
#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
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
    // Static because the function returns a reference, which must stay valid after the call.
    static const DifficultyInfo none;
    Save* save = Save::Current();
    if (!save) return none;
    const auto table = save->Player().DifficultyTable();
    const auto row = static_cast<std::size_t>(save->Progress().difficulty());
    // A negative difficulty turns into a huge index through the cast and ends here too, so the
    // table is not read out of range.
    if (row >= table.size()) {
        engine::Log::Error("battle: the hero has no difficulty row " + std::to_string(row) + "; the result pays no gold");
        return none;
    }
    return table[row];
}

std::vector<CreatureStack*> ArmyOf(const BattlePlayer* player) {
    // A missing player gives an empty army, which lets the reward calculations run without a check
    // of their own.
    if (!player) return {};
    return player->totalArmy();
}

using ScriptHook = engine::WaitHandle (BattleSceneScriptBase::*)();

// The hooks of the return; of the early exit and the return.
std::vector<ScriptHook> ReturnHooks() { return {&BattleSceneScriptBase::DoReturnToWorldMap}; }
std::vector<ScriptHook> ExitHooks() { return {&BattleSceneScriptBase::DoExit, &BattleSceneScriptBase::DoReturnToWorldMap}; }

// A round number for the result left on the map: the first round while the loop has not counted one.
std::int32_t RoundForResult(std::int32_t round) { return std::max(1, round); }

void LeaveResultOnMap(const GameData::Json& notification) {
    // A battle that was not started from a map event has nobody to notify.
    if (BattleScene::missionNode.empty() || BattleScene::missionEvent.empty()) return;
    if (Save* save = Save::Current())
        save->WorldMap().NotifyEvent(BattleScene::missionNode, BattleScene::missionEvent, notification);
}

}  // namespace

// Stacks are judged by the player they started with, so one that changed sides in battle still
// keeps its first owner alive. While both sides live, the answer is whatever SetWinner stored,
// which may be null.
BattlePlayer* BattleScene::CheckWinConditions() const {
    const IBattlePlayer* hero = userPlayer();
    const IBattlePlayer* enemy = cpuPlayer();
    bool heroAlive = false, enemyAlive = false;
    for (const CreatureStack* stack : totalCreatures_.stacks()) {
        if (!stack || stack->isDead) continue;
        if (hero && stack->startPlayer() == hero) heroAlive = true;
        if (enemy && stack->startPlayer() == enemy) enemyAlive = true;
    }
    // The hero is checked first, so if both sides are wiped out at once the computer player wins.
    if (!heroAlive) return cpuPlayer();
    if (!enemyAlive) return userPlayer();
    return winner_.get();
}

void BattleScene::SetWinner(BattlePlayer* player) { winner_ = player; }

std::int32_t BattleScene::CalculateXP(float factor) const {
    return BattleRewards::CalculateXP(ArmyOf(cpuPlayer()), factor);
}

std::int32_t BattleScene::CalculateKillCost(const BattlePlayer* player, float factor, std::int32_t step,
                                            std::int32_t minGold) const {
    return BattleRewards::CalculateKillCost(ArmyOf(player), factor, step, minGold);
}

std::int32_t BattleScene::GetRewardGold() const { return BattleRewards::GetRewardGold(rewards_); }

void BattleScene::ConfigureBattleResultDefault() {
    const std::vector<CreatureStack*> hero = ArmyOf(userPlayer());
    const std::vector<CreatureStack*> enemy = ArmyOf(cpuPlayer());
    const BattleRewards::Armies armies{hero, enemy, rewards_};
    const bool flawless = BattleRewards::ConfigureDefault(BattleResult::current(), armies, CurrentDifficulty());
    // Reported only from this default path and only in story mode; a result configured by a script
    // does not come through here.
    if (flawless && Game::IsStoryMode()) AchievementManager::ReportAchievement(BattleResult::FlawlessAchievement);
}

void BattleScene::LoadPreviousScene() {
    // An explicit return scene goes before the scene the battle was entered from, and the world
    // map is the last resort.
    const std::string& scene = !sceneToReturn.empty() ? sceneToReturn : !previousScene.empty() ? previousScene : std::string("worldmap");
    engine::Log::Info("battle: returning to " + scene);
    if (!Loader::LoadLevel(scene)) engine::Log::Error("battle: cannot load " + scene);
}

// The hooks are taken by value because the routine lives on across frames: callers pass a
// temporary list, and a reference to it would dangle after the first wait.
engine::Routine BattleScene::WaitAndExit(std::vector<ScriptHook> hooks) {
    // Each hook is waited for before the next one starts, and the scene changes only after the
    // last.
    for (auto hook : hooks) co_yield RunScripts(hook);
    LoadPreviousScene();
}

// Settles the battle in a fixed order: scripts may configure the result, gold is capped and paid,
// the map is told, the win or lose scripts and the tutorial phase run, and then the end window or
// the direct return follows.
engine::Routine BattleScene::Win(BattlePlayer* winner) {
    if (ended_) co_return;
    // Set before the first wait, so a second Win or an Exit that comes while scripts are running
    // does nothing and the result is paid once.
    ended_ = true;
    BattleResult& result = BattleResult::current();
    // The result object is shared and may still hold an earlier battle's flag. A script that sets
    // the flag keeps its own figures; otherwise the default ones are worked out.
    result.isConfigured = false;
    result.win = winner && winner->playerSide() == PlayerSide::Player;
    if (Save* save = Save::Current(); save && result.win) save->Progress().UpdateMinDifficulty();

    co_yield RunScripts(&BattleSceneScriptBase::DoConfigureBattleResult);
    if (!result.isConfigured) ConfigureBattleResultDefault();
    // A battle that hides the healing charges none: the player is never charged what the window does not show.
    if (hideHealing) result.goldMinus = 0;
    // The save in use now: a script may have waited for frames.
    if (Save* save = Save::Current()) {
        // The cap has to come before Pay, which takes its figures from the result.
        BattleRewards::CapHealingCost(result, GameData::Tables::GetMinBattleGold(save->Player()));
        BattleRewards::Pay(result, save->Player());
    }
    engine::Log::Info("battle: " + std::string(result.win ? "victory" : "defeat") + ", gold +" + std::to_string(result.goldPlus) +
                      " -" + std::to_string(result.goldMinus) + ", experience " + std::to_string(result.xp));
    if (result.win) {
        LeaveResultOnMap(GameData::WorldMap::VictoryNotification());
    } else {
        // Only a defeat passes on a compensation, worked out from the enemy army and the
        // difficulty row, together with a round number of at least 1.
        const std::int32_t compensation = BattleRewards::Compensation(ArmyOf(cpuPlayer()), CurrentDifficulty());
        LeaveResultOnMap(GameData::WorldMap::DefeatNotification(compensation, RoundForResult(currentRound())));
    }
    co_yield RunScripts(result.win ? &BattleSceneScriptBase::DoWin : &BattleSceneScriptBase::DoLose);
    co_yield Phase(BattleTutorialPhase::BattleEnd);

    if (hideWinPopup) {
        co_yield WaitAndExit(ReturnHooks());
        co_return;
    }
    ShowWinPopup();
}

void BattleScene::ShowWinPopup() {
    engine::Object* made =
        winPopupTemplate.empty() ? nullptr : engine::Engine::current().Instantiate(winPopupTemplate, {0, 0, PopupZ}, object());
    BattleEndPopup* popup = made ? made->GetComponent<BattleEndPopup>() : nullptr;
    winPopup = popup;
    // Reached when there is no template, the copy fails or it has no BattleEndPopup. The half-made
    // copy is destroyed and the battle returns by itself, as there is no button to press.
    if (!popup) {
        engine::Log::Error("battle: the scene has no end-of-battle window; returning at once");
        if (made) engine::Destroy(made);
        StartRoutine(WaitAndExit(ReturnHooks()), "WaitAndExit");
        return;
    }
    popup->object()->transform().SetPosition({0, 0, PopupZ});
    popup->noHealing = hideHealing;
    popup->SetBattle(totalCreatures_.stacks(), userPlayer(), cpuPlayer());
    // Holds a Ref instead of a bare pointer and checks it on the press, since the window's
    // callback might run when the battle is gone.
    popup->OK = [self = engine::Ref<BattleScene>(this)] {
        if (BattleScene* battle = self.get())
            battle->StartRoutine(battle->WaitAndExit(ReturnHooks()), "WaitAndExit");
    };
    // Shown last, once the armies and the button are in place.
    popup->object()->SetActive(true);
}

void BattleScene::Exit() {
    if (ended_) return;
    if (currentRound() > GameData::Tables::MinRetreatRounds) {
        // After enough rounds, leaving is a full defeat with its scripts, payment and window.
        // ended_ is not set here, because Win would then see it and return at once.
        StartRoutine(Win(cpuPlayer()), "Win");
        return;
    }
    // An early exit skips Win altogether: no result is configured or paid and no window opens, but
    // the map still gets the defeat, with round 0 reported as 1.
    ended_ = true;
    const std::int32_t compensation = BattleRewards::Compensation(ArmyOf(cpuPlayer()), CurrentDifficulty());
    LeaveResultOnMap(GameData::WorldMap::DefeatNotification(compensation, RoundForResult(currentRound())));
    engine::Log::Info("battle: left in the first round");
    StartRoutine(WaitAndExit(ExitHooks()), "WaitAndExit");
}

}  // namespace Kestrava
