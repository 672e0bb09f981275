// The computer player's support abilities: heals, buffs on one stack and buffs over a side, each known by its
// action kind and, for most buffs, by its class name; the mass-buff target count.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "battle/ai/ai_logic_state.h"
#include "battle/ai/ai_special_use.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/rules/initiative_line.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/effects/attribute_effects.h"
#include "model/rules/ai_special_weights.h"

namespace Kestrava {
namespace {

using GameData::CreatureAttributes;
namespace Weights = SpecialWeights;

// Decides whether the acting stack should use a support ability and writes the answer into a
// SpecialUse: a priority, a tile to act on and, where needed, a tile to walk to or a tile to
// remember. DecideBuffRow sorts a special by its action type and then by class name, and hands the
// harder cases to the Decide methods; DecideHeal takes heals on its own. Several buffs share one
// question, whether an enemy would come within reach, which UseWhenEnemyInReach answers with the
// mover's default action. Where no condition holds, the target is left as it came in.
std::string KindOf(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->className : std::string();
}

bool IsShooter(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c && c->isShooter;
}

// Needs a stack that is not null; empty entries in its effect list are passed over.
bool HasEffect(const CreatureStack* stack, std::string_view id) {
    return std::any_of(stack->effects.begin(), stack->effects.end(),
                       [&](const auto& effect) { return effect && effect->id() == id; });
}

}  // namespace

// Returns true once the special is a single-stack or mass buff, even if no name matched and use
// was left untouched. So true tells the caller that the kind belongs here, not that a use was
// found.
bool AILogicState::DecideBuffRow(ActionBase* special, FieldTile* mainTarget, SpecialUse& use) {
    const std::string& name = special->className;
    if (auto* buff = dynamic_cast<ActionBuff*>(special)) {
        if (name == "PyroBurn") BestScoreTarget(special, false, use);
        else if (name == "MercenaryBurst") {
            // Reach is what the mover would have after the buff: 3 action points and a bonus of 2
            // give 5, so an enemy at distance 4 triggers it and one at 5 does not.
            if (auto* burst = dynamic_cast<BurstEffect*>(buff->effect.get()))
                UseWhenEnemyInReach(burst->speedBonus + moverActionPoints_, false, use);
        } else if (name == "OgreRage") {
            FieldTile* from = nullptr;
            // With no main target or no default action the distance becomes -1, which the range
            // test below turns down.
            const std::int32_t d =
                mainTarget && defaultAction_ ? defaultAction_->GetDistanceToAct(mainTarget, from) : -1;
            if (d >= 0 && d < moverActionPoints_) {
                // The buff is cast on the mover's own tile, so the enemy it is meant for has to be
                // kept separately in memorize.
                use.target = moverTile();
                use.memorize = mainTarget;
                use.priority = Weights::Sure;
            }
        } else if (name == "GoblinBoot") {
            if (auto* speed = dynamic_cast<SpeedEffect*>(buff->effect.get()))
                UseWhenEnemyInReach(speed->bonus + moverActionPoints_, false, use);
        } else if (name == "GolemSnowFrozenSkin") {
            DecideFrozenSkin(buff, use);
        } else if (name == "Freeze" || name == "ElementalistRoots") {
            DecideFreeze(special, use);
        } else if (name == "JinnSlash") {
            DecideJinnSlash(special, use);
        }
        return true;
    }
    if (dynamic_cast<ActionBuffMass*>(special)) {
        const std::string mover = KindOf(mover_.get());
        if (name == "Whistle" && mover == "ArcherBandit") {
            // The count is capped at the 2 asked for, so this test means at least two stacks would
            // gain.
            if (dynamic_cast<ActionBuffAll*>(special) && FindMassBuffTargets(special, 2) >= 2) {
                use.target = moverTile();
                use.priority = Weights::Sure;
            }
        } else if ((name == "Howl" && mover == "WulfLeader") || name == "YetiSnowball") {
            // The mover is checked for Howl only; YetiSnowball passes for any mover. Neither
            // counts who would gain.
            use.target = moverTile();
            use.priority = Weights::Sure;
        } else if (name == "OrcCry" && mover == "Orc") {
            // The result is 0, 1 or 2, and a single stack is enough here; CryWeight tells one from
            // two.
            const std::int32_t t = FindMassBuffTargets(special, 2);
            if (t >= 1) {
                use.target = moverTile();
                use.priority = Weights::CryWeight(t);
            }
        }
        return true;
    }
    return false;
}

// Looks for the ally with the greatest HealNeed, given the total the whole healing stack restores:
// a value of 5 cast by 20 creatures gives 100. The product is taken in 64 bits so that large
// stacks do not overflow.
void AILogicState::DecideHeal(ActionHeal* heal, SpecialUse& use) {
    const CreatureStack* self = mover_.get();
    const std::int64_t h = static_cast<std::int64_t>(heal->value) * (self ? self->count : 0);
    // Nothing to weigh when there is no mover, its count is 0 or the heal has no value; use stays
    // as it was.
    if (h == 0) return;
    float best = 0;
    heal->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* ally = t.stack;
        if (!ally->tile() || !heal->CanTarget(ally->tile())) return true;
        const Weights::HealTarget numbers{ally->GetEffectiveAttributes().maxHitPoints, ally->hitPoints, ally->count,
                                          ally->startCount};
        const float need = Weights::HealNeed(numbers, h, heal->mode);
        // The strict comparison keeps the first of equal needs, and starting from 0 means an ally
        // without a positive need is not chosen.
        if (need > best) {
            use.target = ally->tile();
            // Written for each new best, so a walk noted for an earlier ally is cleared when this
            // one can be healed from where the mover stands.
            use.moveTo = t.distanceToAct >= 1 ? t.positionToAct : nullptr;
            best = need;
        }
        return true;
    });
    use.priority = Weights::HealWeight(best);
}

