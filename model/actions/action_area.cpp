// The area, wave, fear wave and splash attacks.
#include "model/actions/action_area.h"

#include "model/actions/action_melee.h"
#include "model/actions/board_search.h"
#include "model/actions/multi_target_step.h"
#include "model/animation/animation_base.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/action_effects.h"

namespace Kestrava {

// Shared figures

ActionDamage MultiStrikeAction::GetDamageDisplayInfo() {
    // Without damage a plain zero is shown, not the type and remaining figures of `damage`.
    return damage.maxValue > 0 ? damage : ActionDamage{ActionDamageType::Physical, 0, 0, 0};
}

DamageInput MultiStrikeAction::GetDamageInput(FieldTile* /*target*/) { return damage.CreateDamageInput(1); }

float MultiStrikeAction::GetAverageDamage(CreatureStack* enemy) const {
    return AverageAttackDamage(*this, enemy, damage, damage.criticalPercent);
}

std::int32_t MultiStrikeAction::ownerCount() const {
    const CreatureStack* self = owner();
    return self ? self->count : 1;
}

// Area

void ActionArea::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    // MultiStrikeAction declares no Fields of its own, so each attack built on it has to list
    // `damage` itself.
    f("tiles", tiles)("damage", damage)("effects", effects)("affectedTargets", affectedTargets);
    f("perTargetAnimationTrigger", perTargetAnimationTrigger)("perTargetAnimation", perTargetAnimation);
}

// Offsets are added to the chosen tile's indices: from tile (2, 3), offset (-1, 0) gives (1, 3).
// The chosen tile is included only if the pattern holds (0, 0), and an offset listed twice gives
// its tile twice.
std::vector<FieldTile*> ActionArea::SubTargets(FieldTile* target) const {
    std::vector<FieldTile*> found;
    const Field* board = target ? target->field.get() : nullptr;
    if (!board) return found;
    for (const std::optional<ActionAreaOffset>& offset : tiles)
        if (offset)
            if (FieldTile* tile = board->GetTileAtIndex(target->tileX + offset->x, target->tileY + offset->y))
                found.push_back(tile);
    return found;
}

engine::Routine ActionArea::Logic(FieldTile* target) {
    MultiTargetStep::Setup setup;
    // The pattern is worked out when the step asks for its targets, and is appended so that tiles
    // already in the list are kept.
    setup.getTargets = [this, target](std::vector<FieldTile*>& tiles) {
        const std::vector<FieldTile*> pattern = SubTargets(target);
        tiles.insert(tiles.end(), pattern.begin(), pattern.end());
    };
    setup.perTargetAnimationTrigger = perTargetAnimationTrigger;
    setup.perTargetAnimation = perTargetAnimation;
    return MultiTargetStep::Run(this, target, targets_, std::move(setup));
}

void ActionArea::Apply(FieldTile* tile) {
    CreatureStack* struck = tile ? tile->creature.get() : nullptr;
    if (!struck || affectedTargets == ActionTargetType::None) return;
    // Without a player there is no side to compare, so the filter is skipped and the stack is
    // struck whichever side it is on.
    if (const IBattlePlayer* side = player()) {
        if (affectedTargets == ActionTargetType::Enemy && struck->player() == side) return;
        if (affectedTargets == ActionTargetType::Ally && struck->player() != side) return;
    }
    if (damage.maxValue > 0) struck->TakeActionDamage(owner(), this, damage, 1, animationSequence());
    // Effects do not depend on damage: an area whose damage is zero still applies them.
    CreatureActionExtensions::Apply(effects, player(), struck, ownerCount(), animationSequence());
}

// Wave

void ActionWave::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("damage", damage)("radius", radius);
}

void ActionWave::Apply(FieldTile* target) {
    // Ends the wave before any tile is visited. ActionWaveFear inherits this, so with no damage it
    // frightens nobody either.
    if (damage.maxValue <= 0) return;
    BoardSearch::Ring(target, radius, [this](FieldTile* tile) { ApplyPerTarget(tile); });
}

// Called for each tile of the ring; the tile must not be null, though it may be empty.
void ActionWave::ApplyPerTarget(FieldTile* tile) {
    CreatureStack* struck = tile->creature.get();
    if (struck && !struck->isDead && struck->player() != player())
        struck->TakeActionDamage(owner(), this, damage, 1, animationSequence());
}

void ActionWaveFear::Fields(engine::FieldSet& f) {
    ActionWave::Fields(f);
    f("maxFearLevel", maxFearLevel)("fearAnimation", fearAnimation)("fearIndicator", fearIndicator);
}

void ActionWaveFear::ApplyPerTarget(FieldTile* tile) {
    ActionWave::ApplyPerTarget(tile);
    CreatureStack* struck = tile->creature.get();
    // The stack is looked up again after the damage, so one that has just died is not frightened.
    // The limit is inclusive: with maxFearLevel 3, level 3 can be frightened and level 4 cannot.
    if (!struck || struck->isDead || CreatureLevel(struck) > maxFearLevel || struck->player() == player()) return;
    IBattleScene* battle = BattleSeam::current();
    // A running battle scene handles the fear itself; without one it is applied directly. The
    // animation and indicator follow only if the stack was really frightened.
    const bool frightened = battle ? battle->ApplyFear(struck, owner()) : ActionMeleeFear::ApplyFear(struck, owner());
    if (frightened) ActionMeleeFear::ShowFear(fearAnimation.get(), fearIndicator, animationSequence(), owner(), tile);
}

// Splash

void ActionWaveSplash::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("damage", damage)("splashDamage", splashDamage)("radius", radius);
}

void ActionWaveSplash::Apply(FieldTile* target) {
    if (!target) return;
    CreatureStack* main = target->creature.get();
    // Read before the main damage, so the splash goes by the side the stack had when it was
    // struck.
    const IBattlePlayer* side = main ? main->player() : nullptr;
    if (main && damage.maxValue > 0) main->TakeActionDamage(owner(), this, damage, 1, animationSequence());
    // The splash does not need a main hit: it also goes out around an empty tile or when the main
    // damage is zero.
    if (splashDamage.maxValue <= 0 || radius <= 0) return;
    // With a stack on the chosen tile only its own side is splashed, even if that is the
    // attacker's side. If that stack has no player, side is null and nobody around it is hurt.
    BoardSearch::Ring(target, radius, [&](FieldTile* tile) {
        CreatureStack* struck = tile->creature.get();
        if (!struck || struck->isDead) return;
        // The struck stack's own side around it; around an empty tile every enemy of the attacker.
        const bool hit = main ? side && struck->player() == side : struck->player() != player();
        if (hit) struck->TakeActionDamage(owner(), this, splashDamage, 1, animationSequence());
    });
}

}  // namespace Kestrava
