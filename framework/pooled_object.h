// Pooled objects: reference counted, cleaned up when the last reference goes, then kept in a pool of their
// type (at most five spare instances, last in, first out) or deleted at once. PoolRef is the checked handle
// to keep one: it reads null once the object is released, pooled, reused or deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ref_count.h"

namespace VoTech {

namespace detail {
// Shared by a pooled object and every handle to it; it outlives the object.
struct PoolLife {
    std::uint32_t serial = 0;  // one more for each acquisition
    bool live = false;         // acquired and not yet released
};
// Hands one reference to the auto-release manager (auto_release_manager.cpp).
void HandToAutoRelease(IRefCountObject* object);
}  // namespace detail

// What an object acquired without data is filled from.
struct NoData {};

template <class T>
class PoolRef {
public:
    PoolRef() = default;
    PoolRef(std::nullptr_t) {}
    PoolRef(T* object) : ptr_(object) {
        if (object) {
            life_ = object->life_;
            serial_ = life_->serial;
        }
    }

    // The object while the acquisition this handle was made in lasts; null after its last release.
    T* get() const { return life_ && life_->live && life_->serial == serial_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = PoolRef(); }

    friend bool operator==(const PoolRef& a, const PoolRef& b) { return a.get() == b.get(); }
    friend bool operator==(const PoolRef& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const detail::PoolLife> life_;
    std::uint32_t serial_ = 0;
};

// T derives from PooledObject<T, Data> and has a public constructor without arguments. Each subclass gives
// its own static acquire operation on top of AcquireInternal.
template <class T, class Data = NoData>
class PooledObject : public IRefCountObject {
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
        life_->live = false;
        Cleanup();
        auto& pool = Pool();
        if (pool.size() >= PoolSize) {
            delete static_cast<T*>(this);
            return;
        }
        pool.emplace_back(static_cast<T*>(this));
    }
    // Hands one reference to the auto-release manager, which releases it at its next per-frame step.
    T* AutoRelease() {
        detail::HandToAutoRelease(this);
        return static_cast<T*>(this);
    }

    std::int32_t refCount() const { return refCount_; }
    // Spare instances of this type.
    static std::size_t pooledCount() { return Pool().size(); }

protected:
    PooledObject() : life_(std::make_shared<detail::PoolLife>()) {}

    // The last pooled instance, else a new one; with one reference and filled from `data`.
    static T* AcquireInternal(Data data = Data{}) {
        auto& pool = Pool();
        T* object;
        if (!pool.empty()) {
            object = pool.back().release();
            pool.pop_back();
        } else {
            object = new T();
        }
        auto* base = static_cast<PooledObject*>(object);
        base->refCount_ = 1;
        ++base->life_->serial;
        base->life_->live = true;
        base->Initialize(std::move(data));
        return object;
    }
    // Fills a freshly acquired object.
    virtual void Initialize(Data /*data*/) {}
    // Drops what the object holds when it is released.
    virtual void Cleanup() {}

private:
    template <class U>
    friend class PoolRef;

    static std::vector<std::unique_ptr<T>>& Pool() {
        static std::vector<std::unique_ptr<T>> pool = [] {
            std::vector<std::unique_ptr<T>> made;
            made.reserve(PoolSize);
            return made;
        }();
        return pool;
    }

    std::int32_t refCount_ = 0;
    std::shared_ptr<detail::PoolLife> life_;
};

}  // namespace VoTech
