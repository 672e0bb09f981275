// Routines: resumable per-frame operations written as C++20 coroutines.
//
//   engine::Routine Blink(Sprite* s) {
//       for (int i = 0; i < 3; ++i) {
//           s->Hide();
//           co_yield engine::WaitSeconds{0.2f};
//           s->Show();
//           co_yield engine::NextFrame{};
//       }
//   }
//
// A routine does nothing until it is started or stepped. What it yields decides when it goes on:
//   NextFrame{} (or nullptr)     the next frame
//   another Routine              runs that routine nested; goes on in the same step the child ends
//   WaitHandle                   the first frame at which the handle reads finished (a null handle is finished)
//   WaitSeconds / WaitRealtime   once that much scaled / unscaled time has passed
//   WaitUntil{predicate}         the first frame at which the predicate holds
//   any other value              the next frame; whoever steps the routine can read the value
#pragma once

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/core_types.h"

namespace engine {

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// Something a routine or a caller can wait on. A default-constructed handle reads finished.
class WaitHandle {
public:
    struct State {
        virtual ~State() = default;
        virtual bool finished() const = 0;
    };

    WaitHandle() = default;
    explicit WaitHandle(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    bool finished() const { return !state_ || state_->finished(); }
    bool null() const { return !state_; }
    const State* state() const { return state_.get(); }

    // A handle that the caller completes by hand.
    class Source;
    // A handle that finishes when the predicate first holds.
    static WaitHandle When(std::function<bool()> condition);

private:
    std::shared_ptr<const State> state_;
};

// The completing side of a hand-finished wait handle.
class WaitHandle::Source {
public:
    Source();
    WaitHandle handle() const { return WaitHandle(flag_); }
    void Finish() { flag_->done = true; }
    bool finished() const { return flag_->done; }

private:
    struct Flag : State {
        bool done = false;
        bool finished() const override { return done; }
    };
    std::shared_ptr<Flag> flag_;
};

using Yield = std::variant<NextFrame, Routine, WaitHandle, WaitSeconds, WaitRealtime, WaitUntil, std::any>;

// The owner of one coroutine frame. Move-only; destroying it destroys the frame and runs the destructors
// of the locals that are alive at its suspension point.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine() { Reset(); }

    // Resumes the coroutine once, to its next yield or its end; returns false once it has ended.
    // This steps this coroutine alone: a yielded child routine is handed out as the current value.
    // An exception thrown by the body ends the routine and is rethrown here.
    bool Next();
    bool done() const;
    bool valid() const { return static_cast<bool>(h_); }
    explicit operator bool() const { return valid(); }
    // What the last step yielded (NextFrame before the first step and after the end).
    Yield& current();
    // Moves the current value out, for a parent that forwards its child's yields one by one.
    Yield TakeCurrent();
    void Reset();

private:
    Handle h_;
};

struct Routine::promise_type {
    std::unique_ptr<Yield> value = std::make_unique<Yield>();
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) { return Set(NextFrame{}); }
    std::suspend_always yield_value(Yield&& y) { return Set(std::move(y)); }
    template <class T>
    std::suspend_always yield_value(T&& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, NextFrame> || std::is_same_v<D, Routine> || std::is_same_v<D, WaitHandle> ||
                      std::is_same_v<D, WaitSeconds> || std::is_same_v<D, WaitRealtime> ||
                      std::is_same_v<D, WaitUntil>) {
            return Set(Yield(std::forward<T>(v)));
        } else {
            return Set(Yield(std::in_place_type<std::any>, std::forward<T>(v)));
        }
    }

private:
    std::suspend_always Set(Yield&& y) {
        *value = std::move(y);
        return {};
    }
};

// A routine with its nested children: stepping it steps the innermost child, and a parent goes on in the
// same step as its child ends. The scheduler steps these once per frame; code can also step one by hand.
class RoutineStack {
public:
    RoutineStack() = default;
    explicit RoutineStack(Routine root);
    RoutineStack(RoutineStack&&) noexcept = default;
    RoutineStack& operator=(RoutineStack&&) noexcept = default;
    ~RoutineStack() { Clear(); }

    // Runs until the innermost routine yields something other than a routine; false once all have ended.
    bool Step();
    bool done() const { return stack_.empty(); }
    // The value the innermost routine yielded last.
    Yield& current();
    // Destroys the frames innermost first.
    void Clear();
    std::size_t depth() const { return stack_.size(); }

private:
    std::vector<Routine> stack_;
};

}  // namespace engine
