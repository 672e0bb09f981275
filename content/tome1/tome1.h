// The first campaign's entry point: registering its components for scene and template files.
#pragma once

namespace Kestrava::Tome1 {

// Registers the first campaign's components (and the shell's). Safe to call more than once.
void RegisterTome1Components();

}  // namespace Kestrava::Tome1
