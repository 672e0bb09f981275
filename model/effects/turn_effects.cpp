// The turn, control and outcome effects.
#include "model/effects/turn_effects.h"

#include <algorithm>

#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {
namespace {

using Attributes = GameData::CreatureAttributes;
using Indication = CreatureStackEffectIndication;
// Passed by every kind here except SkipTurn, which is made NotCasted.
constexpr auto Casted = CreatureStackEffectType::Casted;

// The cookie type for kinds that need nothing beyond the builder, id, lifetime, turns and
// indication. StunCookie derives from it, so a stun's longer cookie still fits the effect's cookie
// list.
template <class B>
using Plain = KindCookie<B>;
// Control and evasion use this cookie. The effect class and the builder's CreateEffectCookie must
// name the same cookie type, so change both together.
template <class B>
using Cumulative = KindCookie<B, CumulativeCreatureStackEffectCookie>;

// ---- burn
class Burn final : public DescribedKindEffect<BurnEffect, Plain<BurnEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // Adds up the counts of all cookies and deals the damage in one call: cookies with counts 3
    // and 4 give a single hit with n = 7, not two hits. Nothing here waits, so the routine handed
    // back is empty.
    engine::Routine OnBeforeNewTurn(AnimationSequence* sequence) override {
        const BurnEffect* own = builder();
        CreatureStack* stack = target();
        std::int32_t n = 0;
        for (const auto& cookie : cookies) n += cookie->count;
        // The builder and the target can both be gone by the time the turn starts, and a sum below
        // 1 means nobody is left to count. All of this is settled before an animation is queued,
        // so no flames play without damage.
        if (!own || !stack || n < 1) return {};
        // Without a sequence the animation is left out, but the damage below is still dealt. The
        // animation is queued first so that it comes ahead of whatever the damage adds to the same
        // sequence.
        if (sequence)
            if (AnimationBase* animation = AnimationBase::GetAnimation(own->damageAnimation.get()))
                sequence->Play(animation, stack, stack->tile());
        // No attacker: only the burning stack's own damage hooks run.
        stack->TakeActionDamage(nullptr, n, nullptr, own->damage, 1, sequence);
        return {};
    }
};

// ---- control: the newest cookie with a player decides the side. The change is requested from the stack,
// which makes it at a safe point, never while the attributes are being computed.
class Control final : public DescribedKindEffect<ControlEffect, Cumulative<ControlEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // A control effect whose builder has a blank className stays undescribed, whatever the base
    // class would answer.
    bool hasDescription() const override {
        const ControlEffect* b = builder();
        return b && !IsBlank(b->className) && DescribedKindEffect::hasDescription();
    }
    // The cookie is moved into the base call and must not be read afterwards, which is why
    // RequestSide looks at the stored list instead. A cookie the base turns down leaves the side
    // as it was.
    bool AddCookie(std::shared_ptr<CreatureStackEffectCookie> cookie) override {
        if (!DescribedKindEffect::AddCookie(std::move(cookie))) return false;
        RequestSide();
        return true;
    }
    // The cookie has to be gone before the side is worked out again. With cookies from player A
    // and then B, removing B's asks for A. An effect that the removal has ended asks for nothing
    // here; giving up the side is left to Deactivate.
    void RemoveCookie(const CreatureStackEffectCookie* cookie) override {
        DescribedKindEffect::RemoveCookie(cookie);
        if (isActive()) RequestSide();
    }
    // Requests a null player, which withdraws the control. The stack may already be gone, hence
    // the test.
    void Deactivate() override {
        CreatureStackEffect::Deactivate();
        if (CreatureStack* stack = target()) stack->RequestEffectivePlayer(nullptr);
    }

private:
    // Walks the list from its end, where the newest cookies are, and stops at the first one whose
    // player still exists. If no cookie has a player, no request is made at all, not even a null
    // one.
    void RequestSide() {
        CreatureStack* stack = target();
        if (!stack) return;
        for (auto it = cookies.rbegin(); it != cookies.rend(); ++it)
            if (IBattlePlayer* player = (*it)->player.get()) {
                stack->RequestEffectivePlayer(player);
                return;
            }
    }
};

// ---- evasion
class Evasion final : public DescribedKindEffect<EvasionEffect, Cumulative<EvasionEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // May turn an action that would apply into an evaded one. Actions without a source, and those
    // from a stack of the same player, always go through. Players are compared as they are now, so
    // a stack under control counts for the side it currently fights on.
    void BeforeReceiveAction(CreatureStack* source, ActionBase*, ActionState& state) override {
        const CreatureStack* stack = target();
        // Only Apply may be replaced, so a miss decided earlier keeps its result and no chance is
        // drawn for it.
        if (state.result != ActionResult::Apply || !source || !stack || source->player() == stack->player()) return;
        float p = 0;
        // Chances do not add up: cookies with 0.2 and 0.5 give 0.5, not 0.7.
        ForEachCookieBuilder([&](const EvasionEffect& b) { p = std::max(p, b.evasionProbability); });
        if (DrawAgainst(p)) state.result = ActionResult::Evasion;
    }
};

