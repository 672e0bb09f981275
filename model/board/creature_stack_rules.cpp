// A stack's part in every exchange: the effects of both sides bend a hit, the stack rules (stack_rules.h) say
// how large it is and what it leaves, and the stack then runs its creature's scripts, shows the numbers and
// plays the hurt or the death; the same for healing, and the checks of a retaliation and a threat.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack_rules.h"

#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/board/stack_badge.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {
namespace {

using Attributes = GameData::CreatureAttributes;

// The effects of a stack, copied so that hooks may change the list.
std::vector<std::shared_ptr<CreatureStackEffect>> EffectsOf(const CreatureStack* stack) {
    // A missing stack gives an empty list, so the callers loop over an absent attacker or defender
    // without checking for null. The shared pointers in the copy also keep an effect alive until
    // its hook returns, even if that hook takes the effect off the stack.
    return stack ? stack->effects : std::vector<std::shared_ptr<CreatureStackEffect>>{};
}

// Whether two tiles stand next to each other (false when either is missing).
bool TilesAdjacent(const FieldTile* a, const FieldTile* b) {
    if (!a || !b) return false;
    const IntVector2 offset = a->index() - b->index();
    return std::find(Hex::Directions.begin(), Hex::Directions.end(), offset) != Hex::Directions.end();
}

// Side 0 and a stack without a player both come out blue, and any other side red. White is left
// for a missing stack, such as damage that has no attacker.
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

// The action's own class name goes first, then its type name. A dash stands for no action or for
// one with neither name, so the brackets in the log header are never empty.
std::string ActionName(const ActionBase* action) {
    if (!action) return "-";
    if (!action->className.empty()) return action->className;
    const std::string_view type = action->typeName();
    return type.empty() ? std::string("-") : std::string(type);
}

const char* DamageTypeName(ActionDamageType type) {
    switch (type) {
        case ActionDamageType::Physical: return "Physical";
        case ActionDamageType::Magical: return "Magical";
        case ActionDamageType::Raw: return "Raw";
        default: return "None";
    }
}

void LogHeader(std::ostringstream& log, const CreatureStack* defender, const CreatureStack* attacker,
               const ActionBase* action) {
    log << "<color=" << SideColour(attacker) << ">" << KindName(attacker)
        << "</color> -> <color=" << SideColour(defender) << ">" << KindName(defender) << "</color> ("
        << ActionName(action) << ")";
}

// The products are taken in 64 bits because a large stack can pass the 32-bit limit: 50000 damage
// times 50000 creatures is 2500000000, above 2147483647.
void LogRange(std::ostringstream& log, const char* label, const DamageInput& input, std::int32_t count) {
    log << "\n"
        << label << ": " << DamageTypeName(input.type) << " " << input.minValue << "-" << input.maxValue << "x" << count
        << " = " << static_cast<std::int64_t>(input.minValue) * count << "-"
        << static_cast<std::int64_t>(input.maxValue) * count << ", Critical: " << input.criticalPercent
        << "%, Factor: " << input.damageFactor;
}

}  // namespace

// The plain range, without any effect hook. A hit without an attacker counts as one creature's.
DamageData CreatureStack::CalculateDamageData(CreatureStack* defender, CreatureStack* attacker,
                                              const ActionBase* action, const ActionDamage& damage, float factor) {
    return CalculateDamageData(defender, attacker, attacker ? attacker->count : 1, action,
                               damage.CreateDamageInput(factor));
}

DamageData CreatureStack::CalculateDamageData(CreatureStack* defender, CreatureStack* attacker,
                                              std::int32_t attackerCount, const ActionBase* /*action*/,
                                              const DamageInput& input, std::ostringstream* log) {
    // A raw hit reads neither side's attributes.
    const bool raw = input.type == ActionDamageType::Raw;
    // The striker and the defences reach the rules as pointers, and null means that there is
    // nothing to read. A raw hit passes null for both, even when both stacks exist.
    StackRules::Striker striker;
    if (attacker && !raw) striker = {attacker->count, attacker->GetEffectiveAttributes().damageFactor};
    const Attributes* defences = defender && !raw ? &defender->GetEffectiveAttributes() : nullptr;
    return StackRules::DamageRange(input, attacker && !raw ? &striker : nullptr, attackerCount, defences, log);
}

