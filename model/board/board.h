// The battle board's entry point: registering its components for scene files.
#pragma once

namespace Kestrava {

// Registers Field, FieldTile, Placeable, Obstacle, CreatureStack, FieldTileIndicator,
// EffectFieldTileIndicator, InfernalPoints and InfernalPointsSet under their names. Safe to call more than once.
void RegisterBoardComponents();

}  // namespace Kestrava
