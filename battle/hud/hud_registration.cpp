/*
 * Enters the battle screen's components in the engine's component registry, each under a text key
 * equal to its class name.
 */
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/duel_indicator.h"
#include "battle/hud/help_button.h"
#include "battle/hud/hud.h"
#include "battle/hud/rage_button.h"
#include "engine/core/component_registry.h"

namespace Kestrava {

// The key is a separate string, so renaming a class does not change it. A further component needs
// its own line here.
void RegisterBattleHudComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ActionButton>("ActionButton");
    ComponentRegistry::Register<BattleGamepadCursor>("BattleGamepadCursor");
    ComponentRegistry::Register<BattleGamepadCursorDuel>("BattleGamepadCursorDuel");
    ComponentRegistry::Register<BattleSettingsGamepadCursor>("BattleSettingsGamepadCursor");
    ComponentRegistry::Register<DuelNextPlayerIndicator>("DuelNextPlayerIndicator");
    ComponentRegistry::Register<HelpButton>("HelpButton");
    ComponentRegistry::Register<RageButton>("RageButton");
    // An animation step, not a control; it comes with rage_button.h.
    ComponentRegistry::Register<RageConfigureAnimation>("RageConfigureAnimation");
}

}  // namespace Kestrava
