// The rules of every exchange: how large a hit is, how the effects of both sides bend it, how it removes
// creatures, death, healing and retaliation. Hit-point arithmetic is done in 64 bits and stored back within
// the 32-bit range; the damage range is computed in 32-bit floats in the order written.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/hex.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {
namespace {

using Attributes = GameData::CreatureAttributes;

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The effects of a stack, copied so that hooks may change the list.
std::vector<std::shared_ptr<CreatureStackEffect>> EffectsOf(const CreatureStack* stack) {
    return stack ? stack->effects : std::vector<std::shared_ptr<CreatureStackEffect>>{};
}

// The maximum hit points as the hit-point arithmetic uses them: at least 1, so that no division is by zero
// and a stack's total never shrinks below its top creature.
std::int64_t DivisorHitPoints(CreatureStack& stack) { return std::max(1, stack.GetEffectiveAttributes().maxHitPoints); }

const char* SideColour(const CreatureStack* stack) {
    const IBattlePlayer* side = stack ? stack->player() : nullptr;
    if (!stack) return "white";
    return side && side->side() != 0 ? "red" : "blue";
}

std::string KindName(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->className : std::string();
}

std::string ActionName(const ActionBase* action) {
    if (!action) return "-";
    if (!action->className.empty()) return action->className;
    const std::string_view type = action->typeName();
    return type.empty() ? std::string("-") : std::string(type);
}

const char* TypeName(ActionDamageType type) {
    switch (type) {
        case ActionDamageType::Physical: return "Physical";
        case ActionDamageType::Magical: return "Magical";
        case ActionDamageType::Raw: return "Raw";
        default: return "None";
    }
}

void LogHeader(std::ostringstream& log, const CreatureStack* defender, const CreatureStack* attacker, const ActionBase* action) {
    log << "<color=" << SideColour(attacker) << ">" << KindName(attacker) << "</color> -> <color=" << SideColour(defender)
        << ">" << KindName(defender) << "</color> (" << ActionName(action) << ")";
}

void LogRange(std::ostringstream& log, const char* label, const DamageInput& input, std::int32_t count) {
    log << "\n" << label << ": " << TypeName(input.type) << " " << input.minValue << "-" << input.maxValue << "x" << count
        << " = " << static_cast<std::int64_t>(input.minValue) * count << "-" << static_cast<std::int64_t>(input.maxValue) * count
        << ", Critical: " << input.criticalPercent << "%, Factor: " << input.damageFactor;
}

}  // namespace

DamageData CreatureStack::CalculateDamageData(CreatureStack* defender, CreatureStack* attacker, ActionBase* action,
                                              const ActionDamage& damage, float factor) {
    return CalculateDamageData(defender, attacker, attacker ? attacker->count : 1, action, damage.CreateDamageInput(factor));
}

DamageData CreatureStack::CalculateDamageData(CreatureStack* defender, CreatureStack* attacker, std::int32_t attackerCount,
                                              ActionBase* /*action*/, const DamageInput& input, std::ostringstream* log) {
    float attack = 1;
    std::int32_t count = attackerCount;
    if (attacker && input.type != ActionDamageType::Raw) {
        count = attacker->count;
        attack = attacker->GetEffectiveAttributes().damageFactor;
    }
    std::int32_t defense = 0;
    float defenseFactor = 1;
    if (defender && input.type != ActionDamageType::Raw) {
        const Attributes& d = defender->GetEffectiveAttributes();
        if (input.type == ActionDamageType::Magical) defense = std::max(0, d.magicalDefense);
        if (input.type == ActionDamageType::Physical) defense = std::max(0, d.physicalDefense);
        defenseFactor = std::max(0.25f, 1.0f - d.defenseFactor * static_cast<float>(defense) / 100.0f);
    }
    // The integer product wraps as the 32-bit rules do; the float factors follow in this order.
    const auto product = [count](std::int32_t value) {
        return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(count)));
    };
    DamageData data;
    data.minValue = product(input.minValue) * defenseFactor * attack * input.damageFactor;
    data.maxValue = product(input.maxValue) * defenseFactor * attack * input.damageFactor;
    data.criticalPercent = input.criticalAllowed ? input.criticalPercent : 0;
    data.hasDamage = true;
    if (log) {
        *log << "\nAttack: " << attack << " vs Defense: " << 1 / defenseFactor << " (" << defense << ")";
        *log << "\nIntermediate: " << data.minValue << "-" << data.maxValue << ", Critical: " << data.criticalPercent << "%";
    }
    return data;
}

