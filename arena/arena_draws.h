// ArenaDraws: the arena's random choices over one random source (the game's seeded source, or a test's): a
// uniform index into a candidate list and a uniform integer of a range, each one 32-bit draw mapped as the
// engine maps its ranges, so a seed gives the same choices on every machine. To draw without repeats is to
// pick a random candidate, take it out of the list, use it, and go on while draws remain and candidates
// are left.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Kestrava::Arena {

class ArenaDraws {
public:
    explicit ArenaDraws(engine::RandomSource& source) : source_(&source) {}

    // Uniform in [0, count). Every pick takes its draw, a list of one candidate's too.
    std::size_t Index(std::size_t count);
    // Uniform in [min, max] inclusive; just min, without a draw, when max < min.
    std::int32_t Between(std::int32_t min, std::int32_t max);

    // Takes a random candidate out of the list and answers it; the list must not be empty.
    template <class T>
    T Take(std::vector<T>& candidates) {
        const std::size_t i = Index(candidates.size());
        T picked = std::move(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        return picked;
    }

    std::size_t draws() const { return draws_; }

private:
    engine::RandomSource* source_;
    std::size_t draws_ = 0;
};

}  // namespace Kestrava::Arena
