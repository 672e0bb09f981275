// The game's long-lived services, started once before the first scene: the save manager (which writes the
// documents queued in a frame late in that frame), the book registry, the bridge to the platform's game
// service with the achievement manager, and the hero record's achievement reports.
#pragma once

namespace kestrava {

// Needs a running engine; starting again does nothing more.
void StartGameServices();

}  // namespace kestrava
