// Pooled objects: reference counted, cleaned up when the last reference goes, then kept in a pool of their
// type (at most five spare instances, last in, first out) or deleted at once. A pooled object is an engine
// instance: an engine::Ref to it reads null once it is released, pooled, reused or deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "framework/object_pool.h"
#include "framework/ref_count.h"

namespace VoTech {

namespace detail {
// Hands one reference to the auto-release manager (auto_release_manager.cpp).
void HandToAutoRelease(IRefCountObject* object);
}  // namespace detail

// What an object acquired without data is filled from.
struct NoData {};

// T derives from PooledObject<T, Data> and has a public constructor without arguments. Each subclass gives
// its own static acquire operation on top of AcquireInternal.
template <class T, class Data = NoData>
class PooledObject : public IRefCountObject, public engine::Instance {
public:
    static constexpr std::size_t PoolSize = 5;

    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;
    ~PooledObject() override = default;

    // Raise "Object is already released" when the count is 0, and leave it unchanged then.
    IRefCountObject* Retain() override {
        if (refCount_ == 0) throw InvalidOperationError("Object is already released");
        refCount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(refCount_) + 1u);
        return this;
    }
    // The last reference runs Cleanup, then pools the object, or deletes it when the pool is full: nothing
    // may touch the object after its last Release.
    void Release() override {
        if (refCount_ == 0) throw InvalidOperationError("Object is already released");
        const std::int32_t before = refCount_;
        refCount_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) - 1u);
        if (before != 1) return;
        engine::InstancePoolAccess::Retire(*this);  // handles read null during the clean-up already
        Cleanup();
        Pool::Give(static_cast<T*>(this));
    }
    // Hands one reference to the auto-release manager, which releases it at its next per-frame step.
    T* AutoRelease() {
        detail::HandToAutoRelease(this);
        return static_cast<T*>(this);
    }

    std::int32_t refCount() const { return refCount_; }
    // Spare instances of this type.
    static std::size_t pooledCount() { return Pool::spareCount(); }

protected:
    PooledObject() = default;

    // The last pooled instance, else a new one; with one reference and filled from `data`.
    static T* AcquireInternal(Data data = Data{}) {
        T* object = Pool::Take();
        auto* base = static_cast<PooledObject*>(object);
        base->refCount_ = 1;
        base->Initialize(std::move(data));
        return object;
    }
    // Fills a freshly acquired object.
    virtual void Initialize(Data /*data*/) {}
    // Drops what the object holds when it is released.
    virtual void Cleanup() {}

private:
    using Pool = ObjectPool<T, PoolSize>;

    std::int32_t refCount_ = 0;
};

}  // namespace VoTech
