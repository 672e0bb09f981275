// The names scene files use for the battle board's components.
#include "engine/core/component_registry.h"
#include "model/board/activatables/activatable.h"
#include "model/board/board.h"
#include "model/board/board_looks_drawn.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/board/infernal_points.h"
#include "model/items/item_effects.h"

namespace Kestrava {

// Prepares the battle board for loading scenes: it installs the drawn looks, then ties each
// component class to the text name under which it is created, and finally calls the registrations
// of two related groups. It has to run before a scene that uses these names is loaded.
void RegisterBoardComponents() {
    // The looks are held by pointer, which works because the instance is a static that outlives
    // the board's pieces.
    BoardLooks::Install(&DrawnBoardLooks::instance());
    // The text is a key shared with scene data: a class can be renamed freely, but changing its
    // text here means changing the scenes too.
    engine::ComponentRegistry::Register<Field>("Field");
    engine::ComponentRegistry::Register<FieldTile>("FieldTile");
    engine::ComponentRegistry::Register<Placeable>("Placeable");
    engine::ComponentRegistry::Register<Obstacle>("Obstacle");
    engine::ComponentRegistry::Register<CreatureStack>("CreatureStack");
    engine::ComponentRegistry::Register<CreatureStackIndication>("CreatureStackIndication");
    engine::ComponentRegistry::Register<CreatureHealthBar>("CreatureHealthBar");
    engine::ComponentRegistry::Register<CreatureDamageIndicator>("CreatureDamageIndicator");
    engine::ComponentRegistry::Register<CreatureHitAnimation>("CreatureHitAnimation");
    engine::ComponentRegistry::Register<CreatureCountAnimation>("CreatureCountAnimation");
    engine::ComponentRegistry::Register<FieldTileIndicator>("FieldTileIndicator");
    engine::ComponentRegistry::Register<EffectFieldTileIndicator>("EffectFieldTileIndicator");
    engine::ComponentRegistry::Register<InfernalPoints>("InfernalPoints");
    engine::ComponentRegistry::Register<InfernalPointsSet>("InfernalPointsSet");
    RegisterActivatableComponents();
    RegisterItemEffectComponents();
}

}  // namespace Kestrava
