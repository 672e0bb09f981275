// The computer player's special abilities: whether the acting stack uses its first special action now, on
// which tile, from which tile and with which weight. Abilities are known by their class names; where a name
// names none, the kind of the action decides (ranged and melee specials aim at the best-scored target).
// An ability whose action is not of the kind its name expects is a content error and finds no use.
#include <algorithm>
#include <limits>
#include <queue>
#include <string>
#include <string_view>

#include "battle/ai/ai_logic_state.h"
#include "battle/ai/ai_special_use.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/core/random.h"
#include "model/actions/action_area.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_charge.h"
#include "model/actions/action_melee.h"
#include "model/actions/action_ranged.h"
#include "model/actions/action_targeted.h"
#include "model/actions/action_targeted_spawn.h"
#include "model/actions/targeting.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/rules/ai_special_weights.h"

namespace Kestrava {
namespace {

using GameData::CreatureAttributes;
namespace Weights = SpecialWeights;

// Lower bound that the summed candidate weights in DecideNeophyteBuff must exceed before a
// weighted draw is made.
constexpr float SmallestPositive = SmallestPositiveFloat();

// A missing stack and a stack without a creature both give null, so callers need only one test.
CreatureAction* DefaultActionOf(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c ? c->GetDefaultAction() : nullptr;
}

bool IsShooter(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c && c->isShooter;
}

// The tile to walk to before acting on a target: its positionToAct when the owner must walk, else none.
FieldTile* PositioningTile(const ActionTarget& t) { return t.distanceToAct >= 1 ? t.positionToAct : nullptr; }

// The stack must not be null. Empty entries in its effect list are passed over, and the id has to
// match in full.
bool HasEffect(const CreatureStack* stack, std::string_view id) {
    return std::any_of(stack->effects.begin(), stack->effects.end(),
                       [&](const auto& effect) { return effect && effect->id() == id; });
}

// Whether the action, refreshed, will be available when its owner acts next.
bool WillBeAvailable(CreatureAction* action) {
    // Refreshing changes the action's own state, so it is not a plain query. It asks about the
    // owner's coming turn, unlike DecideSpecial, which tests whether the mover's action is
    // available now.
    if (!action) return false;
    action->UpdateState();
    return action->WillBeAvailableOnCreatureTurn();
}

}  // namespace

// Adds at most one entry to possibleActions_, to compete there by priority. DecideSpecialRow fills
// a SpecialUse, and only a use with a target becomes a candidate. Only the creature's first
// special action is considered.
void AILogicState::DecideSpecial(FieldTile* mainTarget) {
    CreatureStack* stack = mover_.get();
    Creature* creature = stack ? stack->creature() : nullptr;
    // The delay is compared with >=, so a delay of 2 holds specials back through round 2 and
    // allows them from round 3.
    if (!creature || stack->specialsAIDelay >= scene->currentRound() || creature->specialActions.empty()) return;
    CreatureAction* special = creature->specialActions.front().get();
    if (!special || dynamic_cast<ActionDummy*>(special)) return;
    // The state must be refreshed before IsAvailable is asked, or the answer would rest on what
    // was true at the last update.
    special->UpdateState();
    if (!special->IsAvailable()) return;
    SpecialUse use;
    if (!DecideSpecialRow(special, mainTarget, use) || !use.target) return;
    PossibleAction choice;
    choice.target = use.target;
    choice.moveTo = use.moveTo;
    choice.action = special;
    // DecideJump passes the main target through this field, since the jump's own target is only
    // the landing tile.
    choice.memorize = use.memorize;
    choice.priority = use.priority;
    possibleActions_.push_back(choice);
}

// Returns whether some rule took charge of the ability, not whether a use was found: a rule that
// finds nothing leaves use.target null, which the caller tests separately. The order of the tests
// matters, because names come before the general heal, buff, ranged and melee kinds, and a named
// ability never falls through to those.
bool AILogicState::DecideSpecialRow(ActionBase* special, FieldTile* mainTarget, SpecialUse& use) {
    const std::string& name = special->className;
    if (name == "MageMeteor") {
        DecideMeteor(special, use);
    } else if (name == "OrcShamanSummon") {
        DecideSummon(special, use);
    } else if (name == "ChargeShot") {
        DecideChargeShot(use);
    } else if (name == "NeophyteBuff") {
        DecideNeophyteBuff(special, use);
    } else if (name == "MonkTeleport" || name == "GhostDreadfulTeleport") {
        DecideTeleport(mainTarget, special, use);
    } else if (name == "PirateGirlJump") {
        DecideJump(mainTarget, special, use);
    } else if (name == "HolyWave" || name == "ToughGuyCry") {
        DecideWave(special, mainTarget, use);
    } else if (name == "ThiefKingControl" || name == "PossessedControl") {
        // The enemy is drawn at random from those that can be targeted, without any scoring. The
        // list is local, and the draw is made only when it is not empty.
        std::vector<CreatureStack*> candidates;
        for (CreatureStack* enemy : enemies())
            if (enemy->tile() && special->CanTarget(enemy->tile())) candidates.push_back(enemy);
        if (!candidates.empty()) {
            use.target =
                candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]
                    ->tile();
            use.priority = Weights::Sure;
        }
    } else if (name == "ShipboyShot") {
        DecideShipboyShot(special, use);
    } else if (auto* heal = dynamic_cast<ActionHeal*>(special)) {
        DecideHeal(heal, use);
    } else if (name == "SeaDevilSilence") {
        DecideSilence(special, use);
    } else if (name == "SeaDevilBossSilence") {
        // One enemy with a special coming up is enough to justify the use, and which one it is
        // does not matter, because the target is the mover's own tile.
        for (CreatureStack* enemy : enemies())
            if (EnemyHasComingSpecial(enemy)) {
                use.target = moverTile();
                use.priority = Weights::Sure;
                break;
            }
    } else if (name == "SkeletonHardRaise") {
        DecideRaise(special, use);
    } else if (name == "JarlCall") {
        DecideJarlCall(special, mainTarget, use);
    } else if (DecideBuffRow(special, mainTarget, use)) {
        // A buff on one stack or over a side.
    } else if (dynamic_cast<ActionRanged*>(special)) {
        BestScoreTarget(special, false, use);
    } else if (dynamic_cast<ActionMelee*>(special)) {
        // A shooter does not walk up to an enemy for a melee special; it considers only targets it
        // can act on without moving.
        BestScoreTarget(special, IsShooter(mover_.get()), use);
    } else {
        return false;
    }
    return true;
}

