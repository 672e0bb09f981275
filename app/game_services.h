// The game's long-lived services that every scene may need, started once before the first scene: the book
// registry, the save manager (which writes the documents queued in a frame late in that frame) and the hero
// record's achievement reports. The game-service bridge and the achievement manager start in the loader scene.
#pragma once

namespace Kestrava::App {

// Needs a running engine; starting again does nothing more.
void StartGameServices();

}  // namespace Kestrava::App
