// CreatureStack: one unit on the battle board, a number of identical creatures of one kind on one tile. It
// is a field object whose tile holds it while it lives and keeps its body after it dies, and an actor of the
// battle's initiative line. It holds the kind's creature (a copy of its template, as a child), the count,
// the hit points of the top creature, the status effects acting on it and its attributes through them, its
// turn state and two scratch dictionaries for scripts and effects. The damage, healing and retaliation rules
// are its operations too (creature_stack_rules.cpp).
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "model/animation/animation.h"
#include "model/board/battle_seam.h"
#include "model/board/field_object.h"
#include "model/catalogue/creature_attributes.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/damage.h"

namespace Kestrava {

class ActionBase;
class AnimationSequence;
class Creature;
class CreatureAction;
class IStackBadge;

enum class CreatureStackIndicationType : std::int32_t { None = 0, Count = 1, Boss = 2 };
enum class BattleSceneActorType : std::int32_t { Creature = 0, InstantCreature = 1 };

// Everything in the battle's initiative line.
class IBattleSceneActor {
public:
    virtual ~IBattleSceneActor() = default;
    virtual std::int32_t initiative() = 0;
    virtual float order() const = 0;
    virtual std::int32_t extraOrder() const = 0;
    virtual bool isWaitingOrder() const = 0;
    virtual BattleSceneActorType actorType() const = 0;
    virtual bool expired() const = 0;
    virtual void StartTurn() = 0;
    virtual void FinishTurn() = 0;
};

class CreatureStack : public FieldObject, public IBattleSceneActor {
public:
    static constexpr const char* DontRetaliateKey = "DontRetaliate";
    // Logs every damage computation (a development switch, off when a run starts).
    static bool& debugDamage();

    CreatureStack();
    ~CreatureStack() override;
    void Fields(engine::FieldSet& f) override;

    FieldObjectType type() const override { return FieldObjectType::Creature; }
    // A dead stack does not block its tile.
    bool isPassable() const override { return isDead; }

    // The initiative line.
    std::int32_t initiative() override;
    float order() const override { return randomSort; }
    std::int32_t extraOrder() const override { return 0; }
    bool isWaitingOrder() const override { return isWaiting; }
    BattleSceneActorType actorType() const override { return BattleSceneActorType::Creature; }
    bool expired() const override { return isDead; }
    void StartTurn() override {}
    void FinishTurn() override { hasFinishedTurn = true; }

    // The controlling side: the one that won the stack over while it still exists, else its owner.
    IBattlePlayer* player() const;
    IBattlePlayer* startPlayer() const { return startPlayer_.get(); }
    // The owner before Initialize (builders and tests; Initialize sets it again).
    void SetPlayer(IBattlePlayer* player) { startPlayer_ = player; }

    // The object that draws the creature, and the creature component on it (null when it has none).
    engine::Object* creatureObject() const;
    Creature* creature() const;
    // The creature's drawing depth: the z of its own object, x and y kept.
    void SetCreatureZ(float z);
    // Whether the body shows: the creature's visibility, or for a bare object its active flag.
    bool isCreatureVisible() const;
    void SetCreatureVisible(bool visible);

    // Queries.
    // count × the kind's leadership.
    std::int32_t power() const;
    // The top creature's hit points and the full ones below it.
    std::int32_t totalHitPoints();
    bool hasEffects() const { return !effects.empty(); }
    // Movement points left this turn.
    std::int32_t GetActionPoints();
    // Scratch data for the whole battle, and for the battle's current action only.
    std::map<std::string, std::any>& scriptData() { return scriptData_; }
    std::map<std::string, std::any>& perActionData();
    // Whether the battle's current action put the key into the per-action data; unlike perActionData it
    // clears nothing left by an earlier action, so the checks that only ask change no stack.
    bool HasPerActionData(const std::string& key) const;
    // The attributes through every effect, recomputed when marked dirty; a change of maximum hit points
    // keeps the damage the top creature has taken and never kills it.
    const GameData::CreatureAttributes& GetEffectiveAttributes();
    // Applies the effects of the given kinds to a caller's record (the creature card).
    void ApplyEffectsToAttributes(GameData::CreatureAttributes& attributes, CreatureStackEffectType types) const;

