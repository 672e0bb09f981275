// What the special-ability rows of the computer player share: the working values of one decision and the
// float threshold they compare against.
#pragma once

#include <cstdint>
#include <limits>

#include "battle/ai/ai_logic_state.h"

namespace Kestrava {

// The working values of one special decision: the weight, the tile to act on, a tile to walk to first and a
// tile whose stack the mover keeps as its next target.
struct AILogicState::SpecialUse {
    std::int32_t priority = 0;
    FieldTile* target = nullptr;
    FieldTile* moveTo = nullptr;
    FieldTile* memorize = nullptr;
};

// "The smallest positive float": a value above it counts as positive.
constexpr float SmallestPositiveFloat() { return std::numeric_limits<float>::denorm_min(); }

}  // namespace Kestrava