// Unlike the choice for the mover, this looks at all of the creature's specials, not just the
// first. A silenced stack counts as having none. Each special examined is refreshed on the way,
// and the search ends at the first that will be available.
bool AILogicState::EnemyHasComingSpecial(CreatureStack* stack) {
    if (stack->GetEffectiveAttributes().IsSet(CreatureAttributes::Silence)) return false;
    Creature* c = stack->creature();
    if (!c) return false;
    for (const auto& action : c->specialActions)
        if (WillBeAvailable(action.get())) return true;
    return false;
}

// Keeps the target with the highest score.value, while the weight handed on comes from score.k of
// that same score. Starting at -1 lets a target scored 0 be chosen, and the strict comparison
// keeps the first of equals.
void AILogicState::BestScoreTarget(ActionBase* special, bool skipWalkingForShooter, SpecialUse& use) {
    float best = -1;
    special->EnumerateCreatureTargets([&](const ActionTarget& t) {
        if (skipWalkingForShooter && t.distanceToAct > 0) return true;
        const PriorityPair score = CalculateTargetPriority(*special, t.stack, nullptr);
        if (score.value > best) {
            use.target = t.stack->tile();
            use.moveTo = PositioningTile(t);
            use.priority = Weights::BestScoreWeight(score.k);
            best = score.value;
        }
        return true;
    });
}

// Judges the charged default attack, not the special itself: the question is whether chargedDamage
// would be worth it against some living enemy. The first such enemy settles it. The target is the
// mover's own tile, so the enemy found is not remembered.
void AILogicState::DecideChargeShot(SpecialUse& use) {
    auto* charged = dynamic_cast<ActionRangedCharged*>(defaultAction_.get());
    if (!charged) return;
    for (CreatureStack* enemy : enemies()) {
        if (enemy->isDead) continue;
        const DamageData data =
            CreatureStack::CalculateDamageData(enemy, mover_.get(), charged, charged->chargedDamage, 1);
        if (Weights::ChargeShotWorth(enemy->totalHitPoints(), data.average())) {
            use.target = moverTile();
            use.priority = Weights::Sure;
            return;
        }
    }
}

