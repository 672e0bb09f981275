// A program's own content laid over the game's: a resource path is looked for in the overlay folder first,
// then in the resources' root (the examples program keeps its scenes and their list there, and reads the
// game's pictures). Empty (the default, and after a run's end): the root alone.
#pragma once

#include <string>

namespace engine {

void SetResourceOverlay(std::string folder);
const std::string& ResourceOverlay();

}  // namespace engine
