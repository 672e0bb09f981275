// BattleSceneSeam: the seam's questions, changes and feedback, each answered by the part of the battle it
// belongs to.
#include "battle/battle_scene_seam.h"

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/graphics/camera.h"

namespace Kestrava {

// Nothing is cached in the seam: each question is put to the battle at the time of the call, so a
// new round or acting stack shows at once.
Field* BattleSceneSeam::field() const { return battle_.field(); }
IBattlePlayer* BattleSceneSeam::currentPlayer() const { return battle_.roster().currentPlayer.get(); }
// The reference is unwrapped to a raw pointer, so the caller gets no share in the stack's lifetime
// and should not keep the pointer across turns.
CreatureStack* BattleSceneSeam::actingStack() const { return battle_.roster().currentStack.get(); }
std::int32_t BattleSceneSeam::currentRound() const { return battle_.roster().currentRound; }
std::int32_t BattleSceneSeam::actionNumber() const { return battle_.roster().actionNumber; }

// The first stack is the one that was hit. BattleStacks takes the same order as receiver and
// dealer, and skips whichever of the two is null.
void BattleSceneSeam::OnCreatureDamage(CreatureStack* stack, ActionBase* action, CreatureStack* attacker, bool critical,
                                       AnimationSequence* sequence) {
    battle_.stacks().OnCreatureDamage(stack, action, attacker, critical, sequence);
}

// Death takes the stack out of the living and strips its effects, but leaves it in the roster's
// total.
void BattleSceneSeam::SetCreatureDead(CreatureStack* stack) { battle_.stacks().SetCreatureDead(stack); }
// Raising sets the stack up anew and gives it a place in the initiative line again.
void BattleSceneSeam::SetCreatureAlive(CreatureStack* stack) { battle_.stacks().SetCreatureAlive(stack); }

void BattleSceneSeam::AddMoveStackAction(CreatureStack* stack, FieldTile* tile, bool useActionPoints) {
    battle_.turns().AddMoveStackAction(stack, tile, useActionPoints);
}

// This is the object that carries the BattleScene component, the one the scene's builder placed.
engine::Object* BattleSceneSeam::controllerObject() const { return battle_.object(); }

// Ownership moves into the initiative line and the caller's pointer is empty afterwards. Unlike
// BattleStacks::PlaceInLine, this does not hand over the acting stack to place the actor against.
void BattleSceneSeam::AppendActor(std::unique_ptr<IBattleSceneActor> actor) {
    battle_.roster().initiativeLine.Append(std::move(actor));
}

// The result is null when the creature, the player or the tile is refused, so callers must check
// it.
CreatureStack* BattleSceneSeam::InstantiateCreature(const engine::Template& creature, IBattlePlayer* player,
                                                    FieldTile* tile, std::int32_t count) {
    return battle_.stacks().InstantiateCreature(creature, player, tile, count);
}

void BattleSceneSeam::AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence) {
    battle_.turns().AnimateTileActions(stack, sequence);
}

void BattleSceneSeam::AddReward(const BattleReward& reward) { battle_.outcome().AddReward(reward); }
// The list is returned by value. A caller may kill stacks while looping over it without upsetting
// the loop, but a stack that died meanwhile is still in its copy.
std::vector<CreatureStack*> BattleSceneSeam::AliveStacks() const { return battle_.aliveCreatures(); }

CreatureStackEffect* BattleSceneSeam::AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player,
                                                CreatureStack* target, std::int32_t count) {
    return battle_.stacks().AddEffect(builder, player, target, count);
}

// The answer whether the effect was found is dropped here; an effect that is not in its target's
// list is passed over silently.
void BattleSceneSeam::RemoveEffect(CreatureStackEffect* effect) { battle_.stacks().RemoveEffectFromStack(effect); }

engine::Template BattleSceneSeam::badgeTemplate() const {
    return battle_.feedback().templates.creatureStackIndicationPrototype;
}

// Zero stands for a missing camera, so a caller that divides by the size must test it first.
float BattleSceneSeam::worldCameraSize() const {
    const engine::Camera* camera = battle_.hud().worldCamera();
    return camera ? camera->orthographicSize() : 0;
}

float BattleSceneSeam::interfaceCameraSize() const {
    const engine::Camera* camera = battle_.hud().uiCamera();
    return camera ? camera->orthographicSize() : 0;
}

void BattleSceneSeam::ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical,
                                       engine::Object* customIndicator, AnimationSequence* sequence) {
    battle_.feedback().ShowDamageNumber(stack, damage, critical, customIndicator, sequence);
}

void BattleSceneSeam::ShowDamage(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                                 bool critical, AnimationSequence* sequence) {
    battle_.feedback().ShowDamage(stack, oldHitPoints, newHitPoints, critical, sequence);
}

// Takes hit points and counts both as before and after values, so the change in either is left to
// the feedback to work out.
void BattleSceneSeam::ShowDamageAndDead(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                                        std::int32_t oldCount, std::int32_t newCount, bool critical,
                                        AnimationSequence* sequence) {
    battle_.feedback().ShowDamageAndDead(stack, oldHitPoints, newHitPoints, oldCount, newCount, critical, sequence);
}

// Takes the amount healed, not the new total, unlike ShowDamage. A stack going from 30 to 40 hit
// points is passed as 30 and 10.
void BattleSceneSeam::ShowHealing(CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t healed,
                                  AnimationSequence* sequence) {
    battle_.feedback().ShowHealing(stack, oldHitPoints, healed, sequence);
}

void BattleSceneSeam::ShowHealingStack(CreatureStack* stack, std::int32_t oldCount, std::int32_t newCount,
                                       std::int32_t healed, AnimationSequence* sequence) {
    battle_.feedback().ShowHealingStack(stack, oldCount, newCount, healed, sequence);
}

// A miss and an evasion are shown without the caller's sequence: the parameter stays unnamed and
// is not passed on.
void BattleSceneSeam::ShowMiss(CreatureStack* stack, AnimationSequence*) { battle_.feedback().ShowMiss(stack); }
void BattleSceneSeam::ShowEvasion(CreatureStack* stack, AnimationSequence*) { battle_.feedback().ShowEvasion(stack); }

}  // namespace Kestrava
