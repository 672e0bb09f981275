// Summons whose tile a targeting component chooses (targeting.h, normally ActionTargetingPlaceCreature or
// ActionTargetingRaiseCreature): ActionTargetedSpawn makes a stack as ActionSpawn does, never fewer than
// `spawnMinCount`, and the new stack then activates what lies on its tile within the same use;
// ActionTargetedRaise makes it over a corpse, facing away from its side's edge, while the corpse fades out
// (the dead stack stays dead).
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <memory>

#include "model/actions/action_spawn.h"
#include "model/actions/action_targeted.h"

namespace Kestrava {

class ActionTargetedSpawn : public TargetedCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;
    bool IsAvailable() override;
    // The summon's count, at least `spawnMinCount`.
    std::int32_t GetCount() const;

    SummonSettings summon;
    std::int32_t spawnMinCount = 0;

protected:
    void Apply(FieldTile* target) override;
    // The new stack stands on the board, still transparent.
    virtual void OnSuccess(FieldTile* /*target*/, CreatureStack* /*made*/) {}

private:
    std::shared_ptr<VoTech::VoSound> summonSound_;
};

class ActionTargetedRaise final : public ActionTargetedSpawn {
protected:
    void OnSuccess(FieldTile* target, CreatureStack* made) override;
};

}  // namespace Kestrava
