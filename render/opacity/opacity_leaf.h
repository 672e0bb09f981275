// The state every opacity leaf keeps (the leaf contract of the opacity tree), for visuals to hold as a
// member: the authored start value and controller, the own and parent opacity, the effective opacity
// Mul01(parent, own), and the started flag. The visual decides how it applies the effective value.
//
//   void MyVisual::Start() { if (leaf_.Start(this)) Apply(leaf_.effectiveOpacity()); }
//   void MyVisual::ControllerOpacityChanged(float v) { if (leaf_.ParentChanged(v)) Apply(leaf_.effectiveOpacity()); }
//   void MyVisual::OnDestroy() { leaf_.Destroy(this); }
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"

namespace VoTech {

class VoOpacityLeaf {
public:
    // "startOpacity" and "opacityController", the names every visual's scene data uses.
    void Fields(engine::FieldSet& f);

    // The own opacity once set, else the start value.
    float opacity() const { return opacitySet_ ? own_ : startOpacity; }
    float parentOpacity() const { return parent_; }
    float effectiveOpacity() const { return effective_; }
    bool started() const { return started_; }
    bool opacitySet() const { return opacitySet_; }

    // Stores the own value as given (each visual clamps and compares as its own rules say); true when the
    // leaf has started and the visual should apply the recomputed effective opacity.
    bool SetOwn(float value);
    // Stores the parent's value; true when the leaf has started and the visual should apply.
    bool ParentChanged(float value);
    // Once: registers `self` with a live controller (its push is stored), marks the leaf started and
    // computes the effective opacity. True the first time, when the visual should apply.
    bool Start(IVoOpacityControllable* self);
    // Leaves the controller, if it is still alive.
    void Destroy(IVoOpacityControllable* self);
    // Effective = Mul01(parent, own), kept and returned.
    float Recompute();

    float startOpacity = 1;
    engine::Ref<VoOpacityController> opacityController;

private:
    float own_ = 1;
    float parent_ = 1;
    float effective_ = 1;
    bool started_ = false;
    bool opacitySet_ = false;
};

}  // namespace VoTech
