// Applying, removing and ticking effects.
#include "model/effects/effect_rules.h"

#include <memory>
#include <vector>

#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/creatures/creature.h"
#include "model/effects/creature_features.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/scratch_list.h"

namespace Kestrava {

// Puts effects on a stack, takes them off and ticks them; the battle's default AddEffect and
// RemoveEffect just forward here. Apply and AddCreatureFeatures fill the stack's effect list,
// TickEffects ages the cookies in it and drops effects that are no longer active, and Remove takes
// one out directly. The functions keep no state of their own: it lives in the stack's list, in the
// effects and in their cookies. Changes to the list are followed by marking the attributes dirty,
// so that they are worked out again.
CreatureStackEffect* IBattleRules::AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player,
                                             CreatureStack* target, std::int32_t count) {
    return EffectRules::Apply(builder, player, target, count);
}

void IBattleRules::RemoveEffect(CreatureStackEffect* effect) { EffectRules::Remove(effect); }

void IBattleRules::OnSideChangeRequested(CreatureStack* stack) {
    if (stack) stack->ApplySideChange();
}

namespace EffectRules {

CreatureStackEffect* Apply(ICreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                           std::int32_t count) {
    if (!builder || !target || target->isDead || !builder->CanAffect(target)) return nullptr;
    std::shared_ptr<CreatureStackEffectCookie> cookie = builder->CreateEffectCookie();
    if (cookie) {
        cookie->player = player;
        cookie->count = count;
        const std::string id = cookie->id();
        // An empty id never merges, so such a cookie gets an effect of its own. The search runs
        // from the back because new effects are appended, which makes the first match the newest.
        if (!id.empty())
            for (auto it = target->effects.rbegin(); it != target->effects.rend(); ++it) {
                if ((*it)->id() != id) continue;
                std::shared_ptr<CreatureStackEffect> effect = *it;
                // A refused cookie ends the application here; no second effect with the same id is
                // made.
                if (!effect->AddCookie(cookie)) return nullptr;
                target->RefreshEffectIndication();
                return effect.get();
            }
    }
    std::shared_ptr<CreatureStackEffect> effect = builder->CreateEffect();
    if (!effect) return nullptr;
    // The effect joins the list before it takes its cookie, so a refusal has to take it out again.
    // An effect whose builder makes no cookie stays.
    target->AddEffectToList(effect);
    if (cookie && !effect->AddCookie(cookie)) {
        target->RemoveEffectFromList(effect.get());
        return nullptr;
    }
    target->SetAttributesDirty();
    target->RefreshEffectIndication();
    return effect.get();
}

void Remove(CreatureStackEffect* effect) {
    if (!effect) return;
    CreatureStack* stack = effect->target();
    // Shares ownership until the function returns, since dropping the list's entry could otherwise
    // destroy the effect while it is still in use.
    std::shared_ptr<CreatureStackEffect> keep = stack ? stack->FindEffect(effect) : nullptr;
    effect->Clean();
    if (!stack) return;
    stack->RemoveEffectFromList(effect);
    stack->SetAttributesDirty();
    stack->RefreshEffectIndication();
}

void AddCreatureFeatures(CreatureStack* stack) {
    Creature* creature = stack ? stack->creature() : nullptr;
    if (!creature) return;
    for (CreatureFeature* feature : creature->object()->GetComponentsInChildren<CreatureFeature>(true))
        if (feature->CanAffect(stack))
            if (std::shared_ptr<CreatureStackEffect> effect = feature->CreateEffect())
                stack->AddEffectToList(std::move(effect));
    stack->SetAttributesDirty();
}

namespace {

// Runs a hook's routine to its end, then waits until the sequence has finished.
engine::Routine RunAndWait(engine::Routine hook, engine::Ref<AnimationSequence> sequence) {
    if (hook) co_yield std::move(hook);
    if (AnimationSequence* s = sequence.get()) co_yield s->Run();
}

}  // namespace

engine::Routine TickEffects(CreatureStack* stack, bool beforeTurn, std::int32_t round) {
    // The stack may be destroyed while the routine is suspended, so after each wait this reference
    // is tested instead of the raw pointer.
    const engine::Ref<CreatureStack> holder = stack;
    if (!stack) co_return;
    // The effects as the pass began (a tick may add or remove some) and each effect's cookies, in lists
    // lent for the pass.
    ScratchList<std::shared_ptr<CreatureStackEffect>> pass;
    pass->assign(stack->effects.begin(), stack->effects.end());
    ScratchList<std::shared_ptr<CreatureStackEffectCookie>> cookies;
    bool ticked = false;
    for (const auto& effect : *pass) {
        if (effect->activateBeforeTurn != beforeTurn) continue;
        // An earlier effect's tick may have removed this one; the copied list keeps the object
        // alive but does not mean it is still on the stack.
        if (!holder || !holder->FindEffect(effect.get())) continue;
        ticked = true;
        {
            const AnimationSequence::Held before;
            co_yield RunAndWait(effect->OnBeforeNewTurn(before.sequence), before.sequence);
        }
        if (!holder) co_return;
        cookies->clear();
        effect->FillCookies(*cookies);
        for (const auto& cookie : *cookies) {
            // Skips cookies detached from their effect since the list was filled and those already
            // ticked in this round, so a second pass in round 3 ages nothing twice. A cookie
            // counting down from 2 goes to 1 in its first round and to 0 in the next, where it is
            // removed.
            if (!cookie->effect || cookie->roundProcessed == round) continue;
            cookie->roundProcessed = round;
            cookie->OnNewTurn();
            if (cookie->IsOver()) effect->RemoveCookie(cookie.get());
        }
        if (!effect->isActive()) {
            holder->RemoveEffectFromList(effect.get());
            holder->SetAttributesDirty();
            continue;
        }
        {
            const AnimationSequence::Held after;
            co_yield RunAndWait(effect->OnNewTurn(after.sequence), after.sequence);
        }
        if (!holder) co_return;
    }
    if (ticked && holder) holder->RefreshEffectIndication();
}

}  // namespace EffectRules
}  // namespace Kestrava
