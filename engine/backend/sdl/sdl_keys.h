// SDL's key codes as the engine's keys.
#pragma once

#include <cstdint>

#include "engine/input/input_types.h"

namespace engine {

// Key::None for keys the engine does not name. The Android back button is Escape, the back key.
Key KeyOf(std::int32_t sdlKeycode);

}  // namespace engine
