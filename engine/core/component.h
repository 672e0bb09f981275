// Components: the behaviour attached to scene objects, with their callbacks, messages and routines.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace engine {

class Component : public Instance {
public:
    using MessageHandler = std::function<void(const std::any& argument)>;
    using RoutineFactory = std::function<Routine(const std::any& argument)>;

    ~Component() override;

    Object* object() const { return object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool awake() const { return awake_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }

    // The registered type name (what scene files call it); empty for types that are not registered.
    std::string_view typeName() const;
    // A small number for the component's own type, the same for every component of that type in the run.
    std::uint32_t typeSlot() const {
        if (typeSlot_ == kNoTypeSlot) typeSlot_ = TypeSlotOf(typeid(*this));
        return typeSlot_;
    }

    // Callbacks, in the order the engine calls them: Awake when the object first is active, OnEnable on
    // every switch to active-and-enabled, Start before the first Update, then Update and LateUpdate once a
    // frame, OnDisable on every switch away, OnDestroy once at the end.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that does without them is seen here, and its components are not called again.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // The fields that scene and template files set and that copies carry.
    virtual void Fields(FieldSet& /*fields*/) {}

    // Routines run while the owner lives; they stop when its object is deactivated or destroyed.
    WaitHandle StartRoutine(Routine routine, std::string name = {});
    // Starts a routine registered under this name; a null handle when there is none.
    WaitHandle StartRoutine(std::string_view name, const std::any& argument = {});
    void StopRoutine(const WaitHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool HasRoutine(std::string_view name) const;

    // Answers to SendMessage(name): the handler gets the message's argument (empty when none was given).
    void OnMessage(std::string name, MessageHandler handler);
    bool HandleMessage(std::string_view name, const std::any& argument);

protected:
    Component() = default;
    void RegisterRoutine(std::string name, RoutineFactory factory);
    void RegisterRoutine(std::string name, std::function<Routine()> factory);

private:
    friend class Object;
    friend class Engine;
    friend class SceneBuilder;
    friend class RoutineRunner;

    static constexpr std::uint32_t kNoTypeSlot = 0xffffffffu;
    static std::uint32_t TypeSlotOf(const std::type_info& type);

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool dying_ = false;         // its destruction callbacks are running
    bool noUpdate_ = false;      // its type has no Update of its own
    bool noLateUpdate_ = false;  // nor a LateUpdate
    int routineCount_ = 0;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's update list
    mutable std::uint32_t typeSlot_ = kNoTypeSlot;
    std::vector<std::pair<std::string, MessageHandler>> messages_;
    std::vector<std::pair<std::string, RoutineFactory>> routines_;
};

// The component as a T (a component type or an interface one may have), or null: what dynamic_cast answers,
// worked out once per component type and T and then read from a table, so that looking components up by
// type every frame costs no walk of the type hierarchy.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotA = PTRDIFF_MAX;
        // Per thread, so that no lock is needed; the offset of T in a component depends on its type alone.
        thread_local std::vector<std::ptrdiff_t> offsets;
        if (!component) return nullptr;
        const std::uint32_t slot = component->typeSlot();
        if (slot >= offsets.size()) offsets.resize(slot + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[slot];
        char* at = reinterpret_cast<char*>(component);
        if (offset == kUnknown) {
            T* cast = dynamic_cast<T*>(component);
            offset = cast ? reinterpret_cast<char*>(cast) - at : kNotA;
            return cast;
        }
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(at + offset);
    }
}

}  // namespace engine
