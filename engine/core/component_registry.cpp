/*
 * Maps names to factories and component types back to names. Add fills both tables, Create and Has
 * read the first and NameOf the second. There is no lock, so registration must not overlap with
 * lookups on other threads.
 */
#include "engine/core/component_registry.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Tables {
    // std::less<> lets find and contains take a string_view without building a string.
    std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    std::unordered_map<std::type_index, std::string> names;
};

Tables& tables() {
    // Built on first use, so it exists whenever the first registration comes.
    static Tables t;
    return t;
}

}  // namespace

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    Tables& t = tables();
    // Copies the name before the next line moves it away. Adding a name again replaces its
    // factory; a type added under two names can be created by both, but NameOf gives the later
    // one.
    t.names[type] = name;
    t.factories[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Tables& t = tables();
    auto it = t.factories.find(name);
    if (it == t.factories.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return tables().factories.contains(name); }

std::string_view ComponentRegistry::NameOf(const Component& component) {
    Tables& t = tables();
    auto it = t.names.find(std::type_index(typeid(component)));
    // The view points into the table and holds until the type is registered again.
    return it == t.names.end() ? std::string_view() : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, factory] : tables().factories) out.push_back(name);
    return out;
}

}  // namespace engine