    // Changes.
    void Initialize(IBattlePlayer* player);
    // Moves to the world x, y (z kept) and puts the creature at the board depth of that row.
    void SetPosition(engine::Vec2 position);
    void SetAttributesDirty() { isDirty_ = true; }
    // Appends the effect and makes this stack its target (stacking and activation are the battle's).
    void AddEffectToList(std::shared_ptr<CreatureStackEffect> effect);
    // Takes the effect out of the list; false when it was not there.
    bool RemoveEffectFromList(const CreatureStackEffect* effect);
    std::shared_ptr<CreatureStackEffect> FindEffect(const CreatureStackEffect* effect) const;
    // The arrow and the persistent visual of the stack's effects.
    void RefreshEffectIndication();
    CreatureStackEffectIndication effectIndication() const { return effectIndication_; }
    CreatureStackEffect* currentVisualEffect() const { return currentVisualEffect_; }
    void SetEffectivePlayer(IBattlePlayer* player);
    // Asks for a change of controller (null: back to the owner); the battle makes it at a safe point with
    // ApplySideChange (at once outside a battle).
    void RequestEffectivePlayer(IBattlePlayer* player);
    void ApplySideChange();
    bool hasSideChangePending() const { return sideChangePending_; }
    // Raises the dead stack where it fell; false (and nothing changed) unless it is dead, still has its tile,
    // that tile is free and the count is at least 1.
    bool Resurrect(std::int32_t newCount);

    // Turn hooks of the battle's turn loop.
    void NewTurn() { retaliated_ = 0; }
    void ResetTurn();
    void InitializeTurn();
    void NextCreatureTurn(CreatureStack* stack);

    // The badge (creature_stack_badge.cpp): its parts shown for a living stack, hidden, the health bar and
    // order label while the stack is looked at, the turn-order text, the help mark.
    void ShowIndication();
    void HideIndication();
    void ShowBar();
    void HideBar();
    void SetOrder(const std::string& value);
    void SetDamageIndicator(ActionBase* /*action*/) {}
    void SetHelpEnabled(bool enabled);
    // The help button fired this frame.
    bool CheckHelpClicked() const;

    // The damage rules (creature_stack_rules.cpp).
    static DamageData CalculateDamageData(CreatureStack* defender, CreatureStack* attacker, const ActionBase* action,
                                          const ActionDamage& damage, float factor);
    static DamageData CalculateDamageData(CreatureStack* defender, CreatureStack* attacker, std::int32_t attackerCount,
                                          const ActionBase* action, const DamageInput& input,
                                          std::ostringstream* log = nullptr);
    static DamageData CalculateDamageDataWithEffects(CreatureStack* defender, CreatureStack* attacker,
                                                     std::int32_t attackerCount, const ActionBase* action,
                                                     DamageInput input, std::ostringstream* log = nullptr);
    // One rolled hit against this stack: the critical draw first (only when it can go either way), then the
    // spread.
    std::int32_t CalculateDamageValueWithEffects(CreatureStack* attacker, std::int32_t attackerCount,
                                                 ActionBase* action, const DamageInput& input, std::ostringstream* log,
                                                 bool& critical);
    static std::int32_t ProcessDamageValueEffects(std::int32_t value, CreatureStack* defender, CreatureStack* attacker,
                                                  ActionBase* action, bool critical);
    // A hit from an action; the hit points removed.
    std::int32_t TakeActionDamage(CreatureStack* attacker, ActionBase* action, const ActionDamage& damage, float factor,
                                  AnimationSequence* sequence);
    std::int32_t TakeActionDamage(CreatureStack* attacker, std::int32_t attackerCount, ActionBase* action,
                                  const ActionDamage& damage, float factor, AnimationSequence* sequence);
    // A fixed hit: no defence, factor, critical or effect hook.
    void TakeRawDamage(CreatureStack* attacker, ActionBase* action, std::int32_t value, bool runScripts,
                       bool animateCreature, AnimationSequence* sequence, engine::Object* customIndicator = nullptr);
    // Healing of a living stack (a dead one is left alone).
    void TakeHealing(CreatureStack* healer, ActionBase* action, std::int32_t value, CreatureStackHealing mode,
                     AnimationSequence* sequence);
    void Die(AnimationSequence* sequence, CreatureStack* killer, IBattlePlayer* killerPlayer);
    // The action to strike back at the target with, or null.
    CreatureAction* CheckRetaliate(CreatureStack* retaliationTarget, bool checkProximity);
    // The same with adjacency required and availability tested; counts the retaliation.
    CreatureAction* Retaliate(CreatureStack* retaliationTarget);

