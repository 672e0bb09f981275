/*
 * Prepares a wave and starts its battle. GenerateEnemyArmy and FillShop each look for their entry
 * in the session's variables first and turn to the random source only when it cannot be used; what
 * they draw is written back, so the next call restores it. StartBattle reads the army left in the
 * session, so GenerateEnemyArmy has to come first. All three take draws from the source they are
 * given, and their order therefore matters for a seed.
 */
#include "arena/arena_run.h"

#include <string>

#include "battle/battle_hand_over.h"
#include "engine/core/log.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/saves/save.h"

namespace Kestrava::Arena {

namespace {

std::int32_t HeroLeadership(GameData::ArenaSession& session) {
    return session.save().Player().GetAttributeValue(GameData::PlayerAttribute::Leadership);
}

std::string WaveName(const GameData::ArenaSession& session) { return "wave " + std::to_string(session.Wave() + 1); }

}  // namespace

ArmyOutcome GenerateEnemyArmy(GameData::ArenaSession& session, EnemyKinds kinds, engine::RandomSource& random) {
    EnemyArmy& army = session.EnemyArmy();
    army.clear();
    GameData::Json& variables = session.Variables();
    if (const auto stored = variables.find("enemies"); stored != variables.end()) {
        army = RestoreEnemyArmy(*stored, kinds);
        if (!army.empty()) return ArmyOutcome::Restored;
        engine::Log::Warning("arena: the enemies recorded for " + WaveName(session) +
                             " name no stack the enemy kinds have; they are drawn anew");
        // Dropped before the draw, so that a refused wave does not keep the unusable record.
        variables.erase("enemies");
    }
    const WaveInfo& wave = WaveAt(session.Wave());
    ArenaDraws draws(random);
    // With no kind to draw from, the loop is skipped and no draw is spent; the same value picks
    // the message below.
    const bool anyKind = !EnemyPool(kinds, wave).empty();
    for (int attempt = 0; anyKind && attempt < MaxArmyDraws && army.empty(); ++attempt)
        army = DrawEnemyArmy(kinds, wave, HeroLeadership(session), draws);
    if (army.empty()) {
        engine::Log::Error("arena: " + WaveName(session) + " cannot start: " +
                           (anyKind ? "no draw of its army gave a stack with creatures"
                                    : "no enemy kind is at or below its highest level"));
        return ArmyOutcome::Refused;
    }
    variables["enemies"] = EnemyRecord(army);
    return ArmyOutcome::Drawn;
}

std::vector<ShopPick> FillShop(GameData::ArenaSession& session, const ShopOffers& offers,
                               engine::RandomSource& random) {
    const std::int32_t wave = session.Wave();
    GameData::Json& variables = session.Variables();
    const ShopHero hero = ShopHeroOf(session.save().Player(), variables);
    // An empty array counts as a record too: a shop drawn with no picks stays empty and is not
    // drawn again.
    if (const auto stored = variables.find("shop"); stored != variables.end() && stored->is_array())
        return RestoreShop(*stored, offers, CreatureBudget(wave, hero.leadership));
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // Without preferences the promotion counts as not shown yet, and nothing is stored for it
    // below.
    const bool promotionShown = prefs && prefs->GetInt(PromotionKey, 0) != 0;
    ArenaDraws draws(random);
    ShopDraw draw = DrawShop(wave, offers, hero, promotionShown, draws);
    if (draw.promotionShown && prefs) {
        prefs->SetInt(PromotionKey, 1);
        prefs->Save();
    }
    variables["shop"] = std::move(draw.record);
    return std::move(draw.picks);
}

std::string_view ChooseArena(ArenaDraws& draws) { return Arenas[draws.Index(Arenas.size())]; }

bool StartBattle(GameData::ArenaSession& session, engine::RandomSource& random, const BattleStarter& start) {
    // Checked before the hand-over is cleared and a scene is drawn, so a refusal changes neither.
    if (session.EnemyArmy().empty()) {
        engine::Log::Error("arena: the battle of " + WaveName(session) + " is not started: it has no enemies");
        return false;
    }
    BattleHandOver::missionNode().clear();
    BattleHandOver::missionEvent().clear();
    BattleHandOver::checkpoint().clear();
    ArenaDraws draws(random);
    const std::string_view scene = ChooseArena(draws);
    engine::Log::Info("arena: " + WaveName(session) + " is fought on " + std::string(scene));
    // An empty `start` means the real hand-over; a given one replaces just this last step.
    return start ? start(scene) : BattleHandOver::StartBattle(scene);
}

}  // namespace Kestrava::Arena
