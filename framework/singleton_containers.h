// The scene objects that singletons live under ("Singletons", "AutoSingletons") and the names they get.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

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

// Static state that lasts one run of the engine (engine/core/run_context.h).
using engine::RunScoped;

}  // namespace VoTech