    std::int32_t retaliated() const { return retaliated_; }
    std::int32_t lastRoundDamaged() const { return lastRoundDamaged_; }

    // Authored and state.
    std::int32_t count = 0;
    bool initialized = false;
    std::int32_t startCount = 0;
    std::optional<std::int32_t> originalIndex;
    bool isSummoned = false;
    float randomSort = 0;
    std::int32_t hitPoints = 0;
    CreatureStackIndicationType indicationType = CreatureStackIndicationType::Count;
    bool showHealthBar = false;
    bool hasFinishedTurn = false;
    bool isWaiting = false;
    bool isDead = false;
    std::int32_t actionPointsSpent = 0;
    // Oldest first.
    std::vector<std::shared_ptr<CreatureStackEffect>> effects;
    std::int32_t consequentDamagesTaken = 0;
    // The rounds the computer player waits before it uses the stack's special actions.
    std::int32_t specialsAIDelay = 0;
    // The badge, made from the battle's template at Initialize (none outside a battle).
    engine::Ref<IStackBadge> indication;

private:
    void ShowOutcome(std::int32_t oldHitPoints, std::int32_t oldCount, std::int32_t total, std::int32_t damage,
                     bool isAlive, bool critical, bool animateCreature, CreatureStack* attacker, ActionBase* action,
                     AnimationSequence* sequence);
    void CountConsecutiveDamage(CreatureStack* attacker);
    void StopVisual();
    void CreateIndication();
    // The badge shows the count and health as they are now.
    void UpdateIndication();

    engine::Ref<engine::Object> creatureObject_;
    engine::Ref<IBattlePlayer> startPlayer_;
    engine::Ref<IBattlePlayer> effectivePlayer_;
    engine::Ref<IBattlePlayer> requestedPlayer_;
    bool sideChangePending_ = false;
    std::int32_t retaliated_ = 0;
    bool isDirty_ = true;
    std::optional<GameData::CreatureAttributes> attributes_;
    std::map<std::string, std::any> scriptData_;
    std::map<std::string, std::any> perActionData_;
    std::int32_t perActionDataNumber_ = -1;
    std::int32_t lastRoundDamaged_ = 0;
    CreatureStackEffectIndication effectIndication_ = CreatureStackEffectIndication::None;
    CreatureStackEffect* currentVisualEffect_ = nullptr;
    std::any currentVisualCookie_;
    engine::Ref<CreatureStackEffectVisual> currentVisual_;
};

// Lends a stack an extra, immediate turn (a called ally) without touching its own movement budget.
class InstantCreatureActor final : public IBattleSceneActor {
public:
    explicit InstantCreatureActor(CreatureStack* stack, IBattleSceneActor* donor = nullptr);

    std::int32_t initiative() override { return initiative_; }
    float order() const override { return order_; }
    std::int32_t extraOrder() const override { return extraOrder_; }
    bool isWaitingOrder() const override { return isWaitingOrder_; }
    BattleSceneActorType actorType() const override { return BattleSceneActorType::InstantCreature; }
    bool expired() const override;
    void StartTurn() override;
    void FinishTurn() override;
    CreatureStack* stack() const { return stack_.get(); }

private:
    engine::Ref<CreatureStack> stack_;
    std::int32_t initiative_ = 0;
    float order_ = 0;
    std::int32_t extraOrder_ = 0;
    bool isWaitingOrder_ = false;
    std::int32_t actionPointsSpent_ = 0;
};

}  // namespace Kestrava
