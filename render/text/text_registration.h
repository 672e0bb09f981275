// The names scene files use for the text components.
#pragma once

namespace VoTech {

// Registers VoTextMesh, VoTextLabel and VoHostTextLabel. Safe to call more than once.
void RegisterTextComponents();

}  // namespace VoTech
