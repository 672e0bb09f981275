// BattleStacks: the stacks that enter and leave the battle, and their effects.
#include "battle/battle_stacks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_feedback.h"
#include "battle/battle_player.h"
#include "battle/battle_roster.h"
#include "battle/components/script_runner.h"
#include "battle/scene_scripts.h"
#include "battle/stack_builders.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/effects/effect_rules.h"
#include "model/items/item_effects.h"
#include "model/saves/save.h"

namespace Kestrava {

// The dealer's side hears first, then the receiver's. When both stacks belong to one player, that
// player gets both calls. A side that is not a BattlePlayer is passed over.
void BattleStacks::OnCreatureDamage(CreatureStack* receiver, ActionBase* action, CreatureStack* dealer, bool critical,
                                    AnimationSequence* sequence) {
    if (dealer)
        if (auto* player = dynamic_cast<BattlePlayer*>(dealer->player()))
            player->OnCreatureDamageDealt(dealer, action, receiver, critical, sequence);
    if (receiver)
        if (auto* player = dynamic_cast<BattlePlayer*>(receiver->player()))
            player->OnCreatureDamageTaken(receiver, action, dealer, critical, sequence);
}

CreatureStackEffect* BattleStacks::AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player,
                                             CreatureStack* target, std::int32_t count) {
    return EffectRules::Apply(builder, player, target, count);
}

bool BattleStacks::RemoveEffectFromStack(CreatureStackEffect* effect) {
    CreatureStack* stack = effect ? effect->target() : nullptr;
    // The check comes first so that the removal rules do not run for an effect that has already
    // left its target's list.
    if (!stack || !stack->FindEffect(effect)) return false;
    EffectRules::Remove(effect);
    return true;
}

// Cleans and takes out the effects the filter accepts, and returns true when at least one left the
// list. The copied shared pointers also keep each effect alive through its own cleaning.
bool BattleStacks::RemoveEffects(CreatureStack* stack, const std::function<bool(CreatureStackEffect*)>& filter) {
    if (!stack || stack->effects.empty() || !filter) return false;
    // A copy: cleaning an effect may change the list.
    const std::vector<std::shared_ptr<CreatureStackEffect>> effects = stack->effects;
    bool removed = false;
    for (const auto& effect : effects) {
        if (!filter(effect.get())) continue;
        effect->Clean();
        // The call stands before the || on purpose. The other way round, the first success would
        // short-circuit the rest, and a second match would be cleaned but stay in the list.
        removed = stack->RemoveEffectFromList(effect.get()) || removed;
    }
    // The refresh is done once for the whole batch, and not at all when nothing was removed.
    if (removed) {
        stack->SetAttributesDirty();
        stack->RefreshEffectIndication();
    }
    return removed;
}

bool BattleStacks::RemoveCastedEffects(CreatureStack* stack) {
    return RemoveEffects(stack,
                         [](CreatureStackEffect* effect) { return effect->type() == CreatureStackEffectType::Casted; });
}

// Adds the stack's starting effects and moves its hit points by as much as its maximum changed, so
// existing damage is carried over rather than healed.
void BattleStacks::InitializeCreature(CreatureStack* stack) {
    if (!stack) return;
    const std::int64_t hitPoints = stack->hitPoints;
    // Must be read before any effect is added, because the difference to the later maximum is what
    // counts.
    const std::int64_t maxBefore = stack->GetEffectiveAttributes().maxHitPoints;
    IBattlePlayer* owner = stack->startPlayer();
    if (owner && owner->side() == static_cast<int>(PlayerSide::Player)) {
        stack->AddEffectToList(std::make_shared<PlayerAttributesEffect>());
        if (auto* side = dynamic_cast<BattlePlayer*>(owner)) side->AddCreatureEffects(stack);
    }
    ItemEffects::AddTo(stack, ItemEffects::OfEquipped(GameData::Save::Current()->Player()));
    EffectRules::AddCreatureFeatures(stack);
    // The scripts run before the maximum is read again, so hit points they grant are part of the
    // difference too.
    BattleScriptRunner::Run<CreatureStack*>(
        roster_.scripts, [](BattleSceneScriptBase* script, CreatureStack* s) { script->InitializeCreatureStack(s); },
        stack);
    stack->SetAttributesDirty();
    const std::int64_t maxAfter = stack->GetEffectiveAttributes().maxHitPoints;
    // With 20 hit points and a maximum going from 25 to 30, the stack gets 20 + 5 = 25. With 3 hit
    // points and a maximum falling from 25 to 20, the sum is -2 and the stack is kept at 1. The
    // sum is made in 64 bits, so it cannot overflow before it is clamped.
    stack->hitPoints =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(hitPoints + (maxAfter - maxBefore), 1, INT32_MAX));
    // A newcomer must match the others while the indications are switched off.
    if (!feedback_.indicationVisible()) stack->HideIndication();
    stack->RefreshEffectIndication();
}

