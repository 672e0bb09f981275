// The attribute and damage effects.
#include "model/effects/attribute_effects.h"

#include <algorithm>
#include <cmath>

#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/data/quantity.h"

namespace Kestrava {
namespace {

using Attributes = GameData::CreatureAttributes;
using Indication = CreatureStackEffectIndication;
constexpr auto Casted = CreatureStackEffectType::Casted;

// Each template further down makes two things: an effect, which changes attributes or damage, and
// a cookie, which carries the lifetime, the turns and the indication. An effect takes its numbers
// from builder(), the template that made it, or through ForEachCookieBuilder from the templates of
// its cookies.
template <class B>
using Plain = KindCookie<B>;
// Used where the result adds up over the cookies, except that an attack bonus with a class name
// counts once. The Plain effects give the same result for one cookie or many. The alias in an
// effect's class is also the one its CreateEffectCookie builds, so change both together.
template <class B>
using Cumulative = KindCookie<B, CumulativeCreatureStackEffectCookie>;

// Rounds down and not towards zero, so -2.5 becomes -3 where a plain cast would give -2. The
// conversion then turns NaN into 0 and stops at the ends of the 32-bit range.
std::int32_t Floor(float v) { return GameData::Quantity::FromFloat(std::floor(v)); }

// ---- attack bonus
class AttackBonus final : public DescribedKindEffect<AttackEffect, Cumulative<AttackEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    void Affect(Attributes& a) override {
        const AttackEffect* own = builder();
        // A bonus with a class name counts once with its own template's number, however many
        // cookies there are. Without one, cookies of 0.2 and 0.3 add 0.5 together. An effect
        // without a builder also takes the summing branch.
        if (own && !own->className.empty()) {
            a.damageFactor += own->bonus;
        } else {
            // Unnamed attack bonuses of different templates share one id and add up.
            float sum = 0;
            ForEachCookieBuilder([&](const AttackEffect& b) { sum += b.bonus; });
            a.damageFactor += sum;
        }
        // The limit is applied after the whole bonus: a factor of 1 with a bonus of -1.5 ends at 0
        // and not at -0.5, so damage cannot turn negative here.
        a.damageFactor = std::max(a.damageFactor, 0.0f);
    }
};

// ---- burst
class Burst final : public DescribedKindEffect<BurstEffect, Cumulative<BurstEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    void Affect(Attributes& a) override {
        float m = 1;
        ForEachCookieBuilder([&](const BurstEffect& b) {
            // The maximum lets a speed bonus only raise the speed: speed 3 with +2 becomes 5, but
            // with -1 it stays 3.
            a.speed = std::max(a.speed, a.speed + b.speedBonus);
            a.damageFactor += b.damageBonus;
            // The multiplier is held at 0 or more after every cookie and not once at the end, so
            // the order of the cookies matters. Bonuses of -1.5 and then +0.5 give 0 and then 0.5,
            // while the reverse order gives 1.5 and then 0.
            m = std::max(m + b.defenceBonus, 0.0f);
        });
        // A multiplier that differs from 1 only by rounding error must leave the defences alone,
        // because Floor would cost a whole point: 0.9999999 times 10 would become 9.
        const float tolerance = 1e-6f * std::max(1.0f, std::fabs(m));
        if (std::fabs(m - 1) < tolerance) return;
        a.physicalDefense = Floor(m * static_cast<float>(a.physicalDefense));
        a.magicalDefense = Floor(m * static_cast<float>(a.magicalDefense));
    }
};

// ---- concentration
class Concentration final : public KindEffect<ConcentrationEffect, Plain<ConcentrationEffect>> {
public:
    using KindEffect::KindEffect;
    void AffectDealtDamage(const ActionBase*, CreatureStack*, DamageInput& damage) const override {
        // Raising the minimum to the maximum leaves one possible value, so a range of 5 to 9
        // becomes 9 to 9.
        damage.minValue = damage.maxValue;
    }
};

// ---- defence
class Defense final : public KindEffect<DefenseEffect, Cumulative<DefenseEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        float physical = 0, magical = 0;
        // The buffs are summed as floats and rounded once at the end. Two buffs of 0.5 on a
        // defence of 10 give 11, whereas rounding after each would leave 10.
        ForEachCookieBuilder([&](const DefenseEffect& b) {
            physical += b.physicalDefenseBuff;
            magical += b.magicalDefenseBuff;
        });
        a.physicalDefense = Floor(physical + static_cast<float>(a.physicalDefense));
        a.magicalDefense = Floor(magical + static_cast<float>(a.magicalDefense));
    }
};