DamageData CreatureStack::CalculateDamageDataWithEffects(CreatureStack* defender, CreatureStack* attacker,
                                                         std::int32_t attackerCount, ActionBase* action, DamageInput input,
                                                         std::ostringstream* log) {
    if (log) LogRange(*log, "Initial", input, attacker ? attacker->count : attackerCount);
    if (input.type != ActionDamageType::Raw) {
        for (const auto& effect : EffectsOf(attacker)) effect->AffectDealtDamage(action, defender, input);
        if (input.type != ActionDamageType::Raw)
            for (const auto& effect : EffectsOf(defender)) effect->AffectTakenDamage(attacker, action, input);
    }
    if (log) LogRange(*log, "Effected", input, attacker ? attacker->count : attackerCount);
    if (input.type == ActionDamageType::None) return {};
    return CalculateDamageData(defender, attacker, attackerCount, action, input, log);
}

std::int32_t CreatureStack::CalculateDamageValueWithEffects(CreatureStack* attacker, std::int32_t attackerCount,
                                                            ActionBase* action, const DamageInput& input,
                                                            std::ostringstream* log, bool& critical) {
    const DamageData data = CalculateDamageDataWithEffects(this, attacker, attackerCount, action, input, log);
    critical = false;
    if (!data.hasDamage) return 0;
    if (data.criticalPercent >= 100) {
        critical = true;
    } else if (data.criticalPercent >= 1) {
        critical = engine::Random::Value() * 100 < static_cast<float>(data.criticalPercent);
    }
    const float multiplier = critical ? 1.5f : 1.0f;
    const float t = engine::Random::ValueInclusive();
    const float rolled = std::floor(multiplier * (data.minValue + (data.maxValue - data.minValue) * t));
    const std::int32_t value =
        rolled >= 2147483520.0f ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(std::max(rolled, 0.0f));
    if (log) *log << "\nValue: " << value << (critical ? ", <color=red>Critical</color>" : "");
    return std::max(1, value);
}

std::int32_t CreatureStack::ProcessDamageValueEffects(std::int32_t value, CreatureStack* defender, CreatureStack* attacker,
                                                      ActionBase* action, bool critical) {
    for (const auto& effect : EffectsOf(attacker)) effect->AffectDealtDamageValue(action, defender, critical, value);
    for (const auto& effect : EffectsOf(defender)) effect->AffectTakenDamageValue(attacker, action, critical, value);
    return value;
}

std::int32_t CreatureStack::TakeActionDamage(CreatureStack* attacker, ActionBase* action, const ActionDamage& damage,
                                             float factor, AnimationSequence* sequence) {
    return TakeActionDamage(attacker, attacker ? attacker->count : 1, action, damage, factor, sequence);
}

void CreatureStack::CountConsecutiveDamage(CreatureStack* attacker) {
    if (!attacker) return;
    IBattleScene* battle = BattleSeam::current();
    const std::int32_t round = battle ? battle->currentRound() : 0;
    consequentDamagesTaken = lastRoundDamaged_ + 1 < round ? 1 : consequentDamagesTaken + 1;
    lastRoundDamaged_ = round;
}