// Draws one stack of the current player's side, the mover included, with a chance in proportion to
// its weight.
void AILogicState::DecideNeophyteBuff(ActionBase* special, SpecialUse& use) {
    BattlePlayer* side = scene->roster().currentPlayer.get();
    if (!side) return;
    struct Candidate {
        FieldTile* tile;
        float weight;
    };
    std::vector<Candidate> candidates;
    float sum = 0;
    CreatureStack* self = mover_.get();
    for (CreatureStack* s : side->aliveArmy()) {
        FieldTile* tile = s->tile();
        if (!tile || !special->CanTarget(tile)) continue;
        const float weight = Weights::NeophyteCandidateWeight(s == self, s->count, s->startCount);
        candidates.push_back({tile, weight});
        sum += weight;
    }
    // With no candidates or a sum too small to divide up, no draw takes place.
    if (candidates.empty() || !(sum > SmallestPositive)) return;
    // The draw walks along the weights laid end to end. With weights 1, 2 and 1 the sum is 4; a
    // random value of 0.5 gives r = 2, which passes the first candidate, leaves 1, and picks the
    // second because 1 <= 2.
    float r = sum * engine::Random::Value();
    const std::int32_t n = static_cast<std::int32_t>(candidates.size());
    for (const Candidate& c : candidates) {
        if (r <= c.weight) {
            use.target = c.tile;
            use.priority = Weights::NeophyteBuffWeight(n, sum);
            return;
        }
        r -= c.weight;
    }
}

// Searches breadth first over the free tiles the mover can walk to and sums, for each standing
// tile, the average damage to living enemies on the neighbouring tiles. The best sum gives both
// the place to walk to and the target.
void AILogicState::DecideWave(ActionBase* special, FieldTile* mainTarget, SpecialUse& use) {
    CreatureStack* stack = mover_.get();
    FieldTile* own = moverTile();
    Field* field = scene->field();
    if (!own || !field) return;
    float reference = 0;
    CreatureStack* mainStack = mainTarget ? mainTarget->creature.get() : nullptr;
    // The default attack's damage to the main target is the yardstick for WaveWeight. It stays 0
    // when there is no default action or no living main target.
    if (defaultAction_ && mainStack && !mainStack->isDead) reference = defaultAction_->GetAverageDamage(mainStack);
    std::unique_ptr<UtilityMap> grid = scene->search().AcquireUtilityMap();
    std::queue<IntVector2>& queue = grid->queue();
    // The queue belongs to the borrowed map, so it is emptied before the search starts from the
    // mover's tile.
    std::queue<IntVector2>().swap(queue);
    grid->at(own->index()).marked = true;
    grid->at(own->index()).value = 0;
    queue.push(own->index());
    float best = 0;
    while (!queue.empty()) {
        const IntVector2 p = queue.front();
        queue.pop();
        const std::int32_t dp = grid->at(p).value;
        float sum = 0;
        for (const IntVector2 direction : Utilities::Directions) {
            const IntVector2 n = p + direction;
            FieldTile* next = grid->Contains(n) ? field->GetTileAtIndex(n) : nullptr;
            if (!next || grid->at(n).marked) continue;
            // Enemies are counted before the test for a free tile, which would skip the tiles they
            // block. Such tiles stay unmarked, so the same enemy counts again for every other
            // standing tile beside it.
            if (CreatureStack* other = next->creature.get(); other && !other->isDead && IsEnemy(other))
                sum += special->GetAverageDamage(other);
            if (!next->IsFreeFor(stack)) continue;
            // Marking on discovery rather than on removal from the queue keeps a tile from being
            // queued twice.
            grid->at(n).marked = true;
            // Only tiles at a distance below the action points are queued as standing places. With
            // 3 points these are distances 0 to 2; the mover's own tile is weighed in any case.
            if (dp + 1 < moverActionPoints_) {
                grid->at(n).value = dp + 1;
                queue.push(n);
            }
        }
        // Tiles come off the queue in order of distance, so among equal sums the nearest one wins.
        // A sum of 0 gives no use.
        if (sum > best) {
            FieldTile* tile = field->GetTileAtIndex(p);
            use.target = tile;
            use.moveTo = tile;
            best = sum;
            use.priority = Weights::WaveWeight(sum, reference);
        }
    }
    // The map goes back to the search here; past its acquisition the function has no early return
    // that would skip this.
    scene->search().ReleaseUtilityMap(std::move(grid));
}