// ---- the kinds that raise a counter
template <class TBuilder>
class Counter final : public DescribedKindEffect<TBuilder, Plain<TBuilder>> {
public:
    // Note the order of the two strings: the id comes first, the shown name after the type.
    Counter(TBuilder* builder, std::string id, CreatureStackEffectType type, std::string name, std::string_view counter)
        : DescribedKindEffect<TBuilder, Plain<TBuilder>>(builder, std::move(id), type, false, std::move(name)),
          counter_(counter) {}
    // Raises the counter once for the effect, however many cookies it holds. Nothing here lowers
    // it again, so the attributes must be computed afresh once the effect has ended.
    void Affect(Attributes& a) override { a.Raise(counter_); }

private:
    // A view, not a copy: the characters must outlive the effect. The callers pass constants of
    // CreatureAttributes.
    std::string_view counter_;
};

// ---- the two veils: the highest miss chance among the cookies
template <class TBuilder>
float HighestMissChance(const std::vector<std::shared_ptr<Plain<TBuilder>>>& cookies) {
    // Starting from 0 means that no cookies, or only cookies whose builder is gone, give a chance
    // of 0. Cookies with 0.3 and 0.6 give 0.6.
    float p = 0;
    for (const auto& cookie : cookies)
        if (const TBuilder* b = cookie->builder()) p = std::max(p, b->missChance);
    return p;
}

class RangedVeil final : public DescribedKindEffect<RangedVeilEffect, Plain<RangedVeilEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // Makes the bearer's ranged attacks miss by chance. Shots fired in melee proximity are exempt,
    // and an action that already misses is not drawn for again.
    void BeforeSendAction(ActionBase* action, CreatureStack*, ActionState& state) override {
        if (!action || !action->isRangedAttack() || action->firedInMeleeProximity() ||
            state.result == ActionResult::Miss)
            return;
        if (DrawAgainst(HighestMissChance(cookies))) state.result = ActionResult::Miss;
    }
};

class Veil final : public DescribedKindEffect<VeilEffect, Plain<VeilEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    // Makes the bearer's default action miss by chance, ranged or not. Other actions, and anything
    // the stack aims at itself, are left alone.
    void BeforeSendAction(ActionBase* action, CreatureStack* aimedAt, ActionState& state) override {
        CreatureStack* stack = target();
        if (state.result == ActionResult::Miss || !stack || aimedAt == stack) return;
        const Creature* creature = stack->creature();
        // Compares the action objects themselves, so another action with equal settings does not
        // count as the default one.
        if (!action || !creature || creature->GetDefaultAction() != action) return;
        if (DrawAgainst(HighestMissChance(cookies))) state.result = ActionResult::Miss;
    }
};

// The stun's cookie lasts its turns and the tick that lets the stack act again.
class StunCookie final : public Plain<StunEffect> {
public:
    // The base constructor receives the plain number of turns, and only then is the limit raised
    // by one. With turns = 1 the limit is 2: the first tick opens the turn that is skipped, the
    // second ends the cookie as the next turn starts.
    StunCookie(StunEffect* builder, std::int32_t turns)
        : Plain<StunEffect>(builder, StunEffect::Id, CookieLifetime::CountUp, turns, Indication::Negative) {
        SetLimit(turns + 1);
    }
};

// Raises the same counter as Stun but derives from KindEffect, so it takes no display name.
class SkipTurn final : public KindEffect<SkipTurnEffect, Plain<SkipTurnEffect>> {
public:
    using KindEffect::KindEffect;
    void Affect(Attributes& a) override { a.Raise(Attributes::SkipTurn); }
};

// Differs from SkipTurn in being described, in being activated before the turn and in using
// StunCookie for its length.
class Stun final : public DescribedKindEffect<StunEffect, Plain<StunEffect>> {
public:
    using DescribedKindEffect::DescribedKindEffect;
    void Affect(Attributes& a) override { a.Raise(Attributes::SkipTurn); }
};

// Sets the flag after construction, since the constructors do not take it, and hands the effect
// back as its base type. Freeze, silence and skip turn do not pass through here and keep the
// default of the field.
template <class E>
std::shared_ptr<CreatureStackEffect> Made(std::shared_ptr<E> effect, bool beforeTurn = false) {
    effect->activateBeforeTurn = beforeTurn;
    return effect;
}

}  // namespace

void BurnEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns)("damage", damage)("damageAnimation", damageAnimation);
}
// The className serves as both id and name, with no fallback constant. The last argument makes the
// burn active before the turn, when OnBeforeNewTurn deals its damage.
std::shared_ptr<CreatureStackEffect> BurnEffect::CreateEffect() {
    return Made(std::make_shared<Burn>(this, className, Casted, true, className), true);
}
std::shared_ptr<CreatureStackEffectCookie> BurnEffect::CreateEffectCookie() {
    return std::make_shared<Plain<BurnEffect>>(this, className, CookieLifetime::CountUp, turns, Indication::Negative);
}