// The input is taken by value, so what the effects do to it ends with this call and the caller's
// copy stays as it was. The attacker's effects go first, and the defender's then work on the input
// they have bent.
DamageData CreatureStack::CalculateDamageDataWithEffects(CreatureStack* defender, CreatureStack* attacker,
                                                         std::int32_t attackerCount, const ActionBase* action,
                                                         DamageInput input, std::ostringstream* log) {
    if (log) LogRange(*log, "Initial", input, attacker ? attacker->count : attackerCount);
    if (input.type != ActionDamageType::Raw) {
        for (const auto& effect : EffectsOf(attacker)) effect->AffectDealtDamage(action, defender, input);
        // The type is tested again because an effect of the attacker may have turned the hit raw,
        // and from then on the defender's effects have no say in it.
        if (input.type != ActionDamageType::Raw)
            for (const auto& effect : EffectsOf(defender)) effect->AffectTakenDamage(attacker, action, input);
    }
    if (log) LogRange(*log, "Effected", input, attacker ? attacker->count : attackerCount);
    // Effects may also cancel the hit by setting its type to None. It then yields an empty range,
    // and neither side's attributes are read.
    if (input.type == ActionDamageType::None) return {};
    return CalculateDamageData(defender, attacker, attackerCount, action, input, log);
}

// The stack itself is the defender here. The range is worked out with the effects of both sides
// first and rolled once, and that one roll gives both the value and the critical flag.
std::int32_t CreatureStack::CalculateDamageValueWithEffects(CreatureStack* attacker, std::int32_t attackerCount,
                                                            ActionBase* action, const DamageInput& input,
                                                            std::ostringstream* log, bool& critical) {
    const StackRules::Roll roll =
        StackRules::RollDamage(CalculateDamageDataWithEffects(this, attacker, attackerCount, action, input, log), log);
    critical = roll.critical;
    return roll.value;
}

// The second round of effects: these hooks work on the number already rolled and know whether it
// was critical, while the earlier ones bent the range. The result may be zero or less, which the
// caller has to check.
std::int32_t CreatureStack::ProcessDamageValueEffects(std::int32_t value, CreatureStack* defender,
                                                      CreatureStack* attacker, ActionBase* action, bool critical) {
    for (const auto& effect : EffectsOf(attacker)) effect->AffectDealtDamageValue(action, defender, critical, value);
    for (const auto& effect : EffectsOf(defender)) effect->AffectTakenDamageValue(attacker, action, critical, value);
    return value;
}

std::int32_t CreatureStack::TakeActionDamage(CreatureStack* attacker, ActionBase* action, const ActionDamage& damage,
                                             float factor, AnimationSequence* sequence) {
    return TakeActionDamage(attacker, attacker ? attacker->count : 1, action, damage, factor, sequence);
}

// Damage without an attacker leaves both the counter and the remembered round alone, so it neither
// extends a run of hits nor breaks it.
void CreatureStack::CountConsecutiveDamage(CreatureStack* attacker) {
    if (!attacker) return;
    IBattleScene* battle = BattleSeam::current();
    const std::int32_t round = battle ? battle->currentRound() : 0;
    // The run goes on while no full round passes without a hit. After a hit in round 3, one in
    // round 3 or 4 adds 1, since 3 + 1 is not below 4; one in round 5 starts again at 1.
    consequentDamagesTaken = lastRoundDamaged_ + 1 < round ? 1 : consequentDamagesTaken + 1;
    lastRoundDamaged_ = round;
}

