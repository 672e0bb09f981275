// The computer player's choice of whom to attack and where to stand: the target score, the offensive
// choice with its weighted target pick, flanking, waiting and approach, the reach test, and the retreat
// search of ranged stacks.
#include <algorithm>
#include <any>
#include <limits>
#include <string>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/rules/distances.h"
#include "model/actions/action_ranged.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_rules.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/player_side.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/rules/weighted_pick.h"

namespace Kestrava {
namespace {

using GameData::CreatureAttributes;
// Distances found here are copied unchanged into TargetNumbers, so both sentinels must be the same
// number; otherwise an unreachable target would be scored as one standing at a real distance.
constexpr std::int32_t Unreachable = BoardDistances::Unreachable;
static_assert(Unreachable == TargetNumbers::Unreachable);

bool IsShooter(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c && c->isShooter;
}

CreatureAction* DefaultActionOf(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c ? c->GetDefaultAction() : nullptr;
}

// The memorized target: a tile whose stack still lives.
FieldTile* MemorizedTarget(CreatureStack* mover) {
    // The kept value is a tile, not a stack, so whichever living stack stands on it now becomes
    // the target. The pointer form of any_cast gives null for a value of another type instead of
    // throwing, and that reads as no memory.
    auto& data = mover->scriptData();
    auto it = data.find(std::string(AILogicState::MemorizedTargetKey));
    if (it == data.end()) return nullptr;
    const auto* tile = std::any_cast<engine::Ref<FieldTile>>(&it->second);
    FieldTile* t = tile ? tile->get() : nullptr;
    const CreatureStack* stack = t ? t->creature.get() : nullptr;
    return stack && !stack->isDead ? t : nullptr;
}

}  // namespace

// Allies the action cannot target, and those for which TurnsToAct yields no number, leave no
// entry, so the list can be shorter than the army or empty and its positions do not match the
// army's.
std::vector<std::int32_t> AILogicState::TurnsToActOnAllies(CreatureStack* target, ActionBase* targetAction) {
    std::vector<std::int32_t> turns;
    BattlePlayer* side = moverPlayer();
    if (!side) return turns;
    const std::int32_t points = target->GetActionPoints();
    const std::int32_t speed = target->GetEffectiveAttributes().speed;
    // A copy: the army may change while actions are asked.
    const std::vector<CreatureStack*> allies = side->aliveArmy();
    for (CreatureStack* s : allies) {
        FieldTile* tile = s->tile();
        if (!tile || !targetAction->CanTarget(tile)) continue;
        // The distance call takes this argument, but only the returned distance is used here.
        FieldTile* from = nullptr;
        if (const auto n = TurnsToAct(targetAction->GetDistanceToAct(tile, from), points, speed)) turns.push_back(*n);
    }
    return turns;
}

// A null target, or one without a tile, gives the default numbers. The mover's own tile may be
// missing too; then the distance counts as unreachable while the other numbers are still gathered.
TargetNumbers AILogicState::TargetNumbersFor(const ActionBase& action, CreatureStack* target) {
    TargetNumbers numbers;
    FieldTile* targetTile = target ? target->tile() : nullptr;
    if (!targetTile) return numbers;
    numbers.averageDamage = action.GetAverageDamage(target);
    numbers.totalHitPoints = target->totalHitPoints();
    FieldTile* own = moverTile();
    numbers.distance = own ? scene->search().GetDistance(own->index(), targetTile->index(), false) : Unreachable;
    numbers.shooter = IsShooter(target);
    numbers.inInitiativeLine = scene->roster().initiativeLine.Contains(target);
    numbers.retaliates = WouldRetaliate(*target, mover_.get());
    // The threat comes from the target's own default action turned against the mover's army, not
    // from the action being scored. Without a default action the field keeps its initial value.
    if (CreatureAction* targetAction = DefaultActionOf(target))
        numbers.threat = moverPlayer() ? ThreatOf(TurnsToActOnAllies(target, targetAction)) : 0.0f;
    const CreatureAttributes& attributes = target->GetEffectiveAttributes();
    numbers.effectiveSpeed = attributes.effectiveSpeed();
    numbers.skipsTurn = attributes.IsSet(CreatureAttributes::SkipTurn);
    const IBattlePlayer* theirs = target->player();
    const IBattlePlayer* ours = mover_ ? mover_->player() : nullptr;
    // The sides must differ as well, so a neutral mover does not see stacks of its own side as
    // neutral targets.
    numbers.neutral =
        theirs && ours && theirs->side() != ours->side() && theirs->side() == static_cast<int>(PlayerSide::Neutral);
    return numbers;
}

// The cache key is the target's tile alone, neither the action nor the mover, so one cache may
// serve only one action of one mover while no stack moves. A null cache scores afresh every time.
PriorityPair AILogicState::CalculateTargetPriority(const ActionBase& action, CreatureStack* target,
                                                   PriorityCache* cache) {
    FieldTile* targetTile = target ? target->tile() : nullptr;
    if (!targetTile) return {};
    if (cache)
        if (auto it = cache->find(targetTile->index()); it != cache->end()) return it->second;
    const PriorityPair pair = ScoreTarget(TargetNumbersFor(action, target));
    if (cache) (*cache)[targetTile->index()] = pair;
    return pair;
}

// A negative index from the pick means nothing could be drawn. DecideOffensive then goes on as if
// no target were in reach.
FieldTile* AILogicState::GetRandomTarget() {
    const std::ptrdiff_t at = WeightedPick(possibleTargets_, [](const PossibleTarget& t) { return t.priority; });
    return at < 0 ? nullptr : possibleTargets_[static_cast<std::size_t>(at)].target.get();
}

// The strict comparison keeps a point for the action after the walk: with 3 points a tile at
// distance 2 passes and one at distance 3 does not. The mover's own tile needs no walk and passes
// whatever points are left.
bool AILogicState::CanGoToAct(FieldTile* tile) {
    CreatureStack* stack = mover_.get();
    FieldTile* own = moverTile();
    if (!tile || !stack || !own || !tile->IsFreeFor(stack)) return false;
    if (tile == own) return true;
    return scene->search().GetDistance(own->index(), tile->index(), false) < moverActionPoints_;
}

// Works in two passes: first the nearest enemy, other than the main target, whose default action
// threatens an ally, then the neighbour tile of the main target that lies closest to that enemy.
// The mover must stand on a tile and mainTarget must not be null.
FieldTile* AILogicState::FlankingTile(FieldTile* mainTarget) {
    FieldTile* own = moverTile();
    CreatureStack* nearest = nullptr;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (CreatureStack* enemy : enemies()) {
        FieldTile* tile = enemy->tile();
        if (!tile || tile == mainTarget) continue;
        CreatureAction* action = DefaultActionOf(enemy);
        if (!action) continue;
        action->UpdateState();
        const std::int32_t d = scene->search().GetDistance(own->index(), tile->index(), false);
        // Tested before the target enumeration, so an enemy no nearer than the best found is
        // dropped cheaply; on equal distances the earlier one stays.
        if (d >= best) continue;
        const bool melee = !IsShooter(enemy);
        bool threatens = false;
        // Returning false ends the enumeration at the first threatened ally. A melee enemy that
        // reaches the mover on its present tile is not counted for that, while a shooter's targets
        // all go to the ally test.
        action->EnumerateCreatureTargets([&](const ActionTarget& t) {
            if (melee && t.stack && t.stack->tile() == own) return true;
            if (IsAlly(t.stack)) threatens = true;
            return !threatens;
        });
        if (!threatens) continue;
        nearest = enemy;
        best = d;
    }
    if (!nearest) return nullptr;
    FieldTile* flank = nullptr;
    std::int32_t closest = std::numeric_limits<std::int32_t>::max();
    bool found = false;
    for (FieldTile* next : mainTarget->neighbours()) {
        if (!CanGoToAct(next)) continue;
        const std::int32_t d = scene->search().GetDistance(next->index(), nearest->tile()->index(), false);
        // The found flag lets the first usable neighbour in at any distance; later ones must be
        // strictly closer.
        if (!found || d < closest) {
            flank = next;
            closest = d;
            found = true;
        }
    }
    // When the mover already stands on the best tile there is nothing to walk to, so the attack
    // stays an ordinary one without the flanking weight.
    return flank == own ? nullptr : flank;
}

// Candidates are appended to possibleTargets_ and possibleActions_ without clearing them, so
// leftovers of an earlier decision would join the draw. A null result means that no enemy is
// attackable or reachable by walking.
FieldTile* AILogicState::DecideOffensive() {
    ActionBase* action = defaultAction_.get();
    CreatureStack* stack = mover_.get();
    if (!action || !stack) return nullptr;
    PriorityCache cache;
    FieldTile* memorized = MemorizedTarget(stack);
    FieldTile* mainTarget = nullptr;
    action->EnumerateCreatureTargets([&](const ActionTarget& t) {
        if (!IsEnemy(t.stack)) return true;
        FieldTile* tile = t.stack->tile();
        // A memorized target that the action can reach ends the gathering and is taken without a
        // draw, so no random number is used for it.
        if (memorized && tile == memorized) {
            mainTarget = tile;
            return false;
        }
        possibleTargets_.push_back({tile, TargetPriority(CalculateTargetPriority(*action, t.stack, &cache).value)});
        return true;
    });
    if (!mainTarget && !possibleTargets_.empty()) mainTarget = GetRandomTarget();

    if (mainTarget) {
        FieldTile* flank = nullptr;
        const CreatureStack* targetStack = mainTarget->creature.get();
        // Two points are the least that allow a step and an attack, as CanGoToAct demands a
        // distance below the points. The target must also be the only one gathered and weaker than
        // the mover.
        if (!IsShooter(stack) && moverActionPoints_ >= 2 && moverAttributes_.effectiveSpeed() <= 4 &&
            possibleTargets_.size() == 1 && targetStack && targetStack->power() < stack->power())
            flank = FlankingTile(mainTarget);
        PossibleAction attack;
        attack.target = mainTarget;
        attack.moveTo = flank;
        attack.priority = flank ? 2000 : 100;
        possibleActions_.push_back(attack);
    } else {
        const IBattleSceneActor* actor = scene->roster().currentActor.get();
        if (!stack->isWaiting && actor && actor->actorType() == BattleSceneActorType::Creature) {
            std::int32_t n = 0, f = 0;
            for (CreatureStack* s : scene->aliveCreatures()) {
                if (!IsEnemy(s)) continue;
                ++n;
                // Counts the enemies that can still act and have a higher initiative than the
                // mover; n counts all living enemies.
                if (s->GetActionPoints() >= 1 && s->GetEffectiveAttributes().initiative > moverAttributes_.initiative)
                    ++f;
            }
            if (f >= 1) {
                PossibleAction wait;
                wait.special = PossibleActionSpecial::Wait;
                // The weight grows with the share of faster enemies: 1 of 4 gives 50 + 200 / 4 =
                // 100, and 4 of 4 gives 250. The division is whole, so 1 of 3 gives 116. Here f is
                // at least 1, hence n is never zero.
                wait.priority = wait_ ? 50 + (200 * f) / n : 0;
                possibleActions_.push_back(wait);
            }
        }
        CreatureStack* approach = nullptr;
        CreatureStack* fallback = nullptr;
        float best = 1.0f;
        FieldTile* own = moverTile();
        for (CreatureStack* enemy : enemies()) {
            FieldTile* tile = enemy->tile();
            if (!tile) continue;
            const float v = CalculateTargetPriority(*action, enemy, &cache).value;
            const std::int32_t d = scene->search().GetDistance(own->index(), tile->index(), false);
            // The first reachable enemy is taken whatever its score, even below an unreachable
            // one, and resets best. With scores 3 (unreachable), 0.5 and 2 (both reachable), the
            // choice goes from fallback to the second enemy and then to the third.
            if (!approach) {
                if (d != Unreachable) {
                    approach = enemy;
                    best = v;
                } else if (v > best) {
                    fallback = enemy;
                    best = v;
                }
            } else if (v > best && d != Unreachable) {
                approach = enemy;
                best = v;
            }
        }
        if (approach || fallback) {
            PossibleAction walk;
            walk.target = (approach ? approach : fallback)->tile();
            walk.priority = 50;
            possibleActions_.push_back(walk);
            // An unreachable fallback is only walked towards. It does not become the main target,
            // so the filler below turns into Defend and the caller receives none.
            if (approach) mainTarget = approach->tile();
        }
    }
    AddFiller(mainTarget);
    return mainTarget;
}

// True when the target is still out of range but has yet to act at an initiative no lower than the
// mover's, and none of its available actions reaches an ally. It also needs a shot that loses
// damage in proximity and a mover not in proximity now.
bool AILogicState::ShooterShouldWait(FieldTile* mainTarget) {
    auto* ranged = dynamic_cast<ActionRanged*>(defaultAction_.get());
    FieldTile* own = moverTile();
    CreatureStack* targetStack = mainTarget ? mainTarget->creature.get() : nullptr;
    if (!ranged || ranged->range < 0 || !own || !targetStack) return false;
    if (scene->search().GetDistance(own->index(), mainTarget->index(), true) <= ranged->range) return false;
    if (!(ranged->proximityDamageFactor < 1) || ranged->inProximity()) return false;
    if (targetStack->GetActionPoints() < 1 ||
        targetStack->GetEffectiveAttributes().initiative < moverAttributes_.initiative)
        return false;
    Creature* creature = targetStack->creature();
    if (!creature) return true;
    bool reachesAlly = false;
    creature->EnumerateAvailableActions([&](ActionBase* a) {
        a->EnumerateCreatureTargets([&](const ActionTarget& t) {
            // Plain assignment is enough: both enumerations stop at the first ally, so no later
            // target can overwrite a true.
            reachesAlly = IsAlly(t.stack);
            return !reachesAlly;
        });
        return !reachesAlly;
    });
    return !reachesAlly;
}

// Adds one candidate in every case, so the list is never empty after DecideOffensive gets this
// far. A stack that already waits gets Defend, since it cannot wait twice.
void AILogicState::AddFiller(FieldTile* mainTarget) {
    CreatureStack* stack = mover_.get();
    PossibleAction filler;
    if (stack->isWaiting || !mainTarget) {
        filler.special = PossibleActionSpecial::Defend;
    } else {
        filler.special = PossibleActionSpecial::Wait;
        // Against the plain attack's 100 this makes waiting ten times as likely; otherwise the
        // filler's weight stays 0.
        if (IsShooter(stack) && ShooterShouldWait(mainTarget)) filler.priority = 1000;
    }
    possibleActions_.push_back(filler);
}

// Rates every free tile the walk search marked by six numbers and keeps the best in lexicographic
// order: an earlier number outweighs all later ones. Null when an input is missing or no tile
// qualifies.
FieldTile* AILogicState::DecideRangedEscape(FieldTile* target, ActionRanged* ranged, std::int32_t actionPoints,
                                            std::string* debugString) {
    CreatureStack* stack = mover_.get();
    FieldTile* own = moverTile();
    Field* field = scene->field();
    if (!ranged || !stack || !own || !field) return nullptr;
    // The distance to keep from the target: the accurate range if there is one, else the full
    // range, but not below the minimum. With rangeMin 2, rangeAccurate 0 and range 6 it is 6; with
    // rangeAccurate 4 it is 4.
    const std::int32_t pr =
        std::max(ranged->rangeMin, ranged->rangeAccurate > 0 ? ranged->rangeAccurate : ranged->range);
    // The map is borrowed from the search and handed back after the loop, so a return added in
    // between would skip the release.
    std::unique_ptr<UtilityMap> grid = scene->search().AcquireUtilityMap();
    scene->search().MarkDistance(*grid, own->index().x, own->index().y, false);
    const bool engaged = HasEnemyNeighbour(own);
    // The walks to the melee stacks of the other sides, whose sum makes the room entry, and to the target: one
    // distance field per goal, searched once and read for every tile.
    std::vector<DistanceField> melee;
    for (CreatureStack* s : scene->aliveCreatures())
        if (IsEnemy(s) && !IsShooter(s) && s->tile())
            melee.push_back(scene->search().DistancesThroughEverythingTo(s->tile()->index()));
    DistanceField toTarget;
    // Filled under the same condition that guards its reading in the loop; the two must change
    // together.
    if (pr >= 2 && target) toTarget = scene->search().DistancesThroughEverythingTo(target->index());
    FieldTile* best = nullptr;
    for (std::int32_t x = 0; x < scene->search().mapWidth(); ++x)
        for (std::int32_t y = 0; y < scene->search().mapHeight(); ++y) {
            const IntVector2 at{x, y};
            if (!grid->Contains(at) || !grid->at(at).marked) continue;
            FieldTile* tile = field->GetTileAtIndex(at);
            if (!tile || !tile->IsFreeFor(stack)) continue;
            const std::int32_t distance = grid->at(at).value;
            v_[0] = 1;
            // Zero for a tile beside an enemy, unless the action allows proximity, and, when the
            // mover is engaged now, for a tile it cannot reach with a point to spare.
            if ((HasEnemyNeighbour(tile) && ranged->proximity != ActionRangedProximity::Allowed) ||
                (engaged && distance >= actionPoints))
                v_[0] = 0;
            v_[1] = 1;
            v_[2] = distance >= actionPoints ? 0 : 1;
            v_[3] = 0;
            v_[4] = 0;
            if (pr >= 2 && target) {
                const std::int64_t t = toTarget.at(at);
                // These two punish standing too near and too far. With pr 4, a walk of 2 gives -2
                // and 0, a walk of 7 gives 0 and -3. As nearness is compared first, a tile at 9
                // still beats one at 3.
                v_[3] = static_cast<std::int32_t>(std::min<std::int64_t>(0, t - pr));
                v_[4] = static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(),
                                                                         std::min<std::int64_t>(0, pr - t)));
            }
            // Summed in 64 bits and then capped, because several long or unreachable walks could
            // overflow 32 bits. A larger sum, farther from the melee stacks, is better but decides
            // last.
            std::int64_t room = 0;
            for (const DistanceField& walks : melee) room += walks.at(at);
            v_[5] = static_cast<std::int32_t>(std::min<std::int64_t>(room, std::numeric_limits<std::int32_t>::max()));
            // The first tile is taken without comparison, as bestV_ still holds the numbers of an
            // earlier call. After that the first differing number decides, and a full tie keeps
            // the tile scanned earlier.
            bool better = !best;
            for (int i = 0; !better && i < 6; ++i) {
                if (v_[i] == bestV_[i]) continue;
                better = v_[i] > bestV_[i];
                break;
            }
            if (!better) continue;
            best = tile;
            std::copy(std::begin(v_), std::end(v_), std::begin(bestV_));
        }
    scene->search().ReleaseUtilityMap(std::move(grid));
    if (debugString && debugAI() && best) {
        std::string text;
        for (int i = 0; i < 6; ++i) text += (i ? "," : "") + std::to_string(bestV_[i]);
        *debugString = text;
    }
    return best;
}

// Compares players rather than asking IsEnemy, so any living stack of another player counts. The
// mover itself shares its player and does not spoil the tiles next to its own.
bool AILogicState::HasEnemyNeighbour(const FieldTile* tile) const {
    if (!tile) return false;
    const CreatureStack* stack = mover_.get();
    const IBattlePlayer* ours = stack ? stack->player() : nullptr;
    for (FieldTile* next : tile->neighbours()) {
        const CreatureStack* other = next->creature.get();
        if (other && !other->isDead && other->player() != ours) return true;
    }
    return false;
}

}  // namespace Kestrava