// ---- defence factor
class DefenseFactor final : public KindEffect<DefenseFactorEffect, Cumulative<DefenseFactorEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        // Factors multiply, so the order of the cookies does not matter in principle: 1.5 and 0.5
        // together scale the defence factor by 0.75.
        ForEachCookieBuilder([&](const DefenseFactorEffect& b) { a.defenseFactor *= b.factor; });
    }
};

// ---- fear: every cookie counts with the numbers of the builder that made the effect
class Fear final : public KindEffect<FearEffect, Cumulative<FearEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        const FearEffect* own = builder();
        if (!own) return;
        // The loop only counts the cookies and never reads them. Three cookies with an
        // initiativeDecrease of 2 take 6 from the initiative.
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            a.initiative -= own->initiativeDecrease;
            a.damageFactor -= own->damageDecrease;
        }
    }
};

// ---- goblin bottle
class GoblinBottle final : public KindEffect<GoblinBottleEffect, Cumulative<GoblinBottleEffect>> {
public:
    using KindEffect::KindEffect;
    Indication GetIndication() const override { return Indication::Positive; }
    // Speed grows by one for each cookie, while the doubling of damage below happens once however
    // many there are.
    void Affect(Attributes& a) override { a.speed += static_cast<std::int32_t>(cookies.size()); }
    void AffectDealtDamageValue(const ActionBase* action, CreatureStack*, bool, std::int32_t& value) const override {
        // The product is formed in unsigned arithmetic because signed overflow would be undefined.
        // The cast back keeps the sign of ordinary values: 7 becomes 14 and -3 becomes -6.
        if (IsAttack(action)) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 2u);
    }
    void OnActionAnimationStart(ActionBase* action, AnimationSequence* sequence) override {
        const GoblinBottleEffect* own = builder();
        CreatureStack* stack = target();
        // Runs the same attack test as the damage doubling, so the animation goes with the actions
        // whose damage is doubled. The test for `stack` must come before its tile is read.
        if (!own || !stack || !sequence || !IsAttack(action)) return;
        if (AnimationBase* animation = AnimationBase::GetAnimation(own->attackAnimation.get()))
            sequence->Play(animation, stack, stack->tile());
    }

private:
    bool IsAttack(const ActionBase* action) const {
        if (!action) return false;
        const CreatureStack* stack = target();
        const Creature* creature = stack ? stack->creature() : nullptr;
        // The creature's default action counts as an attack even when it is neither melee nor
        // ranged. Without a stack or a creature, the two kind tests still decide.
        return (creature && creature->GetDefaultAction() == action) || action->isMeleeAttack() ||
               action->isRangedAttack();
    }
};

// ---- golem defence
class GolemDefense final : public KindEffect<GolemDefenseEffect, Cumulative<GolemDefenseEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        float m = 1;
        std::int32_t penalty = 0;
        // Factors multiply while speed penalties add up. Two cookies with factor 1.5 and penalty 1
        // give 2.25 and 2, so a defence of 10 becomes 22 and a speed of 4 becomes 2.
        ForEachCookieBuilder([&](const GolemDefenseEffect& b) {
            m *= b.factor;
            penalty += b.speedPenalty;
        });
        a.magicalDefense = Floor(m * static_cast<float>(a.magicalDefense));
        a.physicalDefense = Floor(m * static_cast<float>(a.physicalDefense));
        // The penalty stops at speed 1. The test before it keeps a stack with speed 0 from being
        // lifted to 1 by that same limit.
        if (a.speed > 1) a.speed = std::max(a.speed - penalty, 1);
    }
};

// ---- inspiration
class Inspiration final : public KindEffect<InspirationEffect, Cumulative<InspirationEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        // The number of cookies multiplies the effect's own increase, so two cookies of an
        // increase of 3 add 6. Walking the cookie builders would not work, as these cookies are
        // made without one.
        if (const InspirationEffect* own = builder())
            a.initiative += own->initiativeIncrease * static_cast<std::int32_t>(cookies.size());
    }
};

// ---- speed bonus
class SpeedBonus final : public KindEffect<SpeedEffect, Cumulative<SpeedEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        // A speed of 0 has to stay 0; without this return the lower limit of 1 below would make an
        // immobile stack move.
        if (a.speed == 0) return;
        std::int32_t sum = 0;
        ForEachCookieBuilder([&](const SpeedEffect& b) { sum += b.bonus; });
        // The limit applies to the sum of all bonuses: speed 2 with -3 and +2 gives 1, and with -5
        // it also stops at 1.
        a.speed = std::max(a.speed + sum, 1);
    }
};

// ---- defence stance: its buffs once, however often it was taken
class StandardDefense final : public KindEffect<StandardDefenseEffect, Plain<StandardDefenseEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override {
        // The numbers have to come from the effect's template, because the cookies of this effect
        // carry no builder.
        const StandardDefenseEffect* own = builder();
        if (!own) return;
        a.physicalDefense = Floor(own->physicalDefenseBuff + static_cast<float>(a.physicalDefense));
        a.magicalDefense = Floor(own->magicalDefenseBuff + static_cast<float>(a.magicalDefense));
    }
};

