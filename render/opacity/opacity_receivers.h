// The receivers of one opacity controller, in registration order, held weakly: a receiver that was
// destroyed without unregistering is skipped and dropped, never called.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/instance.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {

class VoOpacityReceivers {
public:
    bool Contains(const IVoOpacityControllable* receiver) const;
    // False when the receiver is null or already in the list.
    bool Add(IVoOpacityControllable* receiver);
    // False when it was not in the list.
    bool Remove(const IVoOpacityControllable* receiver);
    // Gives the value to every live receiver, the last registered first; dead ones leave the list. A receiver
    // that a push takes out of the list (or destroys) before its turn is not called.
    void PushNewestFirst(float value);
    // Gives the value to every live receiver, the first registered first, then empties the list.
    void PushOldestFirstAndClear(float value);

    // Live receivers only.
    std::size_t liveCount() const;
    std::size_t size() const { return entries_.size(); }

private:
    void DropDead();
    std::vector<engine::Ref<IVoOpacityControllable>> entries_;
};

}  // namespace VoTech
