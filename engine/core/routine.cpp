/*
 * Resumes coroutine frames and nests them. Routine::Next advances one frame and leaves what it
 * yielded in the promise, while RoutineStack::Step keeps calling it on the innermost routine,
 * pushing yielded children and popping ended ones, until some other value comes out. That value is
 * left for whoever steps the stack to interpret through current().
 */
#include "engine/core/routine.h"

namespace engine {
namespace {

// The result latches: once the condition has held it is not called again, even if it would turn
// false later. An empty function counts as holding.
struct Condition : WaitHandle::State {
    std::function<bool()> condition;
    mutable bool reached = false;
    bool finished() const override {
        if (!reached && (!condition || condition())) reached = true;
        return reached;
    }
};

Yield& EmptyYield() {
    static Yield empty;
    // The object is shared and callers get it by mutable reference, so it is reset on each call.
    empty = NextFrame{};
    return empty;
}

}  // namespace

WaitHandle::Source::Source() : flag_(std::make_shared<Flag>()) {}

WaitHandle WaitHandle::When(std::function<bool()> condition) {
    auto state = std::make_shared<Condition>();
    state->condition = std::move(condition);
    return WaitHandle(std::move(state));
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        Reset();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

void Routine::Reset() {
    if (h_) {
        // The promise may hold a child routine as its current value: destroy it before the parent's frame.
        *h_.promise().value = NextFrame{};
        h_.destroy();
        h_ = {};
    }
}

bool Routine::done() const { return !h_ || h_.done(); }

bool Routine::Next() {
    if (done()) return false;
    *h_.promise().value = NextFrame{};
    h_.resume();
    // The final suspend keeps the frame alive after the body ends, so the promise can still be
    // read here. The exchange makes sure the error is thrown only once.
    if (h_.promise().error) {
        auto error = std::exchange(h_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !h_.done();
}

Yield& Routine::current() { return h_ ? *h_.promise().value : EmptyYield(); }

Yield Routine::TakeCurrent() {
    if (!h_) return NextFrame{};
    Yield out = std::move(*h_.promise().value);
    *h_.promise().value = NextFrame{};
    return out;
}

RoutineStack::RoutineStack(Routine root) {
    if (root.valid() && !root.done()) stack_.push_back(std::move(root));
}

bool RoutineStack::Step() {
    while (!stack_.empty()) {
        Routine& top = stack_.back();
        bool running;
        try {
            running = top.Next();
        } catch (...) {
            // An error ends the whole stack; parent routines get no chance to catch what a child
            // threw.
            Clear();
            throw;
        }
        if (!running) {
            stack_.pop_back();  // the parent goes on in this same step
            continue;
        }
        Yield& y = top.current();
        if (auto* child = std::get_if<Routine>(&y)) {
            Routine nested = std::move(*child);
            y = NextFrame{};
            // A null or finished child is not pushed, so the loop resumes the parent at once.
            if (nested.valid() && !nested.done()) stack_.push_back(std::move(nested));
            continue;  // a yielded child starts at once
        }
        return true;
    }
    return false;
}

Yield& RoutineStack::current() { return stack_.empty() ? EmptyYield() : stack_.back().current(); }

void RoutineStack::Clear() {
    while (!stack_.empty()) stack_.pop_back();
}

}  // namespace engine
