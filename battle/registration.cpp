/*
 * Registers the component types a battle scene is built from with the engine's component registry,
 * pairing each type with a string. One function does all of it: the board and creature models
 * first register their own components, then come the battle's scene, stack, result and tutorial
 * types, and last the HUD adds its set. It keeps no state of its own and returns nothing, so its
 * whole effect lies in the registry.
 */
#include "battle/activate_random_obstacles.h"
#include "battle/battle.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/battle_scene_builder.h"
#include "battle/components/single_stack_builder.h"
#include "battle/field_camera.h"
#include "battle/hud/hud.h"
#include "battle/result/battle_end_popup.h"
#include "battle/result/dungeon_battle_script.h"
#include "battle/scene_scripts.h"
#include "battle/stack_builders.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/core/component_registry.h"
#include "model/board/board.h"
#include "model/creatures/creatures.h"

namespace Kestrava {

void RegisterBattleComponents() {
    // What a mission scene holds of the model: the board, the stacks and the creatures.
    RegisterBoardComponents();
    RegisterCreatureComponents();
    using engine::ComponentRegistry;
    // The string is a literal of its own, not derived from the type, so renaming a class leaves
    // its registered name as it was unless both are changed. The same holds for the entries below.
    ComponentRegistry::Register<BattlePlayer>("BattlePlayer");
    ComponentRegistry::Register<BattleScene>("BattleScene");
    ComponentRegistry::Register<BattleSceneBuilder>("BattleSceneBuilder");
    ComponentRegistry::Register<BattleFieldCameraConfiguration>("BattleFieldCameraConfiguration");
    ComponentRegistry::Register<BattleSceneScriptReference>("BattleSceneScriptReference");
    ComponentRegistry::Register<CreatureStackBuilder>("CreatureStackBuilder");
    ComponentRegistry::Register<CreatureStackPlayerSlot>("CreatureStackPlayerSlot");
    ComponentRegistry::Register<DungeonEnemySlot>("DungeonEnemySlot");
    ComponentRegistry::Register<SingleStackBuilder>("SingleStackBuilder");
    ComponentRegistry::Register<BattleEndPopup>("BattleEndPopup");
    ComponentRegistry::Register<BattleEndPopupSlot>("BattleEndPopupSlot");
    ComponentRegistry::Register<DungeonBattleScript>("DungeonBattleScript");
    ComponentRegistry::Register<ActivateRandomObstacles>("ActivateRandomObstacles");
    ComponentRegistry::Register<BattleTutorialMessage>("BattleTutorialMessage");
    ComponentRegistry::Register<BattleTutorialMessageCorner>("BattleTutorialMessageCorner");
    ComponentRegistry::Register<BattleTutorialMessageArrow>("BattleTutorialMessageArrow");
    RegisterBattleHudComponents();
}

}  // namespace Kestrava