// The full path of a hit: range, roll, value effects, the rules' split, scripts, display, then the
// hooks that react to it. It returns the damage dealt after the scripts had their say, or 0 when
// the stack is already dead or the hit comes to nothing.
std::int32_t CreatureStack::TakeActionDamage(CreatureStack* attacker, std::int32_t attackerCount, ActionBase* action,
                                             const ActionDamage& damage, float factor, AnimationSequence* sequence) {
    if (isDead) return 0;
    const DamageInput input = damage.CreateDamageInput(factor);
    // Both numbers are kept from before the hit because scripts run before ShowOutcome, which has
    // to reckon from the state the hit found.
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    std::ostringstream log;
    // A null stream tells the calculations to write nothing, so no text is built unless damage
    // debugging is on.
    std::ostringstream* logging = debugDamage() ? &log : nullptr;
    if (logging) LogHeader(log, this, attacker, action);
    bool critical = false;
    std::int32_t value = CalculateDamageValueWithEffects(attacker, attackerCount, action, input, logging, critical);
    // A zero here ends the hit before the value effects run, so those effects cannot raise a hit
    // of nothing into damage.
    if (value == 0) return 0;
    value = ProcessDamageValueEffects(value, this, attacker, action, critical);
    if (logging) {
        log << "\n<color=yellow>Final</color>: " << value;
        engine::Log::Info(object()->name() + ": " + log.str());
    }
    // Effects can absorb the whole hit. It then leaves no trace: no run is counted, no script runs
    // and no number is shown.
    if (value <= 0) return 0;
    const StackRules::Hit hit = StackRules::TakeHit(NumbersOf(*this), value);
    // A copy that can change, because the creature's scripts receive it and may alter it. The
    // total in the hit stays as the rules gave it, and ShowOutcome gets both.
    std::int32_t dealt = hit.dealt;
    // Counted before the scripts and effect hooks run, so whatever they read of the run already
    // includes this hit.
    CountConsecutiveDamage(attacker);
    bool isAlive = true;
    if (Creature* c = creature())
        c->RunTakeDamageScripts(sequence, attacker, action, action ? action->player() : nullptr, dealt, isAlive);
    IBattleScene* battle = BattleSeam::current();
    if (battle) battle->ShowDamageNumber(this, dealt, critical, nullptr, sequence);
    // From here the stack's count and hit points are changed, or the stack is dead. The battle and
    // the effects are told afterwards, so they see the result of the hit and not the state before
    // it.
    ShowOutcome(oldHitPoints, oldCount, hit.total, dealt, isAlive, critical, true, attacker, action, sequence);
    if (battle) battle->OnCreatureDamage(this, action, attacker, critical, sequence);
    for (const auto& effect : EffectsOf(attacker)) effect->OnDamageDealt(action, this, dealt, critical, sequence);
    // After a killing hit, Die has already emptied this stack's list, so the effects it held when
    // struck are not called here.
    for (const auto& effect : EffectsOf(this)) effect->OnDamageTaken(attacker, action, dealt, critical, sequence);
    return dealt;
}

// Turns a hit into the stack's new state, for action damage and raw damage alike. It either kills
// the stack or shows the loss, stores the new numbers, refreshes the badge and plays the hurt.
void CreatureStack::ShowOutcome(std::int32_t oldHitPoints, std::int32_t oldCount, std::int32_t total,
                                std::int32_t damage, bool isAlive, bool critical, bool animateCreature,
                                CreatureStack* attacker, ActionBase* action, AnimationSequence* sequence) {
    // The count and top from before the hit, the maximum as it stands once the scripts ran.
    StackRules::StackNumbers before = NumbersOf(*this);
    before.count = oldCount;
    before.hitPoints = oldHitPoints;
    const StackRules::AfterHit after = StackRules::StackAfterHit(before, total, damage, isAlive);
    // Death replaces the rest: Die zeroes the numbers and plays the death animation, so no loss is
    // shown and no hurt animation starts.
    if (after.dies) {
        Die(sequence, attacker, action ? action->player() : nullptr);
        return;
    }
    // The battle gets the old and the new numbers as arguments before the fields are written.
    // Without a battle only the display is skipped, and the loss below still applies.
    if (IBattleScene* battle = BattleSeam::current()) {
        if (after.lostCreatures) {
            battle->ShowDamageAndDead(this, oldHitPoints, after.hitPoints, oldCount, after.count, critical, sequence);
        } else {
            battle->ShowDamage(this, oldHitPoints, after.hitPoints, critical, sequence);
        }
    }
    count = after.count;
    hitPoints = after.hitPoints;
    UpdateIndication();
    // Only the hurt animation is optional; the numbers and the badge are up to date by now.
    if (!animateCreature) return;
    if (Creature* c = creature()) {
        IAnimation* hurt = c->SetDamaged();
        if (sequence && hurt) sequence->Monitor(hurt);
    }
}

