// VoOpacityController: a node of the opacity tree. Its effective opacity is Mul01(parent's, own), pushed to
// every registered receiver (visuals and child nodes), the newest first, so a fade runs depth first.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/opacity/opacity_controllable.h"
#include "render/opacity/opacity_receivers.h"

namespace VoTech {

// An authored receiver that cannot receive opacity (the "invalid cast" of a wrongly typed element).
class VoInvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VoOpacityController : public engine::Component, public IVoOpacityControllable, public IVoOpaque {
public:
    // "controllables" names components: {"ref": "Path/To/Object", "component": "TypeName"}.
    void Fields(engine::FieldSet& f) override;

    // The start operation: the engine runs it before the first frame, and code that builds a subtree at run
    // time may call it earlier; it acts once. It takes the own opacity from startOpacity (unless it was set),
    // registers the authored receivers in order, registers with the parent, pushes, and marks the node
    // started. An authored receiver that cannot receive opacity throws VoInvalidCastError; those before it stay
    // registered.
    void Start() override;
    // Tells every live receiver 1, forgets them, and leaves the parent.
    void OnDestroy() override;

    // Ignores null and a receiver already registered; otherwise appends it and pushes the effective opacity
    // to it at once (1 before the node has started).
    void Register(IVoOpacityControllable* controllable);
    // Removes it and, only if it was registered, pushes 1 to it.
    void Unregister(IVoOpacityControllable* controllable);
    // Register for a receiver that keeps the connection as a member: when the connection ends the receiver is
    // taken out without being told (it may be half destroyed by then). Empty when nothing was registered (null,
    // or registered already: the first registration stays).
    [[nodiscard]] engine::Connection Connect(IVoOpacityControllable* controllable);

    // The own opacity: once started or set, the stored value; before that startOpacity clamped to 0..1.
    float opacity() const override;
    // Clamps to 0..1; an unchanged value pushes nothing; before start only the value is kept.
    void SetOpacity(float value) override;
    // Stores the parent's value as received; recalculates once started.
    void ControllerOpacityChanged(float value) override;

    float effectiveOpacity() const { return effectiveOpacity_; }
    float parentOpacity() const { return parentOpacity_; }
    bool isStarted() const { return started_; }
    std::size_t receiverCount() const { return receivers_.liveCount(); }

    float startOpacity = 1;
    engine::Ref<VoOpacityController> opacityController;
    std::vector<engine::Ref<engine::Component>> controllables;

protected:
    void RecalculateOpacity();
    // For subclasses that animate the own value (they call the base setter with the result).
    float ownOpacity() const { return opacity_; }

private:
    VoOpacityReceivers receivers_;
    bool started_ = false;
    float opacity_ = 1;
    float parentOpacity_ = 1;
    float effectiveOpacity_ = 1;
    bool opacityChanged_ = false;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
