// The names templates and scene files use for the creature components.
#include "engine/core/component_registry.h"
#include "model/actions/actions.h"
#include "model/animation/animations.h"
#include "model/creatures/creature_looks_drawn.h"
#include "model/creatures/creatures.h"
#include "model/effects/effect_rules.h"

namespace Kestrava {

// Fills the engine's component registry with the names that templates use for creature parts, so
// that a loaded template can be turned into C++ objects. The animation framework comes first, then
// the drawn looks are installed, then the creature components are registered, and last the actions
// and effects those components refer to. The strings are a contract with the stored templates:
// renaming a class is harmless while its string stays.
void RegisterCreatureComponents() {
    RegisterAnimationComponents();
    CreatureLooks::Install(&DrawnCreatureLooks::instance());
    // The one name here that differs from its C++ type: templates say "CreatureMetadata" for a
    // CreatureKind.
    engine::ComponentRegistry::Register<CreatureKind>("CreatureMetadata");
    engine::ComponentRegistry::Register<Creature>("Creature");
    engine::ComponentRegistry::Register<ActionOnCreatureDeath>("ActionOnCreatureDeath");
    engine::ComponentRegistry::Register<ConfigureAI>("ConfigureAI");
    engine::ComponentRegistry::Register<EnableCreatureSpecialAction>("EnableCreatureSpecialAction");
    engine::ComponentRegistry::Register<RemoveBodyOnCreatureDeath>("RemoveBodyOnCreatureDeath");
    engine::ComponentRegistry::Register<SetCreatureFlag>("SetCreatureFlag");
    engine::ComponentRegistry::Register<UnlockCreatureSpecialAction>("UnlockCreatureSpecialAction");
    engine::ComponentRegistry::Register<CreatureAnimation>("CreatureAnimation");
    engine::ComponentRegistry::Register<CreatureMoveAnimation>("CreatureMoveAnimation");
    engine::ComponentRegistry::Register<CreatureStackAnimation>("CreatureStackAnimation");
    engine::ComponentRegistry::Register<TargetIsShooterConditionalAnimation>("TargetIsShooterConditionalAnimation");
    engine::ComponentRegistry::Register<ColorPulseAnimation>("ColorPulseAnimation");
    // Creature templates carry features and actions, and their actions effect builders.
    RegisterActionComponents();
    RegisterEffectComponents();
}

}  // namespace Kestrava