// Damage of a fixed size: there is no range, no roll and no effect hook, either before or after
// it. It still counts towards the run of hits and can still kill.
void CreatureStack::TakeRawDamage(CreatureStack* attacker, ActionBase* action, std::int32_t value, bool runScripts,
                                  bool animateCreature, AnimationSequence* sequence, engine::Object* customIndicator) {
    if (value <= 0 || isDead) return;
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    const StackRules::Hit hit = StackRules::TakeHit(NumbersOf(*this), value);
    std::int32_t dealt = hit.dealt;
    if (debugDamage()) {
        std::ostringstream log;
        LogHeader(log, this, attacker, action);
        log << "\n<color=yellow>Raw</color>: " << value << "\n";
        engine::Log::Info(object()->name() + ": " + log.str());
    }
    CountConsecutiveDamage(attacker);
    bool isAlive = true;
    // With the scripts off, the damage stays as the rules split it and isAlive stays true, so the
    // outcome rests on the numbers alone.
    if (Creature* c = creature(); c && runScripts)
        c->RunTakeDamageScripts(sequence, attacker, action, action ? action->player() : nullptr, dealt, isAlive);
    IBattleScene* battle = BattleSeam::current();
    if (battle) battle->ShowDamageNumber(this, dealt, customIndicator == nullptr, customIndicator, sequence);
    ShowOutcome(oldHitPoints, oldCount, hit.total, dealt, isAlive, true, animateCreature, attacker, action, sequence);
    if (battle) battle->OnCreatureDamage(this, action, attacker, false, sequence);
}

