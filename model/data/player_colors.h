// PlayerColors: the colours of the two sides of a battle (the hero's first), kept by a component singleton
// under "Singletons" so that an authored scene may hold its own.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/math.h"
#include "framework/singleton_behaviour.h"

namespace Kestrava::GameData {

class PlayerColors final : public VoTech::GlobalSingletonBehaviour<PlayerColors> {
public:
    static constexpr engine::Color32 DefaultColors[2] = {{252, 241, 5, 255}, {86, 221, 254, 255}};
    std::vector<engine::Color32> playerColors{std::begin(DefaultColors), std::end(DefaultColors)};

    // The colour of a side; an index at or beyond the end of the table (or below 0) gives the first colour.
    engine::Color32 GetPlayerColor(std::int32_t playerIndex) const;
    // The same through the singleton, with the built-in colours while there is none (as the engine shuts down).
    static engine::Color32 Of(std::int32_t playerIndex);
};

void RegisterGameDataComponents();

}  // namespace Kestrava::GameData
