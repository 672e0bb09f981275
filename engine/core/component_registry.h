// The component types that scene and template files can name. Each library registers its own types in a
// function of its own (a static initialiser in a static library would be dropped by the linker).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    static void Add(std::string name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of a component's type; empty when it is not registered.
    static std::string_view NameOf(const Component& component);
    static std::vector<std::string> names();
};

}  // namespace engine
