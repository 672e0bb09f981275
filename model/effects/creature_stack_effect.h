// Status effects: what changes how one creature stack behaves in battle. An effect lives in the stack's list
// (at most one per non-empty id); each application of it is a cookie the effect holds, and each cookie runs
// out on its own. Builders are components on authored templates (actions, spells, items, creatures) that
// make effects and cookies and decide which stacks they may affect; visuals show a persistent picture on a
// stack while its effect is the one shown (effect_visual.h). The kinds, indications and descriptions of
// effects are in effect_types.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/effects/damage.h"
#include "model/effects/effect_types.h"
#include "model/effects/effect_visual.h"

namespace Kestrava {

class ActionBase;
class AnimationSequence;
class CreatureStack;
class CreatureStackEffect;
class IBattlePlayer;
struct ActionState;

namespace GameData {
class CreatureAttributes;
}

// One application of an effect.
class CreatureStackEffectCookie {
public:
    virtual ~CreatureStackEffectCookie() = default;
    // Equals the id of the effect it belongs to.
    virtual std::string id() const = 0;
    virtual bool IsOver() { return true; }
    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    virtual void OnNewTurn() {}

    CreatureStackEffectIndication indication = CreatureStackEffectIndication::None;
    // The effect that holds it; null before it is added and after it is removed.
    CreatureStackEffect* effect = nullptr;
    // The side that applied it (read by the control effect).
    engine::Ref<IBattlePlayer> player;
    // How many applications it stands for (often the acting stack's count).
    std::int32_t count = 1;
    // The last round in which the turn loop ticked it.
    std::int32_t roundProcessed = 0;
};

// A cookie whose effect grows with the number of cookies: adding or removing one recomputes the target's
// attributes.
class CumulativeCreatureStackEffectCookie : public CreatureStackEffectCookie {
public:
    void OnAdded() override;
    void OnRemoved() override;
};

class CreatureStackEffect {
public:
    virtual ~CreatureStackEffect() = default;

    // Identity: effects of one non-empty id gather their cookies in one effect.
    virtual std::string id() const = 0;
    virtual bool isActive() const = 0;
    virtual CreatureStackEffectType type() const = 0;
    virtual bool hasDescription() const { return false; }
    virtual CreatureStackEffectDescription GetDescription() const { return {}; }
    // Cookies. AddCookie refuses (false, logged) a cookie of another kind than the effect holds.
    virtual bool AddCookie(std::shared_ptr<CreatureStackEffectCookie> /*cookie*/) { return false; }
    virtual void RemoveCookie(const CreatureStackEffectCookie* /*cookie*/) {}
    virtual void FillCookies(std::vector<std::shared_ptr<CreatureStackEffectCookie>>& /*list*/) const {}
    virtual void Clean() {}

    // Attributes, as the stack's effective attributes are computed.
    virtual void Affect(GameData::CreatureAttributes& /*attributes*/) {}
    // An action about to apply: the acting stack's effects, then the target's.
    virtual void BeforeSendAction(ActionBase* /*action*/, CreatureStack* /*target*/, ActionState& /*state*/) {}
    virtual void BeforeReceiveAction(CreatureStack* /*source*/, ActionBase* /*action*/, ActionState& /*state*/) {}
    // Damage: the input before the roll, the rolled value, and what was settled.
    virtual void AffectDealtDamage(const ActionBase* /*action*/, CreatureStack* /*target*/,
                                   DamageInput& /*damage*/) const {}
    virtual void AffectDealtDamageValue(const ActionBase* /*action*/, CreatureStack* /*target*/, bool /*critical*/,
                                        std::int32_t& /*value*/) const {}
    virtual void AffectTakenDamage(CreatureStack* /*source*/, const ActionBase* /*action*/,
                                   DamageInput& /*damage*/) const {}
    virtual void AffectTakenDamageValue(CreatureStack* /*source*/, const ActionBase* /*action*/, bool /*critical*/,
                                        std::int32_t& /*value*/) const {}
    virtual void OnDamageDealt(ActionBase* /*action*/, CreatureStack* /*target*/, std::int32_t /*value*/,
                               bool /*critical*/, AnimationSequence* /*sequence*/) {}
    virtual void OnDamageTaken(CreatureStack* /*source*/, ActionBase* /*action*/, std::int32_t /*value*/,
                               bool /*critical*/, AnimationSequence* /*sequence*/) {}
    virtual void OnActionAnimationStart(ActionBase* /*action*/, AnimationSequence* /*sequence*/) {}
    // Turns: before and after the cookies are ticked.
    virtual engine::Routine OnBeforeNewTurn(AnimationSequence* /*sequence*/) { return {}; }
    virtual engine::Routine OnNewTurn(AnimationSequence* /*sequence*/) { return {}; }
    // The first cookie came, the last one left: the target's attributes are recomputed.
    virtual void Activate();
    virtual void Deactivate();
    virtual CreatureStackEffectIndication GetIndication() const = 0;
    virtual CreatureStackEffectVisual* GetVisualization() const { return nullptr; }

