// EventHandler: a callable with a target, what an event calls. Two handlers are equal when both target and
// function are equal; a handler whose target is an engine instance is dead once that instance is destroyed.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/instance.h"

namespace VoTech {

template <class Signature>
class EventHandler;

// A callable with a target and a function. Two handlers are equal when both target and function are equal;
// a handler made with Bind is equal only to its own copies. A handler whose target is an engine instance
// (scene object, component) is dead once that instance is destroyed.
template <class R, class... Args>
class EventHandler<R(Args...)> {
public:
    EventHandler() = default;
    EventHandler(std::nullptr_t) {}
    EventHandler(R (*function)(Args...)) {
        if (function) callable_ = std::make_shared<Function>(function);
    }
    template <class C, class M>
    requires std::derived_from<C, M> EventHandler(C* target, R (M::*function)(Args...)) {
        if (target && function) callable_ = std::make_shared<Member<C, R (M::*)(Args...)>>(target, function);
    }
    template <class C, class M>
    requires std::derived_from<C, M> EventHandler(const C* target, R (M::*function)(Args...) const) {
        if (target && function)
            callable_ = std::make_shared<Member<const C, R (M::*)(Args...) const>>(target, function);
    }

    // Any callable; with a target, the handler dies with that engine instance.
    template <class F>
    static EventHandler Bind(const engine::Instance* target, F function) {
        EventHandler h;
        h.callable_ = std::make_shared<Bound<F>>(target, std::move(function));
        return h;
    }
    template <class F>
    static EventHandler Bind(F function) {
        return Bind(nullptr, std::move(function));
    }

    bool empty() const { return !callable_; }
    bool dead() const { return callable_ && callable_->Dead(); }
    R operator()(Args... args) const { return callable_->Invoke(args...); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        if (!a.callable_ || !b.callable_) return a.callable_ == b.callable_;
        return a.callable_ == b.callable_ || a.callable_->Same(*b.callable_);
    }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual R Invoke(Args... args) const = 0;
        virtual bool Same(const Callable& other) const = 0;
        virtual bool Dead() const = 0;
    };

    // The liveness of a target that is an engine instance; other targets never die.
    struct Target {
        engine::Ref<const engine::Instance> instance;
        template <class C>
        explicit Target(C* target) {
            if constexpr (std::is_base_of_v<engine::Instance, std::remove_cv_t<C>>) instance = target;
        }
        bool dead() const { return instance.assigned() && !instance; }
    };

    struct Function final : Callable {
        explicit Function(R (*f)(Args...)) : function(f) {}
        R Invoke(Args... args) const override { return function(args...); }
        bool Same(const Callable& other) const override {
            auto* o = dynamic_cast<const Function*>(&other);
            return o && o->function == function;
        }
        bool Dead() const override { return false; }
        R (*function)(Args...);
    };

    template <class C, class P>
    struct Member final : Callable {
        Member(C* t, P f) : target(t), function(f), liveness(t) {}
        R Invoke(Args... args) const override { return std::invoke(function, target, args...); }
        bool Same(const Callable& other) const override {
            auto* o = dynamic_cast<const Member*>(&other);
            return o && o->target == target && o->function == function;
        }
        bool Dead() const override { return liveness.dead(); }
        C* target;
        P function;
        Target liveness;
    };

    template <class F>
    struct Bound final : Callable {
        Bound(const engine::Instance* t, F f) : function(std::move(f)), liveness(t) {}
        R Invoke(Args... args) const override { return std::invoke(function, args...); }
        bool Same(const Callable& other) const override { return this == &other; }
        bool Dead() const override { return liveness.dead(); }
        mutable F function;  // a callable with state of its own may change it
        Target liveness;
    };

    std::shared_ptr<const Callable> callable_;
};

}  // namespace VoTech
