// The target fields shared by the mass buffs (creature actions) and the hero spells that pick their own
// targets: both families act on every stack of a side (optionally of given kinds), or on a few of them drawn
// at random, and choose them with `MassTargetChoice`. `Base` is the family's own base class: it has
// `targetType`, `player()` and a `GetTargets` to fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "model/actions/multi_target_step.h"

namespace Kestrava {

template <class Base>
class SideTargetsOf : public Base {
public:
    void Fields(engine::FieldSet& f) override {
        Base::Fields(f);
        f("targetSide", targetSide)("targetTypes", targetTypes);
    }
    bool IsAvailable() override {
        return targetSide != ActionTargetSide::None && Base::IsAvailable() && choice().AnyQualifies(this->player());
    }
    void GetTargets(std::vector<FieldTile*>& targets) override { choice().Collect(this->player(), targets, limit()); }
    MassTargetChoice choice() const { return {this->targetType, targetSide, &targetTypes}; }

    ActionTargetSide targetSide = ActionTargetSide::None;
    std::vector<std::string> targetTypes;

protected:
    // How many of the qualifying stacks one use takes at most; none: all of them.
    virtual const std::int32_t* limit() const { return nullptr; }
};

template <class Base>
class RandomSideTargetsOf : public SideTargetsOf<Base> {
public:
    void Fields(engine::FieldSet& f) override {
        SideTargetsOf<Base>::Fields(f);
        f("maxTargets", maxTargets);
    }

    std::int32_t maxTargets = 1;

protected:
    const std::int32_t* limit() const override { return &maxTargets; }
};

}  // namespace Kestrava
