/*
 * Fills in a stack of one from the Creature on the builder's own object, choosing badge and health
 * bar by its metadata; without a Creature it logs an error and leaves the stack untouched.
 */
#include "battle/components/single_stack_builder.h"

#include <any>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"

namespace Kestrava {

bool SingleStackBuilder::Configure() { return object()->GetComponent<Creature>() != nullptr; }

Creature* SingleStackBuilder::ConfigureStack(CreatureStack& stack) {
    Creature* creature = object()->GetComponent<Creature>();
    if (!creature) {
        engine::Log::Error("single stack builder " + object()->name() + ": no creature beside it");
        return nullptr;
    }
    const GameData::CreatureMetadata* kind = creature->metadata();
    // A creature without metadata counts as no boss, so it gets the health bar and no badge.
    const bool boss = kind && kind->isBoss;
    stack.count = 1;
    stack.indicationType = boss ? CreatureStackIndicationType::Boss : CreatureStackIndicationType::None;
    stack.showHealthBar = !boss;
    stack.scriptData()[std::string(SingleUnitKey)] = std::any{};
    engine::Destroy(this);
    return creature;
}

}  // namespace Kestrava
