// The names templates use for the status effects' builders, the creature features, the effect visuals and
// the spell-use counters.
#include "engine/core/component_registry.h"
#include "model/achievements/spell_use_achievements.h"
#include "model/effects/attribute_effects.h"
#include "model/effects/creature_features.h"
#include "model/effects/effect_rules.h"
#include "model/effects/effect_visual_objects.h"
#include "model/effects/turn_effects.h"

namespace Kestrava {

// Ties C++ component types to the names by which templates refer to them, in one pass over the
// component registry. The types fall into five groups: a conditional builder, the effect visuals,
// the status effects, the creature features and the spell-use counters. Each name is a separate
// string literal that matches its type, so renaming a class leaves the registered name as it was,
// while changing the literal changes what a template has to say.
void RegisterEffectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<IsShooterConditionalEffectBuilder>("IsShooterConditionalEffectBuilder");
    // The factory and the three kinds of visual object are separate components: the factory holds
    // a prototype and places a copy of it on the creature, and the copy carries one of the three
    // kinds.
    ComponentRegistry::Register<EffectVisualFactory>("EffectVisualFactory");
    ComponentRegistry::Register<ParticleEffectVisualObject>("ParticleEffectVisualObject");
    ComponentRegistry::Register<SimpleEffectVisualObject>("SimpleEffectVisualObject");
    ComponentRegistry::Register<SpriteEffectVisualObject>("SpriteEffectVisualObject");
    ComponentRegistry::Register<AttackEffect>("AttackEffect");
    ComponentRegistry::Register<BurstEffect>("BurstEffect");
    ComponentRegistry::Register<ConcentrationEffect>("ConcentrationEffect");
    ComponentRegistry::Register<DefenseEffect>("DefenseEffect");
    ComponentRegistry::Register<DefenseFactorEffect>("DefenseFactorEffect");
    ComponentRegistry::Register<FearEffect>("FearEffect");
    ComponentRegistry::Register<GoblinBottleEffect>("GoblinBottleEffect");
    ComponentRegistry::Register<GolemDefenseEffect>("GolemDefenseEffect");
    ComponentRegistry::Register<InspirationEffect>("InspirationEffect");
    ComponentRegistry::Register<SpeedEffect>("SpeedEffect");
    ComponentRegistry::Register<StandardDefenseEffect>("StandardDefenseEffect");
    ComponentRegistry::Register<WeaknessEffect>("WeaknessEffect");
    ComponentRegistry::Register<BurnEffect>("BurnEffect");
    ComponentRegistry::Register<ControlEffect>("ControlEffect");
    ComponentRegistry::Register<EvasionEffect>("EvasionEffect");
    ComponentRegistry::Register<FreezeEffect>("FreezeEffect");
    ComponentRegistry::Register<RangedVeilEffect>("RangedVeilEffect");
    ComponentRegistry::Register<SilenceEffect>("SilenceEffect");
    ComponentRegistry::Register<SkipTurnEffect>("SkipTurnEffect");
    ComponentRegistry::Register<StunEffect>("StunEffect");
    ComponentRegistry::Register<VeilEffect>("VeilEffect");
    // Features sit on the creature's own object or its children, where
    // EffectRules::AddCreatureFeatures finds them and asks each for its effect.
    ComponentRegistry::Register<AlwaysRetaliateFeature>("AlwaysRetaliateFeature");
    ComponentRegistry::Register<EvasionFeature>("EvasionFeature");
    ComponentRegistry::Register<ImmovableFeature>("ImmovableFeature");
    ComponentRegistry::Register<NoEnemyRetaliationFeature>("NoEnemyRetaliationFeature");
    ComponentRegistry::Register<SkeletonResistanceFeature>("SkeletonResistanceFeature");
    ComponentRegistry::Register<TimidFeature>("TimidFeature");
    // These two come from the achievements model, not from the effects.
    ComponentRegistry::Register<AchievementArmorSpell>("AchievementArmorSpell");
    ComponentRegistry::Register<AchievementSpeedSpell>("AchievementSpeedSpell");
}

}  // namespace Kestrava
