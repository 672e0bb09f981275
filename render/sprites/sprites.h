// The sprite framework's entry point: registering its components for scene files.
#pragma once

namespace VoTech {

// Registers VoSprite and VoSpriteAnimator under their names. Safe to call more than once.
void RegisterSpriteComponents();

}  // namespace VoTech