// Stops at the first enemy that qualifies; which one it is does not matter, because the buff goes
// on the mover's own tile.
void AILogicState::UseWhenEnemyInReach(std::int64_t reach, bool shooterAtReach, SpecialUse& use) {
    if (!defaultAction_) return;
    for (CreatureStack* enemy : enemies()) {
        FieldTile* tile = enemy->tile();
        if (!tile) continue;
        FieldTile* from = nullptr;
        const std::int32_t d = defaultAction_->GetDistanceToAct(tile, from);
        // A negative distance does not count as near. With a reach of 4, an enemy at 3 counts,
        // while one at exactly 4 counts only if it shoots and shooterAtReach is set.
        if ((d >= 0 && d < reach) || (shooterAtReach && d == reach && IsShooter(enemy))) {
            use.target = moverTile();
            use.priority = Weights::Sure;
            return;
        }
    }
}

void AILogicState::DecideFrozenSkin(ActionBuff* buff, SpecialUse& use) {
    // Having taken at least two consequent damages is reason enough, wherever the enemies stand.
    if (mover_->consequentDamagesTaken > 1) {
        use.target = moverTile();
        use.priority = Weights::Sure;
        return;
    }
    auto* skin = dynamic_cast<GolemDefenseEffect*>(buff->effect.get());
    if (!skin || moverAttributes_.effectiveSpeed() <= 0) return;
    // The skin slows its wearer, so reach is measured with the penalty taken off: 5 points and a
    // penalty of 2 give 3. The floor of 1 keeps an enemy at distance 0, or a shooter at 1,
    // counting when the penalty eats up all the points.
    UseWhenEnemyInReach(std::max<std::int64_t>(1, static_cast<std::int64_t>(moverActionPoints_) - skin->speedPenalty),
                        true, use);
}

