// ObjectPool: the one way small objects are recycled. Spares are kept last in, first out, up to a limit per
// type (pooled objects keep five; touch handles, touch data and input layers keep every one); a spare given back
// to a full pool is deleted at once. An engine instance gets a new handle each time it is taken and loses it when
// given back, so an engine::Ref kept from an earlier use reads null, even after the object is reused.
// An unbounded pool never deletes anything: a pointer kept past a give-back still points at a live object,
// and only a Ref tells whether it is still the same use.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/instance.h"

namespace VoTech {

inline constexpr std::size_t kUnboundedPool = std::numeric_limits<std::size_t>::max();

// T has a constructor without arguments that the pool can reach.
template <class T, std::size_t SpareLimit>
class ObjectPool {
public:
    // The spare given back last, else a new object; the caller owns it until it gives it back.
    static T* Take() {
        Store& s = store();
        T* object;
        if (!s.spare.empty()) {
            object = s.spare.back().release();
            s.spare.pop_back();
        } else {
            object = new T();
            if constexpr (SpareLimit == kUnboundedPool) s.made.push_back(object);
        }
        ++s.lent;
        if constexpr (std::is_base_of_v<engine::Instance, T>) engine::InstancePoolAccess::Renew(*object);
        return object;
    }
    // Kept as a spare, or deleted when the pool already holds its limit: nothing may use it after this.
    static void Give(T* object) {
        if (!object) return;
        Store& s = store();
        if (s.lent > 0) --s.lent;
        if constexpr (std::is_base_of_v<engine::Instance, T>) engine::InstancePoolAccess::Retire(*object);
        if (s.spare.size() >= SpareLimit) {
            delete object;
            return;
        }
        s.spare.emplace_back(object);
    }

    static std::size_t spareCount() { return store().spare.size(); }
    // Taken and not given back yet.
    static std::size_t lentCount() { return store().lent; }

private:
    struct Store {
        std::vector<std::unique_ptr<T>> spare;
        std::size_t lent = 0;
        // An unbounded pool keeps a pointer to everything it made, so an object still lent when the run ends
        // (a touch nobody gave back) stays the pool's, never lost.
        std::vector<T*> made;
    };
    // Made on first use (with room for a bounded pool's spares) and never destroyed: objects that end during
    // static destruction may still be given back.
    static Store& store() {
        static Store* s = [] {
            auto* made = new Store();
            if constexpr (SpareLimit != kUnboundedPool) made->spare.reserve(SpareLimit);
            return made;
        }();
        return *s;
    }
};

}  // namespace VoTech
