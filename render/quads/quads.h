// Registering the quad visuals for scene files.
#pragma once

namespace VoTech {

// Registers VoBackground, VoBackgroundArea, VoBlackScreen, VoCroppedSprite and CroppedSprite (as
// "VoTech.CroppedSprite") under their names.
void RegisterQuadComponents();

}  // namespace VoTech
