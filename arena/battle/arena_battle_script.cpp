/*
 * Settles an arena battle against the running session and fills the enemy's places from the
 * session's army. The script's routines are thin wrappers around static methods, which look up the
 * current battle, result and session on each call and keep nothing themselves. At the result, the
 * hero's army, the payment and the run's state are settled first, and the next scene is then left
 * in the battle's outcome. Leaving early touches neither army nor payment. The score is computed
 * from both armies as they stand at the moment of the call.
 */
#include "arena/battle/arena_battle_script.h"

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena_tables.h"
#include "arena/battle/arena_battle_rules.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/result/battle_result.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "shell/analytics.h"

namespace Kestrava::Arena {

namespace {

using GameData::ArenaSession;

std::vector<CreatureStack*> ArmyOf(const BattlePlayer* player) {
    return player ? player->totalArmy() : std::vector<CreatureStack*>{};
}

// Reduces the scene's stacks to the plain values that Survivors compares. Null stacks are dropped,
// and one without creature metadata gets an empty class name, so it can't be taken for a named
// kind.
std::vector<FoughtStack> FoughtStacksOf(const BattlePlayer* player) {
    std::vector<FoughtStack> fought;
    for (const CreatureStack* stack : ArmyOf(player)) {
        if (!stack) continue;
        const Creature* creature = stack->creature();
        const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
        fought.push_back({stack->originalIndex, kind ? kind->className : std::string(), stack->isSummoned,
                          stack->isDead, stack->count});
    }
    return fought;
}

// The hero's army after a won battle: survivors kept, fallen stacks gone for good.
void KeepSurvivors(GameData::Player& hero, const std::vector<FoughtStack>& fought) {
    for (std::int32_t slot = 0; slot < hero.SlotCount(); ++slot) {
        const auto army = hero.GetEquippedArmy(slot);
        if (!army || !army->Creature) continue;
        // The slot's count is still the one from before the battle here. With 20 before, a
        // standing stack of 12 leaves 12, one of 25 leaves 20, and a dead one leaves 0, which
        // removes the army below.
        const std::int32_t survivors = Survivors(slot, army->Creature->className, army->Count, fought);
        if (survivors != army->Count)
            engine::Log::Info("arena: " + army->Creature->className + " of slot " + std::to_string(slot) + ": " +
                              std::to_string(army->Count) + " -> " + std::to_string(survivors));
        if (survivors > 0) hero.SetArmyCount(army, survivors);
        else hero.RemoveArmy(army);
    }
}

std::int32_t XPToNextLevel(const GameData::Player& hero) {
    std::vector<std::int32_t> thresholds;
    for (const GameData::LevelInfo& row : hero.LevelTable()) thresholds.push_back(row.XP);
    // The `Arena::` prefix is needed: inside this namespace the one-argument function hides the
    // three-argument rule from an unqualified call. The table's row order is kept, so the hero's
    // level serves as the index.
    return Arena::XPToNextLevel(thresholds, hero.level(), hero.xp());
}

void ReturnTo(BattleScene* battle, std::string_view scene) {
    if (battle) battle->outcome().sceneToReturn = std::string(scene);
}

// Turns a plain function into a routine that never yields, so the whole of `what` runs in a single
// step.
engine::Routine Once(void (*what)()) {
    what();
    co_return;
}

}  // namespace

ArenaBattleScript::ArenaBattleScript() {
    // The lambdas build a new coroutine for each start, because one that has finished can't be
    // resumed.
    RegisterRoutine(std::string(ConfigureBattleResultRoutine),
                    [] { return Once(&ArenaBattleScript::OnConfigureBattleResult); });
    RegisterRoutine(std::string(WinRoutine), [] { return Once(&ArenaBattleScript::OnWin); });
    RegisterRoutine(std::string(ExitRoutine), [] { return Once(&ArenaBattleScript::OnExit); });
}

std::int32_t ArenaBattleScript::CalculateScore() {
    BattleScene* battle = BattleScene::current();
    if (!battle) return 0;
    return BattleScore(BattleRewards::LostPower(ArmyOf(battle->cpuPlayer())),
                       BattleRewards::LostPower(ArmyOf(battle->userPlayer())));
}

void ArenaBattleScript::OnConfigureBattleResult() {
    BattleScene* battle = BattleScene::current();
    BattleResult& result = BattleResult::current();
    if (battle) battle->outcome().hideHealing = true;
    // The result is marked configured and its payment cleared before the session is checked, so a
    // battle without a run also ends with a complete result that pays nothing.
    result.isConfigured = true;
    result.goldMinus = 0;
    result.goldPlus = 0;
    result.xp = 0;
    ArenaSession* session = ArenaSession::Current();
    if (!session || !battle) {
        engine::Log::Error("arena: a battle ended without an arena run; back to the main menu");
        ReturnTo(battle, MainMenuScene);
        return;
    }
    GameData::Player& hero = session->save().Player();
    // Wave, score and `advanced` are taken before Win or Lose can change the session, so the
    // choices and the log below speak of the battle just fought. The log adds 1 because waves
    // count from 0.
    const std::int32_t wave = session->Wave();
    const std::int32_t score = CalculateScore();
    const bool advanced = session->IsAdvanced();
    bool finished = false;
    if (result.win) {
        KeepSurvivors(hero, FoughtStacksOf(battle->userPlayer()));
        result.goldPlus = GameData::Quantity::Add(
            battle->outcome().CalculateKillCost(battle->cpuPlayer(), GoldFactor(*session), BattleResult::GoldStep, 0),
            battle->outcome().GetRewardGold());
        // Win answers whether the run is now over. If it is, the experience stays at the 0 set
        // above.
        finished = session->Win(score);
        if (!finished) result.xp = XPToNextLevel(hero);
    } else if (advanced) {
        session->Lose(score);
    }
    // `finished` matters just after a victory and `advanced` just after a defeat; NextScene
    // ignores the other one.
    const std::string_view next = NextScene(result.win, finished, advanced);
    engine::Log::Info("arena: wave " + std::to_string(wave + 1) + (result.win ? " won" : " lost") + ", score " +
                      std::to_string(score) + " (run " + std::to_string(session->Score()) + "), gold " +
                      std::to_string(result.goldPlus) + ", experience " + std::to_string(result.xp) + "; next " +
                      std::string(next));
    ReturnTo(battle, next);
}

void ArenaBattleScript::OnWin() {
    const ArenaSession* session = ArenaSession::Current();
    if (StatisticsManager* statistics = StatisticsManager::current(); statistics && session)
        statistics->LogSurvivalWave(session->Wave(), CalculateScore());
}

void ArenaBattleScript::OnExit() {
    BattleScene* battle = BattleScene::current();
    ArenaSession* session = ArenaSession::Current();
    // A run still at its first wave is not marked lost, so leaving costs it nothing and no score
    // is computed.
    if (session && session->IsAdvanced()) {
        const std::int32_t score = CalculateScore();
        session->Lose(score);
        engine::Log::Info("arena: wave " + std::to_string(session->Wave() + 1) + " left, score " +
                          std::to_string(score) + "; next " + std::string(FinishScene));
        ReturnTo(battle, FinishScene);
        return;
    }
    engine::Log::Info("arena: the first wave left; next " + std::string(MainMenuScene));
    ReturnTo(battle, MainMenuScene);
}

bool CreatureStackArenaEnemySlot::Configure() {
    // Cleared before the checks, so none of the early returns starts from an index left by a
    // previous call.
    index_.reset();
    const ArenaSession* session = ArenaSession::Current();
    GameData::Save* save = GameData::Save::Current();
    if (!session || !save) return Decline();
    const auto& army = session->EnemyArmy();
    const auto at = ArmyIndexAt(slotNumber, static_cast<std::int32_t>(army.size()));
    if (!at) return Decline();
    const GameData::PlayerArmy& stack = army[static_cast<std::size_t>(*at)];
    if (!stack.Creature || stack.Count <= 0) return Decline();
    // A stack of 40 whose kind the hero could lead 25 of is placed with 25. The session's own army
    // keeps its 40.
    return Accept(stack.Creature, std::min(stack.Creature->MaxCreaturesFor(save->Player()), stack.Count));
}

void RegisterArenaBattleComponents() {
    engine::ComponentRegistry::Register<ArenaBattleScript>("ArenaBattleScript");
    engine::ComponentRegistry::Register<CreatureStackArenaEnemySlot>("CreatureStackArenaEnemySlot");
}

}  // namespace Kestrava::Arena
