// What the concrete status effects share: a builder with the icon of its description, cookies that run out
// after a number of ticks (counting down or up) or at the next tick, and effects that take their id from
// the builder that made them (its className, else the kind's own name) and keep it when the builder goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/effects/creature_stack_effect.h"

namespace Kestrava {

// The builder's className when it is not empty, else the kind's name.
std::string EffectIdOr(const std::string& className, const char* fallback);
// The same, with a className of white space only counting as empty.
std::string EffectIdUnlessBlank(const std::string& className, const char* fallback);
bool IsBlank(const std::string& text);

// A builder whose effect the creature card describes with an icon.
class DescribedEffectBuilder : public CreatureStackEffectBuilder {
public:
    void Fields(engine::FieldSet& f) override;
    // With an icon bundle and an icon sprite; the texts are "Effects.<name>.Title" and ".Description".
    bool HasDescription() const { return !iconBundle.empty() && !iconSprite.empty(); }
    CreatureStackEffectDescription Describe(const std::string& name) const;

    std::string iconBundle;
    std::string iconSprite;
    float iconScale = 0.5f;
};

enum class CookieLifetime { NextTick, CountDown, CountUp };

// A cookie of one effect kind: its builder (`data`), its id, and how long it lasts: until the next tick,
// `turns` ticks counted down (over at 0 or less) or counted up (over once the count reaches the builder's
// `turns`). TBase is the plain cookie or the cumulative one (which recomputes the attributes when it comes
// and goes).
template <class TBuilder, class TBase = CreatureStackEffectCookie>
class KindCookie : public TBase {
public:
    KindCookie(TBuilder* builder, std::string id, CookieLifetime lifetime, std::int32_t turns,
               CreatureStackEffectIndication indication)
        : data(builder), id_(std::move(id)), lifetime_(lifetime), limit_(turns) {
        this->indication = indication;
        if (lifetime == CookieLifetime::CountDown) turnsLeft = turns;
    }
    std::string id() const override { return id_; }
    bool IsOver() override {
        switch (lifetime_) {
            case CookieLifetime::CountDown: return turnsLeft <= 0;
            case CookieLifetime::CountUp: return turns >= limit_;
            default: return true;
        }
    }
    void OnNewTurn() override {
        if (lifetime_ == CookieLifetime::CountDown) --turnsLeft;
        if (lifetime_ == CookieLifetime::CountUp) ++turns;
    }
    TBuilder* builder() const { return data.get(); }

    engine::Ref<TBuilder> data;
    std::int32_t turnsLeft = 0;
    std::int32_t turns = 0;

protected:
    // Counts up to a limit other than the builder's turns (the stun).
    void SetLimit(std::int32_t limit) { limit_ = limit; }

private:
    std::string id_;
    CookieLifetime lifetime_;
    std::int32_t limit_;
};

// An effect of one kind made by a TBuilder with TCookie cookies. Its id is fixed when it is made; `quiet`
// effects leave the attributes alone when their first cookie comes and their last goes (their cookies see to
// it where they must).
template <class TBuilder, class TCookie>
class KindEffect : public BuiltCreatureStackEffect<TBuilder, TCookie> {
public:
    KindEffect(TBuilder* builder, std::string id, CreatureStackEffectType type, bool quiet)
        : BuiltCreatureStackEffect<TBuilder, TCookie>(builder), id_(std::move(id)), type_(type), quiet_(quiet) {}
    std::string id() const override { return id_; }
    CreatureStackEffectType type() const override { return type_; }
    void Activate() override {
        if (!quiet_) CreatureStackEffect::Activate();
    }
    void Deactivate() override {
        if (!quiet_) CreatureStackEffect::Deactivate();
    }

protected:
    // Every cookie's own builder, in order (skipping those that are gone).
    template <class F>
    void ForEachCookieBuilder(F&& f) const {
        for (const auto& cookie : this->cookies)
            if (TBuilder* b = cookie->builder()) f(*b);
    }

private:
    std::string id_;
    CreatureStackEffectType type_;
    bool quiet_;
};

// The highest of a float over the cookies' builders, and a draw against it: p > 0 and (p ≥ 1 or a uniform
// value in [0, 1) below p).
bool DrawAgainst(float probability);

}  // namespace Kestrava

namespace Kestrava {

// A KindEffect that the creature card describes: its builder's icon with the texts of `name`.
template <class TBuilder, class TCookie>
class DescribedKindEffect : public KindEffect<TBuilder, TCookie> {
public:
    DescribedKindEffect(TBuilder* builder, std::string id, CreatureStackEffectType type, bool quiet, std::string name)
        : KindEffect<TBuilder, TCookie>(builder, std::move(id), type, quiet), name_(std::move(name)) {}
    bool hasDescription() const override {
        const TBuilder* b = this->builder();
        return b && b->HasDescription();
    }
    CreatureStackEffectDescription GetDescription() const override {
        const TBuilder* b = this->builder();
        return b ? b->Describe(name_) : CreatureStackEffectDescription{};
    }

private:
    std::string name_;
};

}  // namespace Kestrava
