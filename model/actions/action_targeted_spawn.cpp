// Summons and raises on a tile a targeting component chose.
#include "model/actions/action_targeted_spawn.h"

#include <algorithm>

#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"

namespace Kestrava {

// The base class's fields are listed before the summon's own, so a targeted spawn carries
// everything the targeting base reads as well.
void ActionTargetedSpawn::Fields(engine::FieldSet& f) {
    TargetedCreatureAction::Fields(f);
    summon.Fields(f);
    f("spawnMinCount", spawnMinCount);
}

void ActionTargetedSpawn::Awake() {
    TargetedCreatureAction::Awake();
    summonSound_ = summon.RequestSound();
}

void ActionTargetedSpawn::OnDestroy() {
    TargetedCreatureAction::OnDestroy();
    SummonSettings::ReleaseSound(summonSound_);
}

// The larger of the two wins: a summon count of 0 with `spawnMinCount` 2 gives 2 and keeps the
// action available, while 0 with 0 makes IsAvailable() refuse it.
std::int32_t ActionTargetedSpawn::GetCount() const { return std::max(summon.Count(owner()), spawnMinCount); }

bool ActionTargetedSpawn::IsAvailable() { return TargetedCreatureAction::IsAvailable() && GetCount() > 0; }

void ActionTargetedSpawn::Apply(FieldTile* target) {
    // The count is worked out anew here, not carried over from IsAvailable(). OnSuccess() runs
    // only when Summon() hands back a stack.
    if (CreatureStack* made = summon.Summon(*this, target, GetCount(), summonSound_, true)) OnSuccess(target, made);
}

void ActionTargetedRaise::OnSuccess(FieldTile* target, CreatureStack* made) {
    // Turning the new creature and hiding the corpse are independent: a missing side skips only
    // the first, a tile without a dead stack only the second.
    const IBattlePlayer* side = player();
    if (Creature* body = made ? made->creature() : nullptr; body && side) body->Look(side->onRightSide());
    CreatureStack* corpse = target ? target->GetTopDeadCreature() : nullptr;
    if (Creature* fallen = corpse ? corpse->creature() : nullptr) fallen->MakeInvisible(true);
}

}  // namespace Kestrava