// ---- weakness: once per hit
class Weakness final : public DescribedKindEffect<WeaknessEffect, Plain<WeaknessEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // This changes the damage of the hit being taken and not the stack's attributes. A positive
    // factor makes the hit stronger: 1 with 0.25 becomes 1.25, while 1 with -1.5 stops at 0.
    void AffectTakenDamage(CreatureStack*, const ActionBase*, DamageInput& damage) const override {
        if (const WeaknessEffect* own = builder())
            damage.damageFactor = std::max(damage.damageFactor + own->factor, 0.0f);
    }
};

// Zero counts as Negative here, unlike in the cookie of SpeedEffect, which has a separate case for
// it.
Indication BySign(float v) { return v > 0 ? Indication::Positive : Indication::Negative; }

// Sets the activation flag after construction and hands the effect back as its base type. Burst
// and StandardDefense pass true, GolemDefense passes its template's field, and the other effects
// keep false.
template <class E>
std::shared_ptr<CreatureStackEffect> Made(std::shared_ptr<E> effect, bool beforeTurn = false) {
    effect->activateBeforeTurn = beforeTurn;
    return effect;
}

}  // namespace

// As in the other Fields methods here, the base class lists its fields first and the template's
// own follow. The quoted names identify the fields, so renaming a member does not require changing
// its name there.
void AttackEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("bonus", bonus)("turns", turns);
}
// Each template computes the id the same way here and in CreateEffectCookie. Change the two
// together, so that an effect and its cookies keep the same id.
std::shared_ptr<CreatureStackEffect> AttackEffect::CreateEffect() {
    const std::string id = EffectIdOr(className, Id);
    return Made(std::make_shared<AttackBonus>(this, id, Casted, true, id));
}
std::shared_ptr<CreatureStackEffectCookie> AttackEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<AttackEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown, turns,
                                                      BySign(bonus));
}

void BurstEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("speedBonus", speedBonus)("damageBonus", damageBonus)("defenceBonus", defenceBonus);
}
// The effect's id is the template's own Id even when a class name is set; the class name takes
// part only in the last argument. The final true makes the effect activate before the turn.
std::shared_ptr<CreatureStackEffect> BurstEffect::CreateEffect() {
    return Made(std::make_shared<Burst>(this, Id, Casted, true, EffectIdOr(className, Id)), true);
}
// A burst has no turns field, so its cookie lives by NextTick with a turn count of 0. It is marked
// Positive whatever the signs of its three bonuses.
std::shared_ptr<CreatureStackEffectCookie> BurstEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<BurstEffect>>(this, Id, CookieLifetime::NextTick, 0, Indication::Positive);
}

void ConcentrationEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("indication", indication)("turns", turns);
}
std::shared_ptr<CreatureStackEffect> ConcentrationEffect::CreateEffect() {
    return Made(std::make_shared<Concentration>(this, EffectIdOr(className, Id), Casted, true));
}
// The indication comes straight from the template, since this effect has no number whose sign
// could decide it.
std::shared_ptr<CreatureStackEffectCookie> ConcentrationEffect::CreateEffectCookie() {
    return std::make_shared<Plain<ConcentrationEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown,
                                                        turns, indication);
}

void DefenseEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("indication", indication)("physicalDefenseBuff", physicalDefenseBuff)("magicalDefenseBuff", magicalDefenseBuff)(
        "turns", turns);
}
std::shared_ptr<CreatureStackEffect> DefenseEffect::CreateEffect() {
    return Made(std::make_shared<Defense>(this, EffectIdOr(className, Id), Casted, true));
}
// The two buffs may have opposite signs, so the indication is not worked out from them but taken
// as the template gives it.
std::shared_ptr<CreatureStackEffectCookie> DefenseEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<DefenseEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown,
                                                       turns, indication);
}

void DefenseFactorEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("factor", factor)("turns", turns);
}
std::shared_ptr<CreatureStackEffect> DefenseFactorEffect::CreateEffect() {
    return Made(std::make_shared<DefenseFactor>(this, EffectIdOr(className, Id), Casted, true));
}
// The neutral value of a factor is 1, not 0, so the comparison is with 1: 1.2 is Positive, while
// 0.8 and exactly 1 are Negative.
std::shared_ptr<CreatureStackEffectCookie> DefenseFactorEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<DefenseFactorEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown,
                                                             turns,
                                                             factor > 1 ? Indication::Positive : Indication::Negative);
}

void FearEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("turns", turns)("initiativeDecrease", initiativeDecrease)("damageDecrease", damageDecrease);
}
// Fear forms its id with EffectIdUnlessBlank, in the effect and in the cookie alike, where the
// other templates use EffectIdOr or the plain Id.
std::shared_ptr<CreatureStackEffect> FearEffect::CreateEffect() {
    return Made(std::make_shared<Fear>(this, EffectIdUnlessBlank(className, Id), Casted, false));
}
std::shared_ptr<CreatureStackEffectCookie> FearEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<FearEffect>>(this, EffectIdUnlessBlank(className, Id), CookieLifetime::CountDown,
                                                    turns, Indication::Negative);
}

void GoblinBottleEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("attackAnimation", attackAnimation);
}
std::shared_ptr<CreatureStackEffect> GoblinBottleEffect::CreateEffect() {
    return Made(std::make_shared<GoblinBottle>(this, EffectIdOr(className, Id), Casted, false));
}
// The cookie lasts by NextTick and not by a number of turns. Each one still adds to
// cookies.size(), from which the effect takes its speed gain.
std::shared_ptr<CreatureStackEffectCookie> GoblinBottleEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<GoblinBottleEffect>>(this, EffectIdOr(className, Id), CookieLifetime::NextTick,
                                                            0, Indication::Positive);
}

void GolemDefenseEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("indication", indication)("factor", factor)("speedPenalty", speedPenalty)("activateBeforeTurn",
                                                                                activateBeforeTurn)("turns", turns);
}
// This is the one effect here whose activation before the turn is decided by the template's data.
std::shared_ptr<CreatureStackEffect> GolemDefenseEffect::CreateEffect() {
    return Made(std::make_shared<GolemDefense>(this, EffectIdOr(className, Id), Casted, true), activateBeforeTurn);
}
std::shared_ptr<CreatureStackEffectCookie> GolemDefenseEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<GolemDefenseEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown,
                                                            turns, indication);
}

void InspirationEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("turns", turns)("initiativeIncrease", initiativeIncrease);
}
// The class name plays no part in the id here; effect and cookie both use the template's Id.
std::shared_ptr<CreatureStackEffect> InspirationEffect::CreateEffect() {
    return Made(std::make_shared<Inspiration>(this, Id, Casted, false));
}
std::shared_ptr<CreatureStackEffectCookie> InspirationEffect::CreateEffectCookie() {
    // The cookie keeps no builder: every cookie counts with the effect's.
    return std::make_shared<Cumulative<InspirationEffect>>(nullptr, Id, CookieLifetime::CountDown, turns,
                                                           Indication::Positive);
}

void SpeedEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("bonus", bonus);
}
std::shared_ptr<CreatureStackEffect> SpeedEffect::CreateEffect() {
    return Made(std::make_shared<SpeedBonus>(this, Id, Casted, true));
}
std::shared_ptr<CreatureStackEffectCookie> SpeedEffect::CreateEffectCookie() {
    // A bonus of 0 gets None, so a cookie that changes nothing is shown as neither good nor bad.
    const Indication sign = bonus > 0 ? Indication::Positive : (bonus < 0 ? Indication::Negative : Indication::None);
    return std::make_shared<Cumulative<SpeedEffect>>(this, Id, CookieLifetime::NextTick, 0, sign);
}

void StandardDefenseEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("physicalDefenseBuff", physicalDefenseBuff)("magicalDefenseBuff", magicalDefenseBuff)("turns", turns);
}
// The only effect here made as NotCasted. It also activates before the turn.
std::shared_ptr<CreatureStackEffect> StandardDefenseEffect::CreateEffect() {
    return Made(std::make_shared<StandardDefense>(this, Id, CreatureStackEffectType::NotCasted, false), true);
}
// No builder is passed, as StandardDefense reads its buffs from the effect's own template. The
// turns are still taken from this template and counted down.
std::shared_ptr<CreatureStackEffectCookie> StandardDefenseEffect::CreateEffectCookie() {
    return std::make_shared<Plain<StandardDefenseEffect>>(nullptr, Id, CookieLifetime::CountDown, turns,
                                                          Indication::None);
}

void WeaknessEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("factor", factor)("turns", turns);
}
std::shared_ptr<CreatureStackEffect> WeaknessEffect::CreateEffect() {
    const std::string id = EffectIdOr(className, Id);
    return Made(std::make_shared<Weakness>(this, id, Casted, true, id));
}
// The sign is the reverse of an attack bonus: a factor above 0 means more damage taken and is
// Negative, while 0 or less is Positive.
std::shared_ptr<CreatureStackEffectCookie> WeaknessEffect::CreateEffectCookie() {
    return std::make_shared<Plain<WeaknessEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown, turns,
                                                   factor > 0 ? Indication::Negative : Indication::Positive);
}

}  // namespace Kestrava