// Scores each candidate by how many of the mover's allies it threatens: living allies on
// neighbouring tiles and, for a candidate that does not shoot, those it would have to walk to. The
// highest count wins.
void AILogicState::DecideFreeze(ActionBase* special, SpecialUse& use) {
    std::int32_t bestCount = 0, bestPower = 0;
    // Set when a candidate that does not shoot has no default action; this ends the whole search
    // and clears the tiles chosen from earlier candidates.
    bool stop = false;
    special->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* a = t.stack;
        // A stack whose speed is already 0, or which stands on no tile, is not considered.
        if (a->GetEffectiveAttributes().effectiveSpeed() == 0 || !a->tile()) return true;
        std::int32_t count = 0;
        const bool shooter = IsShooter(a);
        for (FieldTile* next : a->tile()->neighbours()) {
            const CreatureStack* n = next->creature.get();
            if (!n || n->isDead || !IsAlly(n)) continue;
            count += Weights::FreezeNeighbourCount(shooter, IsShooter(n));
        }
        if (!shooter) {
            Creature* c = a->creature();
            CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
            if (!action) {
                stop = true;
                return false;
            }
            action->UpdateState();
            action->EnumerateCreatureTargets([&](const ActionTarget& b) {
                // Targets within reach without a step are left out, so this part adds only those
                // the candidate must walk to.
                if (b.distanceToAct < 1) return true;
                const bool differ = a->hasFinishedTurn != b.stack->hasFinishedTurn;
                // If only one of the two has finished its turn, b counts when the candidate is the
                // one still to act. If both stand alike, initiative decides, and a comparison of 0
                // counts as well.
                if ((differ && !a->hasFinishedTurn) || (!differ && CompareCreatureInitiative(*a, *b.stack) < 1))
                    count += IsShooter(b.stack) ? 2 : 1;
                return true;
            });
        }
        if (count == 0) return true;
        // Power only breaks ties: a count of 3 with power 50 beats 3 with power 40, but loses to
        // any count of 4.
        if (count > bestCount || (count == bestCount && a->power() > bestPower)) {
            bestPower = a->power();
            use.priority = Weights::FreezeWeight(count);
            use.target = a->tile();
            use.moveTo = t.positionToAct;
            bestCount = count;
        }
        return true;
    });
    if (stop) {
        use.target = nullptr;
        use.moveTo = nullptr;
    }
}

void AILogicState::DecideJinnSlash(ActionBase* special, SpecialUse& use) {
    // Starting defence below zero lets a target with a defence of 0 be chosen.
    float bestShare = 0, bestDefence = -1;
    special->EnumerateCreatureTargets([&](const ActionTarget& t) {
        CreatureStack* a = t.stack;
        const float dmg = special->GetAverageDamage(a);
        const float share = Weights::SlashShare(dmg, a->totalHitPoints());
        // A target passes if the slash takes at least half its hit points, or no smaller share
        // than the one chosen so far. After a choice with share 0.6, a share of 0.55 still
        // competes on defence, while 0.4 is dropped.
        if (share < 0.5f && share < bestShare) return true;
        const CreatureAttributes& attributes = a->GetEffectiveAttributes();
        const float defence =
            Weights::SlashDefence(attributes.defenseFactor, attributes.physicalDefense, attributes.magicalDefense);
        if (defence > bestDefence) {
            use.target = a->tile();
            use.moveTo = t.positionToAct;
            use.priority = Weights::Sure;
            bestShare = share;
            bestDefence = defence;
        }
        return true;
    });
}

// Counts the living stacks on the mover's side that the buff would serve, stopping at
// minUnitsRequired, so the result is never the full number beyond that. Gives 0 when the action is
// no mass buff or the mover has no side.
std::int32_t AILogicState::FindMassBuffTargets(ActionBase* buff, std::int32_t minUnitsRequired) {
    auto* mass = dynamic_cast<ActionBuffMass*>(buff);
    BattlePlayer* side = moverPlayer();
    if (!mass || !side) return 0;
    const std::vector<std::string>* types = nullptr;
    if (auto* all = dynamic_cast<ActionBuffAll*>(mass)) types = &all->targetTypes;
    if (auto* some = dynamic_cast<ActionBuffRandom*>(mass)) types = &some->targetTypes;
    std::string effectId;
    // Only the first effect of the buff is used to tell whether a stack already carries it.
    if (!mass->effects.empty())
        if (const CreatureStackEffectBuilder* builder = mass->effects.front().effect.get())
            effectId = builder->className;
    std::int32_t count = 0;
    for (CreatureStack* s : side->aliveArmy()) {
        // Without a type list every living stack counts, even one already under the effect; with a
        // list, a stack must be named in it and not carry the effect yet.
        bool counts = !types || types->empty();
        if (!counts) {
            const std::string kind = KindOf(s);
            counts = std::find(types->begin(), types->end(), kind) != types->end() && !HasEffect(s, effectId);
        }
        if (counts && ++count >= minUnitsRequired) return minUnitsRequired;
    }
    return count;
}

}  // namespace Kestrava
