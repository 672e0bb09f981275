// The sides of a battle: the hero's, the enemy's and the neutral objects'.
#pragma once

#include <cstdint>

namespace Kestrava {

enum class PlayerSide : std::int32_t { Player = 0, Enemy = 1, Neutral = 2 };

}  // namespace Kestrava
