// The persistent picture of a status effect on a stack while its effect is the one shown: the interface the
// effect's builder names, and the factory the builders use, which puts a copy of a template on the creature.
// The kinds of visual objects are in effect_visual_objects.h.
#pragma once

#include <any>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {

class CreatureStack;

// The persistent picture of an effect on a stack.
class CreatureStackEffectVisual : public engine::Component {
public:
    // Returns what the stop is handed back.
    virtual std::any StartVisualization(CreatureStack* stack) = 0;
    virtual void StopVisualization(const std::any& cookie, CreatureStack* stack) = 0;
};

// The visual object an effect visual factory places on a creature (its kinds fade in and out).
class EffectVisualObject : public engine::Component {
public:
    virtual void StartVisualization(CreatureStack* stack) = 0;
    // Fades out and removes itself.
    virtual void StopVisualization(CreatureStack* stack) = 0;
};

// The visual effect builders use: a copy of its prototype on the creature (above its head with onTop),
// following it.
class EffectVisualFactory final : public CreatureStackEffectVisual {
public:
    void Fields(engine::FieldSet& f) override;
    // The copy made, as an engine::Ref<EffectVisualObject>; empty without a prototype or a creature.
    std::any StartVisualization(CreatureStack* stack) override;
    void StopVisualization(const std::any& cookie, CreatureStack* stack) override;

    engine::Template prototype;
    bool onTop = false;
};

}  // namespace Kestrava
