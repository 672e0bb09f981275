// A weak reference to an object known by one of its interfaces. When the object is an engine instance (a
// component, an asset) the reference reads null once that instance is destroyed, so lists of receivers and
// listeners never call into something that is gone; other objects must take themselves out before they end.
#pragma once

#include "engine/core/instance.h"

namespace VoTech {

template <class T>
class VoWeakInterface {
public:
    VoWeakInterface() = default;
    // Only call this with an object that is fully built (not from a constructor or destructor).
    explicit VoWeakInterface(T* target) : target_(target) {
        if (auto* instance = dynamic_cast<const engine::Instance*>(target)) {
            handle_ = instance->handle();
            tracked_ = true;
        }
    }

    T* get() const {
        if (!target_) return nullptr;
        if (tracked_ && !engine::InstanceRegistry::IsAlive(handle_)) return nullptr;
        return target_;
    }
    bool alive() const { return get() != nullptr; }
    // True when this refers to exactly that object and it is still there. A pointer is compared, never
    // followed, so this is safe with an object that is being destroyed.
    bool Is(const T* target) const { return target && target_ == target && alive(); }

private:
    T* target_ = nullptr;
    engine::InstanceHandle handle_;
    bool tracked_ = false;
};

}  // namespace VoTech
