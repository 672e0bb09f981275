// ActionBase and CreatureAction: what the creature and its scripts need of the battle's actions. The battle's
// action kinds (melee, ranged, heal, buff, spawn, spells) derive from these and fill in the behaviour; the
// creature only gives its actions their owner, initializes them, counts their turns, asks whether they can
// be used and on which tile, and starts them.
//
// Scene fields: "className", "iconSpriteBundle", "iconSprite", "isLocked".
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/effects/damage.h"

namespace Kestrava {

class CreatureStack;
class FieldTile;
class IBattlePlayer;

// The outcome of an action about to apply, as the effects of both stacks bend it.
enum class ActionResult : std::int32_t { Apply = 0, Miss = 1, Evasion = 2 };
struct ActionState {
    ActionResult result = ActionResult::Apply;
};

// What an action can do with a tile.
enum class ActionTargetCheckInfo : std::int32_t { None = 0, Action = 1, MoveAndAction = 2, ActionHalf = 3, Hint = 4 };

class ActionBase : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // The acting stack (none for the hero's spells) and the side the action belongs to.
    CreatureStack* owner() const { return owner_.get(); }
    IBattlePlayer* player() const { return player_.get(); }
    virtual void SetOwner(CreatureStack* stack);
    virtual void SetPlayer(IBattlePlayer* player);

    // One-time set-up once the owner is known.
    virtual void Initialize() {}
    // Refreshes availability, charges and cooldowns before they are asked.
    virtual void UpdateState() {}
    virtual bool IsAvailable() { return true; }
    // Spends one use; true when that ends the turn.
    virtual bool Consume() { return true; }
    // The routine that performs the action on the tile; empty when there is nothing to do.
    virtual engine::Routine Logic(FieldTile* /*tile*/) { return {}; }
    virtual ActionTargetCheckInfo CheckTarget(FieldTile* /*tile*/) { return ActionTargetCheckInfo::None; }
    // CheckTarget gives Action or ActionHalf.
    bool CanTarget(FieldTile* tile);
    // The expected damage of one use against the stack (any stack for null).
    virtual float GetAverageDamage(CreatureStack* /*enemy*/) { return 0; }
    // What effects ask of an action: whether it is a melee or a ranged attack (their specialised kinds
    // included), whether a ranged attack is fired now at close range under the melee proximity rule, and
    // the type of the damage it deals.
    virtual bool isMeleeAttack() const { return false; }
    virtual bool isRangedAttack() const { return false; }
    virtual bool firedInMeleeProximity() const { return false; }
    virtual ActionDamageType damageType() const { return ActionDamageType::None; }
    // An unavailable action that can say why still takes the tap that explains it.
    virtual bool HasAvailabilityDescription() { return false; }

    std::string className;
    std::string iconSpriteBundle;
    std::string iconSprite;
    // The authored lock of a special action.
    bool isLocked = false;

private:
    engine::Ref<CreatureStack> owner_;
    engine::Ref<IBattlePlayer> player_;
};

// An action of a creature: it counts its cooldown down at the start of each of its owner's turns.
class CreatureAction : public ActionBase {
public:
    virtual void NewTurn() {}
    // Whether the action can strike back (asked after its state update).
    virtual bool CanRetaliate() { return true; }
    // What the special-action button shows: the charges left (-1 without a limit) and the share of the
    // cooldown still to run (0..1, 0 without one).
    virtual std::int32_t GetChargesLeft() { return -1; }
    virtual float GetCooldown() { return 0; }
    // The display should animate the last change, by which share the cooldown advanced since it was shown.
    bool shouldNotify = false;
    float cooldownDelta = 0;
};

}  // namespace Kestrava