void BattleStacks::SetCreatureDead(CreatureStack* stack) {
    if (!stack) return;
    roster_.alive.Remove(stack);
    // Looping over a copy keeps the walk valid if cleaning an effect changes the stack's own list.
    const std::vector<std::shared_ptr<CreatureStackEffect>> effects = stack->effects;
    for (const auto& effect : effects) effect->Clean();
    stack->effects.clear();
    stack->SetAttributesDirty();
    stack->RefreshEffectIndication();
}

// Death emptied the effect list, so the full set-up is run again. The total is not touched,
// because a dead stack stays in it.
void BattleStacks::SetCreatureAlive(CreatureStack* stack) {
    if (!stack) return;
    InitializeCreature(stack);
    roster_.alive.Add(stack);
    PlaceInLine(stack);
}

// The arguments are checked before anything is created, so a refusal there leaves the board and
// the roster unchanged.
CreatureStack* BattleStacks::InstantiateCreature(const engine::Template& creature, IBattlePlayer* side, FieldTile* tile,
                                                 std::int32_t count) {
    if (creature.empty()) {
        engine::Log::Error("Invalid creature");
        return nullptr;
    }
    auto* player = dynamic_cast<BattlePlayer*>(side);
    if (!player) {
        engine::Log::Error("Invalid player");
        return nullptr;
    }
    Field* board = roster_.field.get();
    if (!tile || !board || !tile->IsFreeForCreature(nullptr)) {
        engine::Log::Error("Invalid target tile");
        return nullptr;
    }
    engine::Engine& eng = engine::Engine::current();
    engine::Object* copy = eng.Instantiate(creature, tile->transform().position());
    Creature* body = copy ? copy->GetComponent<Creature>() : nullptr;
    if (!body) {
        // The template has no Creature on it; the copy is destroyed so that it does not stay
        // behind on the board.
        if (copy) engine::Destroy(copy);
        engine::Log::Error("Invalid creature");
        return nullptr;
    }
    // The stack is made by hand below, so a builder that came with the template is taken off the
    // copy.
    if (auto* builder = copy->GetComponent<CreatureStackBuilderBase>()) engine::Destroy(builder);
    const GameData::CreatureMetadata* kind = body->metadata();
    engine::Object* stackObject = engine::Object::Create(kind ? kind->className : copy->name());
    // The holder goes to the copy's place before the copy is put under it, so both stand on the
    // same spot.
    stackObject->transform().SetPosition(copy->transform().position());
    auto* stack = stackObject->AddComponent<CreatureStack>();
    copy->SetParent(stackObject);
    stack->count = std::max(1, count);
    // The side, the roster and the tile come before the set-up: InitializeCreature asks the stack
    // for its owner, and the scene scripts it runs meet a stack that is already on the board.
    player->AddCreature(stack);
    roster_.total.Add(stack);
    roster_.alive.Add(stack);
    board->AssignStackToTile(stack, tile);
    InitializeCreature(stack);
    PlaceInLine(stack);
    return stack;
}

// Hands the line a plain pointer together with the stack acting at this moment, so the place
// depends on when in the round it is called.
void BattleStacks::PlaceInLine(IBattleSceneActor* actor) {
    roster_.initiativeLine.PlaceInLine(actor, roster_.currentStack.get());
}

}  // namespace Kestrava