    // The stack whose list holds the effect.
    CreatureStack* target() const { return target_.get(); }
    void SetTarget(CreatureStack* stack);

    // Which tick of the turn loop handles it: at the start of its stack's turn, or at the end.
    bool activateBeforeTurn = false;
    CreatureStackEffectFlags flags = CreatureStackEffectFlags::None;

protected:
    static void LogWrongCookie(const std::type_info& expected, const std::type_info& got, const std::type_info& effect);

private:
    engine::Ref<CreatureStack> target_;
};

// An effect that holds cookies of kind T.
template <class T>
class TypedCreatureStackEffect : public CreatureStackEffect {
public:
    bool isActive() const override { return !cookies.empty(); }

    bool AddCookie(std::shared_ptr<CreatureStackEffectCookie> cookie) override {
        if (!cookie) {
            LogMissingCookie();
            return false;
        }
        auto typed = std::dynamic_pointer_cast<T>(cookie);
        if (!typed) {
            const CreatureStackEffectCookie& given = *cookie;
            LogWrongCookie(typeid(T), typeid(given), typeid(*this));
            return false;
        }
        typed->effect = this;
        cookies.push_back(typed);
        if (cookies.size() == 1) Activate();
        typed->OnAdded();
        return true;
    }
    void RemoveCookie(const CreatureStackEffectCookie* cookie) override {
        for (auto it = cookies.begin(); it != cookies.end(); ++it) {
            if (it->get() != cookie) continue;
            std::shared_ptr<T> held = *it;
            cookies.erase(it);
            held->OnRemoved();
            held->effect = nullptr;
            if (cookies.empty()) Deactivate();
            return;
        }
    }
    void FillCookies(std::vector<std::shared_ptr<CreatureStackEffectCookie>>& list) const override {
        list.insert(list.end(), cookies.begin(), cookies.end());
    }
    void Clean() override {
        if (cookies.empty()) return;
        std::vector<std::shared_ptr<T>> held;
        held.swap(cookies);
        for (auto& cookie : held) {
            cookie->OnRemoved();
            cookie->effect = nullptr;
        }
        Deactivate();
    }
    CreatureStackEffectIndication GetIndication() const override {
        IndicationCombiner combined;
        for (auto it = cookies.rbegin(); it != cookies.rend(); ++it)
            if (!combined.Add((*it)->indication)) break;
        return combined.result();
    }

    std::vector<std::shared_ptr<T>> cookies;

private:
    static void LogMissingCookie();
};

void LogMissingEffectCookie();
template <class T>
void TypedCreatureStackEffect<T>::LogMissingCookie() {
    LogMissingEffectCookie();
}

// What makes an effect and its cookies.
class ICreatureStackEffectBuilder {
public:
    virtual ~ICreatureStackEffectBuilder() = default;
    virtual std::shared_ptr<CreatureStackEffect> CreateEffect() = 0;
    virtual std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() = 0;
    virtual bool CanAffect(CreatureStack* stack) = 0;
};

// A builder authored on a template.
class CreatureStackEffectBuilder : public engine::Component, public ICreatureStackEffectBuilder {
public:
    void Fields(engine::FieldSet& f) override;
    bool CanAffect(CreatureStack* /*stack*/) override { return true; }

    // The effect's id when not empty, and the key of its texts.
    std::string className;
    engine::Ref<CreatureStackEffectVisual> visualization;
};

// An effect made by a builder of kind TBuilder with cookies of kind TCookie: its id is the builder's
// className and its visual the builder's (none once the builder is gone).
template <class TBuilder, class TCookie>
class BuiltCreatureStackEffect : public TypedCreatureStackEffect<TCookie> {
public:
    explicit BuiltCreatureStackEffect(TBuilder* builder) : builder_(builder) {}
    std::string id() const override {
        const TBuilder* b = builder_.get();
        return b ? b->className : std::string();
    }
    CreatureStackEffectVisual* GetVisualization() const override {
        const TBuilder* b = builder_.get();
        return b ? b->visualization.get() : nullptr;
    }
    TBuilder* builder() const { return builder_.get(); }

private:
    engine::Ref<TBuilder> builder_;
};

// A builder that hands on to another one under a condition. Scene field: "effect".
class ConditionalEffectBuilder : public CreatureStackEffectBuilder {
public:
    void Fields(engine::FieldSet& f) override;
    bool CanAffect(CreatureStack* stack) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override;
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override;

    engine::Ref<CreatureStackEffectBuilder> effect;
};

// Only shooters receive the inner builder's effect.
class IsShooterConditionalEffectBuilder final : public ConditionalEffectBuilder {
public:
    bool CanAffect(CreatureStack* stack) override;
};

}  // namespace Kestrava
