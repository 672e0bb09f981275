// The application shell's entry point: registering its components and asset types for scene, template and
// configuration files.
#pragma once

namespace Kestrava {

// Registers the shell's components (and the interface toolkit's) and the game's graphics configuration type.
// Safe to call more than once.
void RegisterShellComponents();

}  // namespace Kestrava
