// The scene objects that singletons live under ("Singletons", "AutoSingletons") and the names they get.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace VoTech {

class SingletonContainers {
public:
    // "Singletons": made on first need and kept across scene loads; every global helper object and every
    // component singleton made by `current` is its child. Null while the engine shuts down.
    static engine::Object* Global();
    // "AutoSingletons": made on first need in the scene being built or the active scene, and destroyed with
    // it; the next need after that makes a fresh one. Null while the engine shuts down.
    static engine::Object* Auto();
};

// The type's name without namespaces, enclosing classes or template arguments ("VoTech::VoDebug" gives
// "VoDebug"): the default name of a singleton's scene object.
std::string ShortTypeName(const std::type_info& type);
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

// Static state that lasts for one run of the engine: it starts afresh (default-constructed, the old value
// destroyed) the first time it is read in a new run. The game has one run; tests make one per test.
template <class State>
class RunScoped {
public:
    State& get() {
        if (run_ != engine::Engine::runNumber()) {
            // The run is recorded first and the old state destroyed last, so that what its destruction runs
            // already sees the fresh state.
            run_ = engine::Engine::runNumber();
            State previous{};
            std::swap(state_, previous);
        }
        return state_;
    }

private:
    State state_{};
    std::uint64_t run_ = 0;
};

}  // namespace VoTech