std::shared_ptr<CreatureStackEffect> ControlEffect::CreateEffect() {
    return Made(std::make_shared<Control>(this, className, Casted, false, className));
}
// Control has no turns field: its cookie has the NextTick lifetime and a turn count of 0.
std::shared_ptr<CreatureStackEffectCookie> ControlEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<ControlEffect>>(this, className, CookieLifetime::NextTick, 0,
                                                       Indication::Negative);
}

void EvasionEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("evasionProbability", evasionProbability)("turns", turns);
}
// Id and name are the same string, with the constant Id as the fallback for className.
std::shared_ptr<CreatureStackEffect> EvasionEffect::CreateEffect() {
    const std::string id = EffectIdOr(className, Id);
    return Made(std::make_shared<Evasion>(this, id, Casted, true, id));
}
// The id must be formed just as in CreateEffect, or cookie and effect would disagree. This is the
// one cookie here that counts down and is marked as positive.
std::shared_ptr<CreatureStackEffectCookie> EvasionEffect::CreateEffectCookie() {
    return std::make_shared<Cumulative<EvasionEffect>>(this, EffectIdOr(className, Id), CookieLifetime::CountDown,
                                                       turns, Indication::Positive);
}

void FreezeEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns);
}
// The id is fixed and className changes only the name, so freezes with different class names still
// share one id. The immobility is given twice, as a counter on the attributes and as a flag on the
// effect.
std::shared_ptr<CreatureStackEffect> FreezeEffect::CreateEffect() {
    auto effect = std::make_shared<Counter<FreezeEffect>>(this, Id, Casted, EffectIdOr(className, Id),
                                                          GameData::CreatureAttributes::CantMove);
    effect->flags = CreatureStackEffectFlags::CantMove;
    return effect;
}
std::shared_ptr<CreatureStackEffectCookie> FreezeEffect::CreateEffectCookie() {
    return std::make_shared<Plain<FreezeEffect>>(this, Id, CookieLifetime::CountUp, turns, Indication::Negative);
}

void RangedVeilEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns)("missChance", missChance);
}
// The id and the name come from two different helpers. The cookie below uses the id's helper, and
// the two must stay alike.
std::shared_ptr<CreatureStackEffect> RangedVeilEffect::CreateEffect() {
    return Made(std::make_shared<RangedVeil>(this, EffectIdUnlessBlank(className, Id), Casted, false,
                                             EffectIdOr(className, Id)));
}
std::shared_ptr<CreatureStackEffectCookie> RangedVeilEffect::CreateEffectCookie() {
    return std::make_shared<Plain<RangedVeilEffect>>(this, EffectIdUnlessBlank(className, Id), CookieLifetime::CountUp,
                                                     turns, Indication::Negative);
}

void SilenceEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns);
}
// Built like a freeze, but it works through the counter alone and sets no flags.
std::shared_ptr<CreatureStackEffect> SilenceEffect::CreateEffect() {
    return std::make_shared<Counter<SilenceEffect>>(this, Id, Casted, EffectIdOr(className, Id),
                                                    GameData::CreatureAttributes::Silence);
}
std::shared_ptr<CreatureStackEffectCookie> SilenceEffect::CreateEffectCookie() {
    return std::make_shared<Plain<SilenceEffect>>(this, Id, CookieLifetime::CountUp, turns, Indication::Negative);
}

// Goes to CreatureStackEffectBuilder directly, because this builder is not a described one.
void SkipTurnEffect::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("turns", turns);
}
std::shared_ptr<CreatureStackEffect> SkipTurnEffect::CreateEffect() {
    return std::make_shared<SkipTurn>(this, "", CreatureStackEffectType::NotCasted, false);
}
std::shared_ptr<CreatureStackEffectCookie> SkipTurnEffect::CreateEffectCookie() {
    return std::make_shared<Plain<SkipTurnEffect>>(this, "", CookieLifetime::CountUp, turns, Indication::None);
}

void StunEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns);
}
// Must be active before the turn, since the turn loop asks for the skip counter right after the
// tick.
std::shared_ptr<CreatureStackEffect> StunEffect::CreateEffect() {
    return Made(std::make_shared<Stun>(this, Id, Casted, false, EffectIdOr(className, Id)), true);
}
std::shared_ptr<CreatureStackEffectCookie> StunEffect::CreateEffectCookie() {
    return std::make_shared<StunCookie>(this, turns);
}

void VeilEffect::Fields(engine::FieldSet& f) {
    DescribedEffectBuilder::Fields(f);
    f("turns", turns)("missChance", missChance);
}
// Uses the same pair of helpers as RangedVeilEffect: one for the id, shared with the cookie, and
// one for the name.
std::shared_ptr<CreatureStackEffect> VeilEffect::CreateEffect() {
    return Made(
        std::make_shared<Veil>(this, EffectIdUnlessBlank(className, Id), Casted, false, EffectIdOr(className, Id)));
}
std::shared_ptr<CreatureStackEffectCookie> VeilEffect::CreateEffectCookie() {
    return std::make_shared<Plain<VeilEffect>>(this, EffectIdUnlessBlank(className, Id), CookieLifetime::CountUp, turns,
                                               Indication::Negative);
}

}  // namespace Kestrava
