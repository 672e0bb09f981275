// The running engine's frame time and its scaled seconds since the start (time().deltaTime and time().time),
// for components that step their own fades, flights and time-outs.
#pragma once

#include "engine/core/engine.h"

namespace engine {

inline float FrameTime() { return Engine::current().time().deltaTime; }
inline double GameTime() { return Engine::current().time().time; }

}  // namespace engine
