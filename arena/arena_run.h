// What the lobby asks of the arena run before each wave: the wave's enemy army and its shop, drawn once from
// the random source and recorded in the run's variables ("enemies", "shop"), then restored from the record
// however often the lobby opens, until the wave is won; and the start of the wave's battle on one of the six
// arena scenes. Neither stores the run: the lobby does, once both are there.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "arena/arena_shop.h"
#include "arena/enemy_army.h"
#include "engine/core/random.h"
#include "model/saves/arena_session.h"

namespace Kestrava::Arena {

// 1 once the first wave's shop has shown the last authored creature offer as its guaranteed extra.
inline constexpr std::string_view PromotionKey = "Arena.ElementalistPromoAdded";
// How often a wave's army is drawn before the wave is refused: an army that comes out empty (every stack at
// no creatures) is drawn again from the next draws of the same source.
inline constexpr int MaxArmyDraws = 16;

enum class ArmyOutcome {
    Restored,  // from the wave's record
    Drawn,     // drawn and recorded
    Refused,   // no draw gave a stack (logged): the army stays empty, nothing is recorded, no battle starts
};

// Refills the session's EnemyArmy with the current wave's enemies. A record that names no stack the authored
// kinds still have is drawn anew.
ArmyOutcome GenerateEnemyArmy(GameData::ArenaSession& session, EnemyKinds kinds,
                              engine::RandomSource& random = engine::Random::source());

// The current wave's shop: restored from the record (creature stock from today's budget), or drawn and
// recorded; the first wave's draw sets the promotion's preference the first time.
std::vector<ShopPick> FillShop(GameData::ArenaSession& session, const ShopOffers& offers,
                               engine::RandomSource& random = engine::Random::source());

using BattleStarter = std::function<bool(std::string_view scene)>;
// One of the six arena scenes, by a uniform draw.
std::string_view ChooseArena(ArenaDraws& draws);
// Starts the current wave's battle on a random arena scene with no campaign node, event or checkpoint to
// report to (the battle returns to the lobby). Refused, logged, when the wave has no enemies; false then, or
// when the scene could not be started.
bool StartBattle(GameData::ArenaSession& session, engine::RandomSource& random = engine::Random::source(),
                 const BattleStarter& start = {});

}  // namespace Kestrava::Arena
