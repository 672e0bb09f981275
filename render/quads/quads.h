// Registering the quad visuals for scene files.
#pragma once

namespace VoTech {

// Registers VoBackground, VoBackgroundArea and VoBlackScreen under their names.
void RegisterQuadComponents();

}  // namespace VoTech