// Considers only targets that will be able to shoot on their turn, by default action or by a
// special, and that do not already carry this ability's effect. Among those it picks by score as
// BestScoreTarget does, but without a rule about walking.
void AILogicState::DecideShipboyShot(ActionBase* special, SpecialUse& use) {
    float best = -1;
    special->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* target = t.stack;
        if (HasEffect(target, "ShipboyShot")) return true;
        const auto shoots = [](CreatureAction* a) { return a && WillBeAvailable(a) && dynamic_cast<ActionRanged*>(a); };
        bool qualifies = shoots(DefaultActionOf(target));
        if (!qualifies)
            if (Creature* c = target->creature())
                for (const auto& a : c->specialActions)
                    if (shoots(a.get())) qualifies = true;
        if (!qualifies) return true;
        const PriorityPair score = CalculateTargetPriority(*special, target, nullptr);
        if (score.value > best) {
            use.priority = Weights::BestScoreWeight(score.k);
            use.target = target->tile();
            use.moveTo = PositioningTile(t);
            best = score.value;
        }
        return true;
    });
}

// Looks for the ally whose default action would do the most average damage to a single target, and
// lets JarlCallWorth compare it with the mover's own attack on the main target.
void AILogicState::DecideJarlCall(ActionBase* special, FieldTile* mainTarget, SpecialUse& use) {
    CreatureStack* mainStack = mainTarget ? mainTarget->creature.get() : nullptr;
    const float reference = defaultAction_ && mainStack ? defaultAction_->GetAverageDamage(mainStack) : 0;
    float best = 0;
    CreatureStack* self = mover_.get();
    special->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* ally = t.stack;
        if (ally == self || !ally->tile() || !special->CanTarget(ally->tile())) return true;
        const CreatureAttributes& attributes = ally->GetEffectiveAttributes();
        // An ally that cannot move or is due to skip its turn is no candidate, whatever its
        // damage.
        if (attributes.effectiveSpeed() == 0 || attributes.IsSet(CreatureAttributes::SkipTurn)) return true;
        CreatureAction* action = DefaultActionOf(ally);
        if (!action) return true;
        // The ally's action is refreshed before its targets are enumerated, so that they reflect
        // the present board.
        action->UpdateState();
        float c = 0;
        action->EnumerateCreatureTargets([&](const ActionTarget& enemy) {
            c = std::max(c, action->GetAverageDamage(enemy.stack));
            return true;
        });
        // The best value so far goes into the test together with the reference. An ally with no
        // targets arrives here with c = 0.
        if (Weights::JarlCallWorth(c, best, reference)) {
            use.target = ally->tile();
            use.priority = Weights::Sure;
            best = c;
        }
        return true;
    });
}

// Values each tile by the damage to the enemy on it plus the splash on living enemies next to it,
// and gives way where the default attack does better.
void AILogicState::DecideMeteor(ActionBase* special, SpecialUse& use) {
    auto* meteor = dynamic_cast<ActionWaveSplash*>(special);
    if (!meteor) return;
    // The splash share is taken from the two maximum damages: a splash maximum of 5 against a main
    // maximum of 10 gives 0.5, which is applied to neighbours only.
    const float ratio = static_cast<float>(meteor->splashDamage.maxValue) / static_cast<float>(meteor->damage.maxValue);
    ActionBase* strike = defaultAction_.get();
    float best = 0;
    meteor->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* e = t.stack;
        FieldTile* tile = e->tile();
        if (!tile) return true;
        // The target's total hit points go in with the damage, so the part can depend on how much
        // the stack has left to lose.
        float o = Weights::MeteorPart(meteor->GetAverageDamage(e), e->totalHitPoints());
        bool splashed = false;
        for (FieldTile* next : tile->neighbours()) {
            CreatureStack* n = next->creature.get();
            if (!n || n->isDead || !IsEnemy(n)) continue;
            o += Weights::MeteorPart(meteor->GetAverageDamage(n), n->totalHitPoints(), ratio);
            splashed = true;
        }
        if (!(o > best)) return true;
        // If the default attack can hit this tile and does more to this one enemy than the
        // meteor's whole value, the tile is dropped. best is left as it was, so a weaker tile may
        // still be chosen later.
        if (strike && strike->CanTarget(tile) && o < strike->GetAverageDamage(e)) return true;
        use.target = tile;
        use.priority = Weights::MeteorWeight(splashed);
        best = o;
        return true;
    });
}

