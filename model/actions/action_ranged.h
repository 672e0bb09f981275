// Ranged attacks: the shooter strikes from where it stands at a target `rangeMin` to `range` steps away
// (unlimited for a negative range), loses half its damage beyond `rangeAccurate` steps, and follows its
// proximity rule while an enemy stands next to it: shoot on regardless (Allowed), fight the adjacent enemies
// with `proximityDamageFactor` and `proximityAnimation` (Melee), or not shoot at all (Disallowed). When it
// cannot hit a target from its tile, the computer player asks how far it must walk to a tile it can.
//
//   ActionRangedChargeAnimated  a glow while the shot is ready now or on the next turn
//   ActionRangedCharged         a stronger shot while a charge (put on the owner by its charging action) holds
//   ActionRangedMiss            a chance to miss, and a hit sound
//
// See docs/action-format.md.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/board/activatables/activatable.h"
#include "model/creatures/creature_action.h"

namespace VoTech {
class VoSound;
}

namespace Kestrava {

enum class ActionRangedProximity : std::int32_t { Allowed = 0, Melee = 1, Disallowed = 2 };

// The targeting of a shot, shared by the ranged attack and the ranged targeting component: the ring of
// `rangeMin` to `range` steps around the owner (unlimited for a negative range), the proximity rule while an
// enemy stands next to the owner, and the search for a tile to shoot from.
struct RangedRules {
    CreatureStack* owner = nullptr;
    // The side the target type is read for (the owner's without one).
    const IBattlePlayer* side = nullptr;
    ActionTargetType targetType = ActionTargetType::None;
    std::int32_t range = -1;
    std::int32_t rangeMin = 0;
    std::int32_t rangeAccurate = 0;
    ActionRangedProximity proximity = ActionRangedProximity::Allowed;
    // An enemy stands next to the owner.
    bool inProximity = false;
    // Under the melee rule an adjacent target is reported as a weakened hit.
    bool halfInProximity = false;

    // Whether a stack of another side stands next to the stack.
    static bool EnemyNextTo(const CreatureStack* stack);
    bool meleeRule() const { return inProximity && proximity == ActionRangedProximity::Melee; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) const;
    // The adjacent stacks of the target type, each from the owner's tile.
    void EnumerateProximity(const std::function<bool(const ActionTarget&)>& visit) const;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) const;
    // The steps to the nearest tile from which the tile can be shot (within the ring when `checkRange`, and
    // never next to an enemy unless the rule is Allowed), and that tile; -1 and null when none is reachable.
    std::int32_t ShootingDistance(FieldTile* tile, bool checkRange, FieldTile*& from) const;
    // Whether the reach is outlined: a limited range without a minimum, smaller than the board one way.
    bool NeedsOutline() const;
};

class ActionRanged : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;

    // Whether an enemy stands next to the shooter: decided here, before the other questions are asked.
    void UpdateState() override;
    bool IsAvailable() override;
    bool HasAvailabilityDescription() override;
    std::string GetAvailabilityDescription() override;
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    ActionDamage GetDamageDisplayInfo() override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    bool CanRetaliate() override { return canRetailate; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return canProvokeRetaliation; }
    bool isRangedAttack() const override { return true; }
    bool firedInMeleeProximity() const override { return inProximity_ && proximity == ActionRangedProximity::Melee; }
    ActionDamageType damageType() const override { return damage.type; }

    bool inProximity() const { return inProximity_; }
    // The steps to the nearest tile from which the tile can be shot (within the ring when `checkRange`, and
    // never next to an enemy unless the rule is Allowed), and that tile; -1 and null when none is reachable.
    std::int32_t GetRangedDistance(FieldTile* tile, bool checkRange, FieldTile*& from);
    // The melee reach of the tile (the fallback under the Melee rule).
    std::int32_t GetMeleeDistance(FieldTile* tile, FieldTile*& from);
    // The adjacent stacks of the target type while an enemy is next to the shooter.
    void EnumerateProximityCreatureTargets(const std::function<bool(const ActionTarget&)>& visit);
    // The damage factor of a shot at the tile: half beyond the accurate distance, the proximity factor next to
    // an enemy.
    float DamageFactorAt(const FieldTile* tile) const;
    // Whether the person's choosing state outlines the reach around the shooter (`range` steps from its
    // tile): a limited range without a minimum that is smaller than the board in at least one direction.
    bool NeedsRangeOutline() const override;
    std::int32_t outlineRange() const override { return range; }

    std::int32_t rangeAccurate = 0;
    ActionRangedProximity proximity = ActionRangedProximity::Allowed;
    ActionDamage damage;
    std::vector<ActionEffect> effects;
    engine::Ref<AnimationBase> proximityAnimation;
    float proximityDamageFactor = 1;
    bool canRetailate = true;
    bool canProvokeRetaliation = true;

protected:
    IAnimation* ResolveAnimation() override;
    void Apply(FieldTile* target) override;
    std::int32_t ownerCount() const;
    RangedRules rules() const;

private:
    bool inProximity_ = false;
};

class ActionRangedChargeAnimated final : public ActionRanged {
public:
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;
    void Initialize() override;
    void NewTurn() override;
    bool Consume() override;
    // Starts the glow when the shot is ready now or next turn, stops it otherwise.
    void Animate();
    bool glowing() const { return static_cast<bool>(glow_); }

    engine::Ref<AnimationBase> chargedAnimation;

private:
    void StopGlow();

    AnimationRef glow_;
    engine::Ref<engine::Object> glowCopy_;
};

class CreatureStackEffect;

class ActionRangedCharged final : public ActionRanged {
public:
    void Fields(engine::FieldSet& f) override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    // The running shot is charged.
    bool isCharged() const { return charged_; }

    engine::Ref<AnimationBase> chargedAnimation;
    ActionDamage chargedDamage;
    std::vector<ActionEffect> chargedEffects;
    // The charge marker on the owner, set by the charging action and spent by the charged shot.
    std::weak_ptr<CreatureStackEffect> charge;
    std::int32_t chargedApplyCount = 1;

protected:
    void StartAction(FieldTile* target) override;
    IAnimation* ResolveAnimation() override;
    void Apply(FieldTile* target) override;
    void FinishAction() override;

private:
    bool hasCharge() const { return !charge.expired(); }

    bool charged_ = false;
};

class ActionRangedMiss final : public ActionRanged {
public:
    void Fields(engine::FieldSet& f) override;
    // Takes the hit sound; OnDestroy gives it back.
    void Awake() override;
    void OnDestroy() override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    bool hasApplySound() const { return static_cast<bool>(applySound_); }

    float missChance = 0;
    std::string applySound;

protected:
    void BeforeAction(FieldTile* target, ActionState& state) override;

private:
    std::shared_ptr<VoTech::VoSound> applySound_;
};

}  // namespace Kestrava
