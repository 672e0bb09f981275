// IStackBadge: the badge at a stack's feet as the stack drives it: which side it faces, the count and the top
// creature's health, the arrow of the stack's effects, the turn-order text, the help mark, and each part shown
// or hidden. The stack makes the badge from the battle's template and talks to it only through this; the
// badge that draws it (`CreatureStackIndication`) is the model's presentation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/effects/creature_stack_effect.h"

namespace Kestrava {

class IStackBadge {
public:
    virtual ~IStackBadge() = default;

    // The plate goes on the side that faces the middle of the board and takes that side's colour.
    virtual void SetRightSide(bool rightSide) = 0;
    // The count, and the share (0..1) of its hit points the top creature has left.
    virtual void SetCreatureInfo(std::int32_t count, float health) = 0;
    virtual void SetEffect(CreatureStackEffectIndication indication) = 0;
    virtual void SetOrder(const std::string& text) = 0;
    // The help mark and its button on or off. Turned on, the mark takes the scale that keeps it the
    // interface's size on the board, and stands at `height` over the stack's feet when that is given.
    virtual void SetHelp(bool enabled, float scale, std::optional<float> height) = 0;
    // The help button fired this frame.
    virtual bool helpClicked() const = 0;

    virtual void ShowCount(bool show) = 0;
    virtual void ShowBoss(bool show) = 0;
    virtual void ShowHealthBar(bool show) = 0;
    virtual void ShowOrder(bool show) = 0;
    virtual void ShowEffect(bool show) = 0;
    virtual void ShowDamageHint(bool show) = 0;
};

}  // namespace Kestrava