void CreatureStack::Die(AnimationSequence* sequence, CreatureStack* killer, IBattlePlayer* killerPlayer) {
    // The stack is marked dead before anything else is called. The damage and healing methods
    // return at once for a dead stack, so a callback further down cannot hurt, heal or kill it a
    // second time.
    count = 0;
    hitPoints = 0;
    isDead = true;
    if (IBattlePlayer* side = player()) side->RemoveFromAliveArmy(this);
    if (IBattleScene* battle = BattleSeam::current()) battle->SetCreatureDead(this);
    // Every effect goes, each cleaned first.
    std::vector<std::shared_ptr<CreatureStackEffect>> gone;
    // The list is emptied before the first Clean, so an effect that looks at the stack while it
    // cleans up finds no effects, and the loop runs over a list nobody else can change.
    gone.swap(effects);
    for (const auto& effect : gone) effect->Clean();
    // The attributes were worked out with the effects that have just gone, and the badge's arrow
    // came from them too, so both are brought up to date after the cleaning.
    SetAttributesDirty();
    RefreshEffectIndication();
    if (IStackBadge* badge = indication.get()) {
        badge->ShowCount(false);
        badge->ShowBoss(false);
        badge->ShowHealthBar(false);
    }
    if (FieldTile* at = tile()) {
        at->AddDeadCreature(this);
        // The tile is freed only if it still names this stack; another stack recorded there keeps
        // its place.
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
    // The handler runs later, when the animation ends, so it holds the killer and the player
    // through engine references and not through the bare arguments of this call.
    const engine::Ref<CreatureStack> by = killer;
    const engine::Ref<IBattlePlayer> byPlayer = killerPlayer;
    sequence->Finished(death, AnimationSequence::AnimationFinishedHandler::Bind(
                                  c, [c, by, byPlayer](AnimationSequence* s, IAnimation*) {
                                      c->RunDeathScripts(s, by.get(), byPlayer.get());
                                  }));
}

void CreatureStack::TakeHealing(CreatureStack* healer, ActionBase* /*action*/, std::int32_t value,
                                CreatureStackHealing mode, AnimationSequence* sequence) {
    if (isDead) return;
    // Widened before the multiplication: 100000 points from each of 30000 healers is 3000000000,
    // more than 32 bits hold. Without a healer the value is the whole amount.
    std::int64_t amount = value;
    if (healer) amount *= healer->count;
    const StackRules::Healing healing = StackRules::Heal(NumbersOf(*this), amount, mode);
    // When the rules find nothing to heal, the stack and its badge stay untouched and the battle
    // shows nothing.
    if (!healing.applies) return;
    const std::int32_t oldHitPoints = hitPoints;
    const std::int32_t oldCount = count;
    count = healing.count;
    hitPoints = healing.hitPoints;
    UpdateIndication();
    IBattleScene* battle = BattleSeam::current();
    if (!battle) return;
    // An unchanged count means that only the top creature gained hit points, shown from its old
    // value. Otherwise the change of the count is shown.
    if (count == oldCount) {
        battle->ShowHealing(this, oldHitPoints, healing.healed, sequence);
    } else {
        battle->ShowHealingStack(this, oldCount, count, healing.healed, sequence);
    }
}

StackRules::StackNumbers NumbersOf(CreatureStack& stack) {
    return {stack.count, stack.hitPoints, stack.GetEffectiveAttributes().maxHitPoints, stack.startCount};
}

StackRules::RetaliationCheck RetaliationCheckFor(CreatureStack& stack, CreatureStack& target, bool checkProximity) {
    StackRules::RetaliationCheck check;
    // Players are compared by pointer, so two stacks without a player count as the same side.
    check.sameSide = target.player() == stack.player();
    check.retaliatorDead = stack.isDead;
    check.strikerDead = target.isDead;
    // These facts settle the answer, so the attributes, the action data and the tiles are not
    // read, and the remaining fields keep their defaults.
    if (check.sameSide || stack.isDead || target.isDead) return check;
    const Attributes& own = stack.GetEffectiveAttributes();
    check.retaliated = stack.retaliated();
    check.alwaysRetaliates = own.IsSet(Attributes::AlwaysRetaliate);
    check.skipsTurn = own.IsSet(Attributes::SkipTurn);
    check.toldNotTo = stack.HasPerActionData(CreatureStack::DontRetaliateKey);
    check.adjacencyRequired = checkProximity;
    check.adjacent = checkProximity && TilesAdjacent(stack.tile(), target.tile());
    return check;
}

// Gives the action to strike back with, or null, and does not use up the retaliation; Retaliate
// does that.
CreatureAction* CreatureStack::CheckRetaliate(CreatureStack* target, bool checkProximity) {
    if (!target || !StackRules::MayRetaliate(RetaliationCheckFor(*this, *target, checkProximity))) return nullptr;
    Creature* c = creature();
    CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
    if (!action) return nullptr;
    // CanRetaliate answers from the action's state, so that state is refreshed first.
    // WouldRetaliate leaves this step out.
    action->UpdateState();
    return action->CanRetaliate() ? action : nullptr;
}

bool WouldRetaliate(CreatureStack& stack, CreatureStack* target) {
    if (!target || !StackRules::MayRetaliate(RetaliationCheckFor(stack, *target, false))) return false;
    Creature* c = stack.creature();
    CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
    return action && action->CanRetaliate();
}

CreatureAction* CreatureStack::Retaliate(CreatureStack* target) {
    if (GetEffectiveAttributes().IsSet(Attributes::SkipTurn)) return nullptr;
    CreatureAction* action = CheckRetaliate(target, true);
    // The target is not null here, because CheckRetaliate returns no action for a null one.
    if (!action || !action->IsAvailable() || !action->CanTarget(target->tile())) return nullptr;
    // The retaliation is spent only once every check has passed, so a refused attempt costs
    // nothing. The caller receives the action and has to run it.
    ++retaliated_;
    return action;
}

}  // namespace Kestrava
