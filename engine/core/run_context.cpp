/*
 * Holds the values that last one run and decides which context is current. Installing a context
 * hands it the set-up values, and End destroys a context's values newest first. Both move the
 * generation, which makes each RunScoped drop its cached pointer and look its value up again.
 */
#include "engine/core/run_context.h"

namespace engine {
namespace {

RunContext& SetUpContext() {
    static RunContext context;
    return context;
}

RunContext* installed = nullptr;
std::atomic<std::size_t> slots{0};

}  // namespace

std::atomic<std::uint64_t> RunContext::generation_{1};

namespace run_detail {
std::size_t NewSlot() { return slots.fetch_add(1, std::memory_order_relaxed); }
}  // namespace run_detail

RunContext& RunContext::Current() { return installed ? *installed : SetUpContext(); }

void RunContext::Install(RunContext* context) {
    RunContext& setUp = SetUpContext();
    if (context && context != &setUp) {
        // Only the pointers move, in the order they were made, so End still destroys newest first.
        // The set-up lists are then cleared without destroying anything.
        for (const Value& v : setUp.values_) context->Add(v.slot, v.state, v.destroy);
        setUp.values_.clear();
        setUp.bySlot_.clear();
    }
    installed = context;
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void RunContext::Add(std::size_t slot, void* state, void (*destroy)(void*)) {
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = state;
    values_.push_back({slot, state, destroy});
}

void RunContext::End() {
    while (!values_.empty()) {
        Value v = values_.back();
        values_.pop_back();
        // The slot is emptied and the generation moved before the destructor runs, so code that
        // reads the slot meanwhile gets a new value, not the dying one; the loop then destroys
        // that too.
        bySlot_[v.slot] = nullptr;
        generation_.fetch_add(1, std::memory_order_acq_rel);
        v.destroy(v.state);
    }
    bySlot_.clear();
}

}  // namespace engine
