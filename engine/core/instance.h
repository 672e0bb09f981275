// Instances (scene objects and components) and the checked references that read absent once they are gone.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/core_types.h"

namespace engine {

// An index into the instance table plus the generation of that slot. A slot that is reused for a new
// instance gets a new generation, so an old handle never answers to the new instance.
struct InstanceHandle {
    std::uint32_t index = 0;  // 0 is the null handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const InstanceHandle&) const = default;
    constexpr bool null() const { return index == 0; }
};

// The table of live instances.
class InstanceRegistry {
public:
    static InstanceHandle Register(Instance* instance);
    static void Unregister(InstanceHandle handle);
    // Read in place: every checked handle is looked up here, many times a frame.
    static Instance* Resolve(InstanceHandle handle) {
        if (handle.index == 0 || handle.index >= slotCount_) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.instance : nullptr;
    }
    static bool IsAlive(InstanceHandle handle) { return Resolve(handle) != nullptr; }
    static std::size_t liveCount();

    struct Slot {
        Instance* instance = nullptr;
        std::uint32_t generation = 1;
    };

private:
    // The table's slots as they stand (the table itself lives in instance.cpp and sets these).
    static inline const Slot* slots_ = nullptr;
    static inline std::size_t slotCount_ = 0;
    friend struct InstanceTableView;
};

// Base of everything a Ref can point at. Not copyable: an instance has one identity. A pooled object is an
// instance too: it gets a new handle for each use, so a Ref kept from an earlier use reads null.
class Instance {
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    virtual ~Instance();

    InstanceHandle handle() const { return handle_; }
    // Unique for the whole run and never reused (material caches key on it).
    std::int64_t instanceId() const { return instanceId_; }

protected:
    Instance();

private:
    friend struct InstancePoolAccess;
    // Every handle made so far reads null from now on (the object went back to its pool).
    void RetireHandle();
    // A fresh handle for a new use; handles from earlier uses stay null.
    void RenewHandle();

    InstanceHandle handle_;
    std::int64_t instanceId_;
};

// What a pool uses to give a recycled instance a handle per use.
struct InstancePoolAccess {
    static void Renew(Instance& instance) { instance.RenewHandle(); }
    static void Retire(Instance& instance) { instance.RetireHandle(); }
};

// The one checked handle of the engine: a weak reference to anything whose object is an engine instance (a
// scene object, a component, an asset, a pooled object, or any of them seen through an interface). It reads
// null once the instance is destroyed, or for a pooled object once it went back to its pool; a slot that is
// reused never answers to an old handle. A pointer to an object that is not an instance gives a null handle.
// Make it from a fully built object (not from its constructor or destructor, where an interface pointer
// cannot yet be traced to its instance).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(HandleOf(p)) {
        if (!handle_.null()) ptr_ = p;
    }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return InstanceRegistry::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this reference was set to an instance at some point (alive or not).
    bool assigned() const { return !handle_.null(); }
    InstanceHandle handle() const { return handle_; }
    void reset() { *this = Ref(); }
    // True when this names exactly that object and it is still there. The pointer is compared, never followed,
    // so this is safe with an object that is being destroyed.
    bool Is(const T* p) const { return p && ptr_ == p && get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static InstanceHandle HandleOf(T* p) {
        if (!p) return {};
        if constexpr (std::is_base_of_v<Instance, std::remove_cv_t<T>>) {
            return static_cast<const Instance*>(p)->handle();
        } else {
            static_assert(std::is_polymorphic_v<T>, "a Ref names an instance or an interface an instance can have");
            const auto* instance = dynamic_cast<const Instance*>(p);
            return instance ? instance->handle() : InstanceHandle{};
        }
    }

    T* ptr_ = nullptr;
    InstanceHandle handle_;
};

}  // namespace engine
