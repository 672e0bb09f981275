/*
 * Connects a component to its object and to the running engine. Switching it on or off and
 * starting or stopping routines are passed to the engine, while messages and named routines are
 * looked up in the component's own lists. Many methods read the owning object without a check, so
 * the component must be attached to one before they are called.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

Component::~Component() {
    // The engine may already be gone when a component ends, and then there is nothing to stop or
    // unregister.
    if (Engine* engine = Engine::instance()) {
        engine->routines().StopAll(this);
        engine->Unregister(this);
    }
}

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

std::string_view Component::typeName() const { return ComponentRegistry::NameOf(*this); }

std::uint32_t Component::TypeSlotOf(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    std::lock_guard lock(guard);
    // Numbers are given in order of first request: 0, 1, 2 and so on, which keeps them small
    // enough to index the table in ComponentAs. For a known type try_emplace ignores the new
    // number and returns the stored one. The lock covers lookups from several threads.
    return slots.try_emplace(type, static_cast<std::uint32_t>(slots.size())).first->second;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, but OnEnable and OnDisable are not due for a component that is
    // not awake, is being destroyed or sits on an inactive object.
    if (!awake_ || destroying_ || !object_->activeInHierarchy()) return;
    if (enabled) Engine::current().EnableComponent(this);
    else Engine::current().DisableComponent(this);
}

WaitHandle Component::StartRoutine(Routine routine, std::string name) {
    Engine& engine = Engine::current();
    // An inactive owner gets an empty handle and a warning, and the routine is dropped, not kept
    // for later.
    if (!object_->activeInHierarchy() || destroying_) {
        Log::Warning("routine " + name + " not started: " + object_->name() + " is inactive");
        return {};
    }
    return engine.routines().Start(this, std::move(routine), std::move(name), engine.time());
}

WaitHandle Component::StartRoutine(std::string_view name, const std::any& argument) {
    // The first entry with the name wins; a later one registered under the same name is not
    // reached.
    for (auto& [key, factory] : routines_)
        if (key == name) return StartRoutine(factory(argument), std::string(name));
    Log::Warning("no routine " + std::string(name) + " on " + object_->name());
    return {};
}

void Component::StopRoutine(const WaitHandle& handle) { Engine::current().routines().Stop(handle); }
void Component::StopRoutine(std::string_view name) { Engine::current().routines().StopNamed(this, name); }
void Component::StopAllRoutines() { Engine::current().routines().StopAll(this); }

bool Component::HasRoutine(std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) { return r.first == name; });
}

void Component::RegisterRoutine(std::string name, RoutineFactory factory) {
    routines_.emplace_back(std::move(name), std::move(factory));
}

void Component::RegisterRoutine(std::string name, std::function<Routine()> factory) {
    // Wraps the factory so that both kinds fit one list; the argument is dropped.
    routines_.emplace_back(std::move(name), [f = std::move(factory)](const std::any&) { return f(); });
}

void Component::OnMessage(std::string name, MessageHandler handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandleMessage(std::string_view name, const std::any& argument) {
    // Only the first handler with the name runs. True means that one was found, false that the
    // component does not answer this message.
    for (auto& [key, handler] : messages_)
        if (key == name) {
            auto h = handler;  // the handler may register others
            Guarded([&] { h(argument); }, "a message handler");
            return true;
        }
    return false;
}

}  // namespace engine
