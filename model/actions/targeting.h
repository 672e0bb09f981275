// Targeting components: the part of a targeted action (a creature's targeted ability, a hero spell) that
// decides its targets. The component sits on the action's object; the action hands it every question about
// targets: what kind of target it takes, whether a tile is one now, how far the owner walks first and from
// where, which stacks are targets, and how a target tile is highlighted while the player chooses.
//
//   ActionTargetingBuff           stacks (or free tiles) of a side within `range` steps of the owner
//   ActionTargetingBuffAbilities  the same, only stacks whose creature has a special action
//   ActionTargetingBuffLevel      the same, only creatures of `maxLevel` stars or fewer
//   ActionTargetingBuffNoSkip     the same, never an empty tile nor a stack that skips its turn
//   ActionTargetingInfernalPoints the free tiles under the mission's infernal points
//   ActionTargetingMove           a free tile the owner can stand on within `range` walking steps
//   ActionTargetingPlaceCreature  a free tile for a creature within `range` steps
//   ActionTargetingRaiseCreature  the same, over a corpse whose kind's name starts with no ignored prefix
//   ActionTargetingPlaceItem      a free tile for an item within `range` steps
//   ActionTargetingProximity      a free tile for a placeable within `proximity` steps of the side's stack
//   ActionTargetingRanged         a shot's ring of distances and proximity rule, as the ranged attack's
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/actions/action_ranged.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

enum class FieldTileAccent : std::int32_t;
class Creature;
class Placeable;

class ActionTargetingBase : public engine::Component {
public:
    ActionBase* action() const { return action_.get(); }
    IBattlePlayer* player() const { return player_.get(); }
    CreatureStack* owner() const { return owner_.get(); }
    void SetPlayer(IBattlePlayer* side) { player_ = side; }

    // Takes the action, and its owner and side as they are now.
    virtual void Initialize(ActionBase* action);
    // A new owner; its starting side becomes the component's side.
    virtual void SetOwner(CreatureStack* stack);
    // Refreshes what the component caches of the board.
    virtual void UpdateState() {}
    virtual ActionTargetType GetTargetType() = 0;
    virtual ActionTargetCheckInfo CheckTarget(FieldTile* tile) = 0;
    // The steps the owner walks before it can act on the tile (-1: it cannot), and the tile it acts from.
    virtual std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) = 0;
    // Changes the highlight of a tile the player may choose.
    virtual void ModifyTileAccent(FieldTile* /*tile*/, ActionTargetCheckInfo /*check*/, FieldTileAccent& /*accent*/) {}
    virtual void StartWaitingState(WaitingForPlayerActionState* /*state*/) {}
    virtual void FinishWaitingState(WaitingForPlayerActionState* /*state*/) {}
    // The reach the person's choosing state outlines around the owner's tile; 0 for none.
    virtual std::int32_t OutlinedRange() { return 0; }
    // The stacks that are targets now, computed one by one as `visit` takes them (false stops): for an
    // exact creature target type, the living stacks of that side (all for AnyCreature), each with the walk
    // its owner needs when it can walk it this turn.
    virtual void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit);

    // Whether a tile is a target of the type for the side: an empty tile with the free-tile bit when
    // nothing stands there; a stack for AnyCreature, or of the side with the ally bit, or of another side
    // with the enemy bit (with a side only).
    static bool SideTest(FieldTile* tile, ActionTargetType type, const IBattlePlayer* side);

private:
    engine::Ref<ActionBase> action_;
    engine::Ref<IBattlePlayer> player_;
    engine::Ref<CreatureStack> owner_;
};

// An action whose targets its targeting component decides.
class ITargetedAction {
public:
    virtual ~ITargetedAction() = default;
    virtual ActionTargetingBase* GetTargeting() = 0;
};

class ActionTargetingBuff : public ActionTargetingBase {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetType GetTargetType() override { return targetType; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    std::int32_t OutlinedRange() override;

    ActionTargetType targetType = ActionTargetType::None;
    std::int32_t range = -1;
};

class ActionTargetingBuffAbilities final : public ActionTargetingBuff {
public:
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
};

class ActionTargetingBuffLevel final : public ActionTargetingBuff {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;

    std::int32_t maxLevel = 0;
};

class ActionTargetingBuffNoSkip final : public ActionTargetingBuff {
public:
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
};

class ActionTargetingInfernalPoints final : public ActionTargetingBase {
public:
    void Fields(engine::FieldSet& f) override;
    void UpdateState() override { loaded_ = false; }
    ActionTargetType GetTargetType() override { return ActionTargetType::FreeTile; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    void ModifyTileAccent(FieldTile* tile, ActionTargetCheckInfo check, FieldTileAccent& accent) override;
    // The candidate tiles, loaded again after each UpdateState.
    const std::vector<FieldTile*>& currentTargets();

    std::int32_t maxPoints = 5;
    engine::Template creature;

private:
    void Load();

    bool loaded_ = false;
    std::vector<FieldTile*> targets_;
};

// The kinds that take a free tile near the owner.
class ActionTargetingTile : public ActionTargetingBase {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetType GetTargetType() override { return ActionTargetType::FreeTile; }
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;

    std::int32_t range = -1;

protected:
    // With an owner: range 0 takes no tile; a limited range takes none farther than it (board steps).
    bool WithinRange(FieldTile* tile) const;
};

class ActionTargetingMove final : public ActionTargetingTile {
public:
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
};

class ActionTargetingPlaceCreature : public ActionTargetingTile {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;

    // The creature placed; the owner's kind when empty.
    engine::Template creature;
};

class ActionTargetingRaiseCreature final : public ActionTargetingPlaceCreature {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    void ModifyTileAccent(FieldTile* tile, ActionTargetCheckInfo check, FieldTileAccent& accent) override;

    std::vector<std::string> ignorePrefixes;
};

class ActionTargetingPlaceItem final : public ActionTargetingTile {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;

    engine::Template item;
};

class ActionTargetingProximity final : public ActionTargetingBase {
public:
    void Fields(engine::FieldSet& f) override;
    ActionTargetType GetTargetType() override { return ActionTargetType::FreeTile; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;

    engine::Template placeableType;
    std::int32_t proximity = 1;
};

class ActionTargetingRanged final : public ActionTargetingBase {
public:
    void Fields(engine::FieldSet& f) override;
    void UpdateState() override;
    ActionTargetType GetTargetType() override { return targetType; }
    ActionTargetCheckInfo CheckTarget(FieldTile* tile) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    void EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) override;
    std::int32_t OutlinedRange() override;
    bool inProximity() const { return inProximity_; }

    ActionTargetType targetType = ActionTargetType::None;
    std::int32_t range = -1;
    std::int32_t rangeMin = 0;
    std::int32_t rangeAccurate = 0;
    ActionRangedProximity proximity = ActionRangedProximity::Allowed;
    bool reduceMeleeDamage = true;

private:
    RangedRules rules() const;

    bool inProximity_ = false;
};

}  // namespace Kestrava