std::int32_t CreatureStack::TakeActionDamage(CreatureStack* attacker, std::int32_t attackerCount, ActionBase* action,
                                             const ActionDamage& damage, float factor, AnimationSequence* sequence) {
    if (isDead) return 0;
    const DamageInput input = damage.CreateDamageInput(factor);
    const std::int64_t maximum = DivisorHitPoints(*this);
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    std::ostringstream log;
    std::ostringstream* logging = debugDamage ? &log : nullptr;
    if (logging) LogHeader(log, this, attacker, action);
    bool critical = false;
    std::int32_t value = CalculateDamageValueWithEffects(attacker, attackerCount, action, input, logging, critical);
    if (value == 0) return 0;
    value = ProcessDamageValueEffects(value, this, attacker, action, critical);
    if (logging) {
        log << "\n<color=yellow>Final</color>: " << value;
        engine::Log::Info(object()->name() + ": " + log.str());
    }
    if (value <= 0) return 0;
    const std::int32_t total = Clamp32(oldHitPoints + maximum * (oldCount - 1));
    std::int32_t dealt = std::min(value, total);
    CountConsecutiveDamage(attacker);
    bool isAlive = true;
    if (Creature* c = creature())
        c->RunTakeDamageScripts(sequence, attacker, action, action ? action->player() : nullptr, dealt, isAlive);
    IBattleScene* battle = BattleSeam::current();
    if (battle) battle->ShowDamageNumber(this, dealt, critical, nullptr, sequence);
    ShowOutcome(oldHitPoints, oldCount, total, dealt, isAlive, critical, true, attacker, action, sequence);
    if (battle) battle->OnCreatureDamage(this, action, attacker, critical, sequence);
    for (const auto& effect : EffectsOf(attacker)) effect->OnDamageDealt(action, this, dealt, critical, sequence);
    for (const auto& effect : EffectsOf(this)) effect->OnDamageTaken(attacker, action, dealt, critical, sequence);
    return dealt;
}

void CreatureStack::ShowOutcome(std::int32_t oldHitPoints, std::int32_t oldCount, std::int32_t total, std::int32_t damage,
                                bool isAlive, bool critical, bool animateCreature, CreatureStack* attacker,
                                ActionBase* action, AnimationSequence* sequence) {
    const std::int64_t remaining = static_cast<std::int64_t>(total) - damage;
    if (remaining <= 0 || !isAlive) {
        Die(sequence, attacker, action ? action->player() : nullptr);
        return;
    }
    const std::int64_t maximum = DivisorHitPoints(*this);
    const std::int32_t newCount = Clamp32(std::min<std::int64_t>(oldCount, (remaining - 1) / maximum + 1));
    const std::int32_t top = Clamp32(remaining - maximum * (newCount - 1));
    if (IBattleScene* battle = BattleSeam::current()) {
        if (newCount < oldCount) {
            battle->ShowDamageAndDead(this, oldHitPoints, top, oldCount, newCount, critical, sequence);
        } else {
            battle->ShowDamage(this, oldHitPoints, top, critical, sequence);
        }
    }
    count = newCount;
    hitPoints = top;
    UpdateIndication();
    if (!animateCreature) return;
    if (Creature* c = creature()) {
        IAnimation* hurt = c->SetDamaged();
        if (sequence && hurt) sequence->Monitor(hurt);
    }
}

void CreatureStack::TakeRawDamage(CreatureStack* attacker, ActionBase* action, std::int32_t value, bool runScripts,
                                  bool animateCreature, AnimationSequence* sequence, engine::Object* customIndicator) {
    if (value <= 0 || isDead) return;
    const std::int64_t maximum = DivisorHitPoints(*this);
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    const std::int32_t total = Clamp32(oldHitPoints + maximum * (oldCount - 1));
    std::int32_t dealt = std::min(value, total);
    if (debugDamage) {
        std::ostringstream log;
        LogHeader(log, this, attacker, action);
        log << "\n<color=yellow>Raw</color>: " << value << "\n";
        engine::Log::Info(object()->name() + ": " + log.str());
    }
    CountConsecutiveDamage(attacker);
    bool isAlive = true;
    if (Creature* c = creature(); c && runScripts)
        c->RunTakeDamageScripts(sequence, attacker, action, action ? action->player() : nullptr, dealt, isAlive);
    IBattleScene* battle = BattleSeam::current();
    if (battle) battle->ShowDamageNumber(this, dealt, customIndicator == nullptr, customIndicator, sequence);
    ShowOutcome(oldHitPoints, oldCount, total, dealt, isAlive, true, animateCreature, attacker, action, sequence);
    if (battle) battle->OnCreatureDamage(this, action, attacker, false, sequence);
}