// Each candidate point weighs the enemies the summoned kind would reach from it soon: 1 (2 for a shooter)
// divided by the whole turns of its speed the walk there takes, plus one, in integers; so an enemy within
// one turn's walk counts fully, a shooter within two turns' still counts 1. The walk of a stack that cannot
// be reached at all is the largest 32-bit distance; the sums are reckoned in 64 bits, so that distance plus
// one cannot overflow and its term is 0. The first of equal points is kept.
void AILogicState::DecideSummon(ActionBase* special, SpecialUse& use) {
    auto* spawn = dynamic_cast<ActionTargetedSpawn*>(special);
    auto* points = spawn ? dynamic_cast<ActionTargetingInfernalPoints*>(spawn->targeting.get()) : nullptr;
    if (!points) return;
    const GameData::CreatureMetadata* kind = spawn->summon.SummonedKind();
    // A missing kind is treated as speed 0 and so ends in the return below.
    const std::int64_t speed = kind ? kind->attributes.speed : 0;
    // A speed of 0 gives every term 0; a negative one (a content error) would divide by zero.
    if (speed <= 0) return;
    std::int64_t best = 0;
    for (FieldTile* point : points->currentTargets()) {
        if (!point) continue;
        std::int64_t sum = 0;
        for (CreatureStack* enemy : enemies()) {
            const FieldTile* at = enemy->tile();
            if (!at) continue;
            const std::int64_t d = scene->search().GetDistance(point->index(), at->index(), false);
            // By the rule above, at speed 4 and distance 5 a shooter gives 2 / (1 + 1) = 1, while
            // another enemy gives 1 / 2 = 0 in integers.
            sum += Weights::SummonReachWeight(IsShooter(enemy), d, speed);
        }
        if (sum > 0 && sum > best) {
            use.target = point;
            use.priority = Weights::Sure;
            best = sum;
        }
    }
}

// Picks at random among the targets whose special is coming up. utilityList_ is a member used as
// scratch space, so it is cleared before filling and again at the end, leaving no tiles behind for
// the next user.
void AILogicState::DecideSilence(ActionBase* special, SpecialUse& use) {
    auto* targeted = dynamic_cast<TargetedCreatureAction*>(special);
    ActionTargetingBase* targeting = targeted ? targeted->targeting.get() : nullptr;
    if (!targeting) return;
    utilityList_.clear();
    targeting->EnumerateCreatureTargets([&](const ActionTarget& t) {
        if (t.stack->tile() && EnemyHasComingSpecial(t.stack)) utilityList_.push_back(t.stack->tile());
        return true;
    });
    if (!utilityList_.empty()) {
        use.target =
            utilityList_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(utilityList_.size())))];
        use.priority = Weights::Sure;
    }
    utilityList_.clear();
}

// Scans the whole board instead of enumerating creature targets, because the choice is among
// tiles. Only those the targeting rates exactly as Action are kept, and one is drawn at random.
void AILogicState::DecideRaise(ActionBase* special, SpecialUse& use) {
    auto* targeted = dynamic_cast<TargetedCreatureAction*>(special);
    ActionTargetingBase* targeting = targeted ? targeted->targeting.get() : nullptr;
    Field* field = scene->field();
    if (!targeting || !field) return;
    utilityList_.clear();
    for (std::int32_t x = 0; x < field->tilesWidth(); ++x)
        for (std::int32_t y = 0; y < field->tilesHeight(); ++y)
            if (FieldTile* tile = field->GetTileAtIndex(x, y);
                tile && targeting->CheckTarget(tile) == ActionTargetCheckInfo::Action)
                utilityList_.push_back(tile);
    if (!utilityList_.empty()) {
        use.target =
            utilityList_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(utilityList_.size())))];
        use.priority = Weights::Sure;
    }
    utilityList_.clear();
}

}  // namespace Kestrava
