// Instances (scene objects and components) and the checked references that read absent once they are gone.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// An index into the instance table plus the generation of that slot. A slot that is reused for a new
// instance gets a new generation, so an old handle never answers to the new instance.
struct InstanceHandle {
    std::uint32_t index = 0;  // 0 is the null handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const InstanceHandle&) const = default;
    constexpr bool null() const { return index == 0; }
};

class Instance;

// The table of live instances.
class InstanceRegistry {
public:
    static InstanceHandle Register(Instance* instance);
    static void Unregister(InstanceHandle handle);
    static Instance* Resolve(InstanceHandle handle);
    static bool IsAlive(InstanceHandle handle) { return Resolve(handle) != nullptr; }
    static std::size_t liveCount();
};

// Base of everything a Ref can point at. Not copyable: an instance has one identity.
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
    InstanceHandle handle_;
    std::int64_t instanceId_;
};

// A weak, checked reference to an instance: reads as null once the instance is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Instance*>(p)->handle() : InstanceHandle{}) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return InstanceRegistry::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this reference was set to an instance at some point (alive or not).
    bool assigned() const { return !handle_.null(); }
    InstanceHandle handle() const { return handle_; }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    InstanceHandle handle_;
};

}  // namespace engine
