// BattleSceneSeam: the running battle as the board and the stacks see it (IBattleScene), answered by the
// battle's parts: the questions and changes by the roster, the turn loop, the stacks and the outcome, what is
// shown by the feedback and the interface's cameras. The battle scene binds it while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/board/battle_seam.h"

namespace Kestrava {

class BattleScene;

// Holds no battle state of its own, so it can be asked at any point of a turn and has nothing to
// reset between rounds.
class BattleSceneSeam final : public IBattleScene {
public:
    // Only keeps the reference. The battle makes its seam while it is itself still being
    // constructed, so nothing may be asked of it here.
    explicit BattleSceneSeam(BattleScene& battle) : battle_(battle) {}

    // Rules.
    Field* field() const override;
    IBattlePlayer* currentPlayer() const override;
    // May be null, as may the current player, when the roster's reference is empty.
    CreatureStack* actingStack() const override;
    std::int32_t currentRound() const override;
    std::int32_t actionNumber() const override;
    // Reports a hit to the sides concerned; it does not itself change hit points or counts.
    void OnCreatureDamage(CreatureStack* stack, ActionBase* action, CreatureStack* attacker, bool critical,
                          AnimationSequence* sequence) override;
    void SetCreatureDead(CreatureStack* stack) override;
    // Meant for a stack that went through SetCreatureDead, since the set-up adds its starting
    // effects again.
    void SetCreatureAlive(CreatureStack* stack) override;
    void AddMoveStackAction(CreatureStack* stack, FieldTile* tile, bool useActionPoints) override;
    engine::Object* controllerObject() const override;
    // Takes ownership of the actor, unlike the stacks, which enter the line as plain pointers.
    void AppendActor(std::unique_ptr<IBattleSceneActor> actor) override;
    CreatureStack* InstantiateCreature(const engine::Template& creature, IBattlePlayer* player, FieldTile* tile,
                                       std::int32_t count) override;
    void AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence) override;
    void AddReward(const BattleReward& reward) override;
    // A snapshot: later deaths and arrivals do not change a list already handed out.
    std::vector<CreatureStack*> AliveStacks() const override;
    CreatureStackEffect* AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                                   std::int32_t count) override;
    // Gives no sign when the effect was not there to remove.
    void RemoveEffect(CreatureStackEffect* effect) override;

    // Feedback.
    engine::Template badgeTemplate() const override;
    // Zero when there is no such camera; the same holds for the interface's.
    float worldCameraSize() const override;
    float interfaceCameraSize() const override;
    void ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical, engine::Object* customIndicator,
                          AnimationSequence* sequence) override;
    void ShowDamage(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints, bool critical,
                    AnimationSequence* sequence) override;
    void ShowDamageAndDead(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                           std::int32_t oldCount, std::int32_t newCount, bool critical,
                           AnimationSequence* sequence) override;
    // Here the third value is the amount healed, while in ShowDamage it is the hit points left.
    void ShowHealing(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t healed,
                     AnimationSequence* sequence) override;
    void ShowHealingStack(CreatureStack* stack, std::int32_t oldCount, std::int32_t newCount, std::int32_t healed,
                          AnimationSequence* sequence) override;
    void ShowMiss(CreatureStack* stack, AnimationSequence* sequence) override;
    void ShowEvasion(CreatureStack* stack, AnimationSequence* sequence) override;

private:
    // The battle must outlive the seam. It does so for the battle's own one, which is a member of
    // it.
    BattleScene& battle_;
};

}  // namespace Kestrava
