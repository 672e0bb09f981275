// Forward declarations of the game model's main types, so that headers that only name them stay light.
// The animation framework has its own (animation/animation_types.h).
#pragma once

namespace Kestrava {

class Field;
class FieldTile;
class FieldTileIndicator;
class FieldObject;
class Placeable;
class Creature;
class CreatureStack;
class InfernalPointsSet;

}  // namespace Kestrava

namespace Kestrava::GameData {

class CreatureMetadata;
class Item;
class SpellTemplate;
class Save;

}  // namespace Kestrava::GameData
