// State that lasts one run of the engine.
//
// A RunScoped<State> keeps its value in the run's context, made the first time it is read in the run. The
// engine owns the context while it lives and its end destroys every value in it, newest first, so that the
// next run starts from fresh values. What is read or set while no engine lives (a program's set-up before it
// makes its engine, a test's before its engine) goes into the set-up context, which the next engine takes
// over as its own: set-up belongs to the run it prepares.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RunContext {
public:
    RunContext() = default;
    ~RunContext() { End(); }
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The running engine's context, else the set-up context.
    static RunContext& Current();
    // Moves whenever the current context changes or one of its values is destroyed: a pointer to a value read
    // at one generation stays good while the generation is the same.
    static std::uint64_t Generation() { return generation_.load(std::memory_order_acquire); }

    // The value of a slot, made on first need.
    template <class State>
    State& Get(std::size_t slot) {
        if (void* found = Find(slot)) return *static_cast<State*>(found);
        auto* made = new State();
        Add(slot, made, [](void* state) { delete static_cast<State*>(state); });
        return *made;
    }

    // Destroys every value, newest first; a value made while the others are destroyed goes as well.
    void End();
    std::size_t size() const { return values_.size(); }

private:
    friend class Engine;
    // The engine's context becomes current (null: the set-up context); it takes over what the set-up held.
    static void Install(RunContext* context);

    struct Value {
        std::size_t slot;
        void* state;
        void (*destroy)(void*);
    };
    void* Find(std::size_t slot) const { return slot < bySlot_.size() ? bySlot_[slot] : nullptr; }
    void Add(std::size_t slot, void* state, void (*destroy)(void*));

    std::vector<void*> bySlot_;
    std::vector<Value> values_;  // in the order they were made

    static std::atomic<std::uint64_t> generation_;
};

namespace run_detail {
// A slot number of its own for each RunScoped.
std::size_t NewSlot();
}  // namespace run_detail

// A value that lasts one run (see above). It is meant as a static: every read finds the current run's value.
template <class State>
class RunScoped {
public:
    RunScoped() : slot_(run_detail::NewSlot()) {}
    RunScoped(const RunScoped&) = delete;
    RunScoped& operator=(const RunScoped&) = delete;

    State& get() {
        const std::uint64_t generation = RunContext::Generation();
        if (!cached_ || generation != generation_) {
            cached_ = &RunContext::Current().Get<State>(slot_);
            generation_ = generation;
        }
        return *cached_;
    }

private:
    std::size_t slot_;
    State* cached_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