void CreatureStack::Die(AnimationSequence* sequence, CreatureStack* killer, IBattlePlayer* killerPlayer) {
    count = 0;
    hitPoints = 0;
    isDead = true;
    if (IBattlePlayer* side = player()) side->RemoveFromAliveArmy(this);
    if (IBattleScene* battle = BattleSeam::current()) battle->SetCreatureDead(this);
    // Every effect goes, each cleaned first.
    std::vector<std::shared_ptr<CreatureStackEffect>> gone;
    gone.swap(effects);
    for (const auto& effect : gone) effect->Clean();
    SetAttributesDirty();
    RefreshEffectIndication();
    if (CreatureStackIndication* badge = indication.get()) {
        badge->ShowCount(false);
        badge->ShowBoss(false);
        badge->ShowHealthBar(false);
    }
    if (FieldTile* at = tile()) {
        at->AddDeadCreature(this);
        if (at->creature == this) at->creature = nullptr;
    }
    Creature* c = creature();
    if (!c) return;
    IAnimation* death = c->SetDead();
    // Without a death animation, or without a sequence to wait in, the death scripts run at once, so that
    // what they grant or raise still happens.
    if (!death || !sequence) {
        c->RunDeathScripts(sequence, killer, killerPlayer);
        return;
    }
    sequence->Monitor(death);
    const engine::Ref<CreatureStack> by = killer;
    const engine::Ref<IBattlePlayer> byPlayer = killerPlayer;
    sequence->Finished(death, AnimationSequence::AnimationFinishedHandler::Bind(
                                  c, [c, by, byPlayer](AnimationSequence* s, IAnimation*) {
                                      c->RunDeathScripts(s, by.get(), byPlayer.get());
                                  }));
}

void CreatureStack::TakeHealing(CreatureStack* healer, ActionBase* /*action*/, std::int32_t value, CreatureStackHealing mode,
                                AnimationSequence* sequence) {
    if (isDead) return;
    std::int64_t amount = value;
    if (healer) amount *= healer->count;
    const std::int64_t maximum = DivisorHitPoints(*this);
    const std::int64_t excess = std::max<std::int64_t>(0, hitPoints - maximum);
    const std::int64_t total = hitPoints - excess + std::max(0, count - 1) * maximum;
    std::int64_t newTotal = total + amount;
    if (mode == CreatureStackHealing::HitPointsOnly) newTotal = std::min(newTotal, maximum * count);
    if (mode == CreatureStackHealing::Resurrect) newTotal = std::min(newTotal, maximum * startCount);
    const std::int64_t healed = newTotal - total;
    if (healed < 0 || newTotal < 1) return;
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    const std::int64_t q = (newTotal - 1) / maximum;
    count = Clamp32(q + 1);
    hitPoints = Clamp32(newTotal + excess - maximum * q);
    UpdateIndication();
    IBattleScene* battle = BattleSeam::current();
    if (!battle) return;
    if (count == oldCount) {
        battle->ShowHealing(this, oldHitPoints, Clamp32(healed), sequence);
    } else {
        battle->ShowHealingStack(this, oldCount, count, Clamp32(healed), sequence);
    }
}

CreatureAction* CreatureStack::CheckRetaliate(CreatureStack* target, bool checkProximity) {
    if (!target || target->player() == player() || isDead || target->isDead) return nullptr;
    const Attributes& own = GetEffectiveAttributes();
    if (retaliated_ > 0 && !own.IsSet(Attributes::AlwaysRetaliate)) return nullptr;
    if (own.IsSet(Attributes::SkipTurn)) return nullptr;
    if (perActionData().count(DontRetaliateKey)) return nullptr;
    if (checkProximity) {
        const FieldTile* mine = tile();
        const FieldTile* theirs = target->tile();
        if (!mine || !theirs) return nullptr;
        const IntVector2 offset = mine->index() - theirs->index();
        if (std::find(Hex::Directions.begin(), Hex::Directions.end(), offset) == Hex::Directions.end()) return nullptr;
    }
    Creature* c = creature();
    CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
    if (!action) return nullptr;
    action->UpdateState();
    return action->CanRetaliate() ? action : nullptr;
}

CreatureAction* CreatureStack::Retaliate(CreatureStack* target) {
    if (GetEffectiveAttributes().IsSet(Attributes::SkipTurn)) return nullptr;
    CreatureAction* action = CheckRetaliate(target, true);
    if (!action || !action->IsAvailable() || !action->CanTarget(target->tile())) return nullptr;
    ++retaliated_;
    return action;
}

float CreatureStack::CalculateThreat() {
    Creature* c = creature();
    CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
    if (!action) return 0;
    action->UpdateState();
    return action->GetAverageDamage(nullptr);
}

}  // namespace Kestrava
