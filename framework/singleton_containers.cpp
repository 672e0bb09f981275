// The singleton containers and short type names.
#include "framework/singleton_containers.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VoTech {
namespace {

// A container that is being destroyed counts as gone: what is put under it now would go with it.
engine::Object* Live(const engine::Ref<engine::Object>& ref) {
    engine::Object* o = ref.get();
    return o && !o->destroying() ? o : nullptr;
}

}  // namespace

engine::Object* SingletonContainers::Global() {
    static engine::Ref<engine::Object> container;
    if (engine::Object* o = Live(container)) return o;
    if (engine::Engine::shuttingDown()) return nullptr;
    engine::Object* made = engine::Object::Create("Singletons");
    engine::Engine::current().KeepAcrossSceneLoads(made);
    container = made;
    return made;
}

engine::Object* SingletonContainers::Auto() {
    static engine::Ref<engine::Object> container;
    if (engine::Object* o = Live(container)) return o;
    if (engine::Engine::shuttingDown()) return nullptr;
    engine::Object* made = engine::Object::Create("AutoSingletons");
    container = made;
    return made;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // The last name at template depth 0, without its template arguments.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    std::string name = full.substr(start);
    if (std::size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    return name;
}

}  // namespace VoTech
