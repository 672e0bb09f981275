// What the battle shows on the board while it runs (numbers, bars, counts, misses, badges), the effects it
// applies and removes, and the set-up of the stacks that enter the battle, die, come back or are made.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/components/script_runner.h"
#include "battle/scene_scripts.h"
#include "battle/stack_builders.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/animation/animation_sequence.h"
#include "model/board/field_object.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/effects/effect_rules.h"
#include "model/items/item_effects.h"
#include "model/saves/save.h"
#include "render/text/text_label.h"

namespace Kestrava {

namespace {

// Turns battle events into visible feedback and sets up stacks as they enter, die or return. The
// Show methods for hits, heals and marks copy a template through StackIndicator or CopyAnimation,
// which destroy a copy that lacks the needed component. InstantiateCreature builds a stack and
// registers it with its player, the creature lists and its tile; InitializeCreature then adds its
// effects and PlaceInLine offers it to the initiative line. SetCreatureAlive repeats those last
// two steps. SetCreatureDead strips the effects and takes the stack out of aliveCreatures_, but
// not out of totalCreatures_.
std::int32_t MaxHitPoints(CreatureStack* stack) { return std::max(1, stack->GetEffectiveAttributes().maxHitPoints); }

// Takes 64 bits so that a sum of two 32-bit values can be clamped before it is narrowed.
std::int32_t ClampHitPoints(std::int64_t value, std::int32_t max) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, max));
}

// The divisor comes from MaxHitPoints, which gives at least 1, so there is no division by zero.
float Fraction(std::int32_t hitPoints, std::int32_t max) {
    return static_cast<float>(hitPoints) / static_cast<float>(max);
}

// Hands the animation to the step's sequence, which waits for it, and starts it.
void Play(IAnimation* animation, AnimationSequence* sequence) {
    if (!animation) return;
    if (sequence) sequence->Monitor(animation);
    animation->Play();
}

// An animation of kind T copied from its template; null when there is none or the copy is not a T.
template <class T>
T* CopyAnimation(const engine::Template& prototype) {
    if (prototype.empty()) return nullptr;
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {0, 0, 0});
    T* animation = copy ? copy->GetComponent<T>() : nullptr;
    // A copy without a T has no further use and would otherwise stay in the scene.
    if (!animation && copy) engine::Destroy(copy);
    return animation;
}

// Stacks the copy above the stack's tile with its number; a copy that is no indicator is destroyed.
engine::Object* StackIndicator(CreatureStack* stack, engine::Object* copy, const std::string* value) {
    // The copy belongs to this function from here on: it is either attached to the tile and
    // returned, or destroyed, so callers need not clean up.
    if (!copy) return nullptr;
    auto* indicator = copy->GetComponent<FieldTileIndicator>();
    FieldTile* tile = stack ? stack->tile() : nullptr;
    if (!indicator || !tile) {
        engine::Destroy(copy);
        return nullptr;
    }
    if (value)
        if (VoTech::VoTextLabel* label = indicator->value.get()) label->SetText(*value);
    const Creature* creature = stack->creature();
    tile->AddIndicator(indicator, creature ? creature->visualHeight : 0);
    return copy;
}

}  // namespace

engine::Object* BattleScene::ShowDamageNumber(CreatureStack* stack, std::int32_t value, const engine::Template& indicator) {
    if (!stack || indicator.empty()) return nullptr;
    const std::string text = std::to_string(value);
    return StackIndicator(stack, engine::Engine::current().Instantiate(indicator, stack->transform().position()), &text);
}

void BattleScene::ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical, engine::Object* customIndicator,
                                   AnimationSequence* /*sequence*/) {
    if (!stack) return;
    if (!customIndicator) {
        ShowDamageNumber(stack, damage, critical ? criticalDamageIndicatorPrototype : damageIndicatorPrototype);
        return;
    }
    // The given indicator is itself only a model: a copy of it is placed, and the critical flag
    // has no effect on this branch.
    const std::string text = std::to_string(damage);
    StackIndicator(stack, engine::Engine::current().Instantiate(*customIndicator, stack->transform().position()), &text);
}

void BattleScene::PlayHitBar(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                             AnimationSequence* sequence) {
    auto* animation = CopyAnimation<CreatureHitAnimation>(creatureHitAnimationPrototype);
    if (!animation) return;
    // The stack must not be null here; the callers check it. The ends become shares of the
    // maximum: 30 to 12 of 40 runs from 0.75 to 0.3. Healing uses the same bar with the ends
    // rising.
    const std::int32_t max = MaxHitPoints(stack);
    animation->Configure(stack, Fraction(from, max), Fraction(to, max), critical);
    Play(animation, sequence);
}

void BattleScene::PlayCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence) {
    auto* animation = CopyAnimation<CreatureCountAnimation>(creatureCountAnimationPrototype);
    if (!animation) return;
    animation->Configure(stack, from, to);
    Play(animation, sequence);
}

void BattleScene::ShowDamage(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                             AnimationSequence* sequence) {
    if (!stack) return;
    const std::int32_t max = MaxHitPoints(stack);
    // With a maximum of 40, 55 to -3 becomes 40 to 0. Values that meet after clamping, such as 55
    // to 45, play nothing.
    from = ClampHitPoints(from, max);
    to = ClampHitPoints(to, max);
    if (to < from) PlayHitBar(stack, from, to, critical, sequence);
}

void BattleScene::ShowDamageAndDead(CreatureStack* stack, std::int32_t /*from*/, std::int32_t /*to*/, std::int32_t deadFrom,
                                    std::int32_t deadTo, bool /*critical*/, AnimationSequence* sequence) {
    if (stack) PlayCountChange(stack, deadFrom, deadTo, sequence);
}

void BattleScene::ShowHealing(CreatureStack* stack, std::int32_t from, std::int32_t value, AnimationSequence* sequence) {
    if (!stack) return;
    const std::int32_t max = MaxHitPoints(stack);
    const std::int32_t low = ClampHitPoints(from, max);
    // The number shows what was really gained: with a maximum of 40, healing 10 from 35 gives a
    // bar from 35 to 40 and the number 5. At full health there is no bar, but a 0 is still passed
    // on as the number.
    const std::int32_t high = ClampHitPoints(static_cast<std::int64_t>(from) + value, max);
    if (high > low) PlayHitBar(stack, low, high, false, sequence);
    ShowDamageNumber(stack, std::max(0, high - low), healingIndicatorPrototype);
}

void BattleScene::ShowHealingStack(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t value,
                                   AnimationSequence* sequence) {
    if (!stack) return;
    PlayCountChange(stack, from, to, sequence);
    ShowDamageNumber(stack, value, healingIndicatorPrototype);
}

void BattleScene::ShowStackCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence) {
    if (stack) PlayCountChange(stack, from, to, sequence);
}

void BattleScene::ShowMark(CreatureStack* stack, const engine::Template& indicator) {
    if (!stack) return;
    if (!indicator.empty())
        StackIndicator(stack, engine::Engine::current().Instantiate(indicator, stack->transform().position()), nullptr);
    // The sound does not depend on the indicator, so a mark with an empty template is still heard.
    // A miss and an evasion share it.
    if (missSound_) VoTech::VoSoundManager::current()->PlaySound(missSound_);
}

void BattleScene::ShowMiss(CreatureStack* stack, AnimationSequence* /*sequence*/) { ShowMark(stack, missIndicatorPrototype); }

void BattleScene::ShowEvasion(CreatureStack* stack, AnimationSequence* /*sequence*/) {
    ShowMark(stack, evasionIndicatorPrototype);
}

void BattleScene::ShowIndication() {
    // The flag outlives this call: ShowBars obeys it, and InitializeCreature hides the indication
    // of a stack set up while it is false.
    indicationVisible_ = true;
    for (CreatureStack* stack : totalCreatures_.stacks()) stack->ShowIndication();
}

void BattleScene::HideIndication() {
    indicationVisible_ = false;
    for (CreatureStack* stack : totalCreatures_.stacks()) stack->HideIndication();
}

void BattleScene::ShowBars() {
    if (!indicationVisible_) return;
    SetOrderIndication();
    for (CreatureStack* stack : totalCreatures_.stacks()) stack->ShowBar();
}

void BattleScene::HideBars() {
    for (CreatureStack* stack : totalCreatures_.stacks()) stack->HideBar();
}

void BattleScene::SetOrderIndication() {
    const std::vector<IBattleSceneActor*> line = initiativeLine_.actors();
    for (CreatureStack* stack : totalCreatures_.stacks()) {
        if (stack->isDead) continue;
        const auto at = std::find(line.begin(), line.end(), static_cast<IBattleSceneActor*>(stack));
        // Places count from 1: the second actor gives 2, and extra actors in the line take up
        // numbers too. A stack outside the line shows a dash.
        stack->SetOrder(at == line.end() ? std::string("-") : std::to_string(at - line.begin() + 1));
    }
}

void BattleScene::ClearDamageBars() {
    for (CreatureStack* stack : totalCreatures_.stacks()) {
        stack->SetDamageIndicator(nullptr);
        if (CreatureStackIndication* badge = stack->indication.get())
            if (CreatureDamageIndicator* hint = badge->damageIndicator.get()) hint->Clear();
    }
}

void BattleScene::OnCreatureDamage(CreatureStack* receiver, ActionBase* action, CreatureStack* dealer, bool critical,
                                   AnimationSequence* sequence) {
    // The dealer's side hears of the hit before the receiver's. A null stack, or a player that is
    // not a BattlePlayer, is passed over.
    if (dealer)
        if (auto* player = dynamic_cast<BattlePlayer*>(dealer->player()))
            player->OnCreatureDamageDealt(dealer, action, receiver, critical, sequence);
    if (receiver)
        if (auto* player = dynamic_cast<BattlePlayer*>(receiver->player()))
            player->OnCreatureDamageTaken(receiver, action, dealer, critical, sequence);
}

CreatureStackEffect* BattleScene::AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player,
                                            CreatureStack* target, std::int32_t count) {
    return EffectRules::Apply(builder, player, target, count);
}

bool BattleScene::RemoveEffectFromStack(CreatureStackEffect* effect) {
    CreatureStack* stack = effect ? effect->target() : nullptr;
    // An effect that is no longer in its target's list is refused, so it is not removed twice.
    if (!stack || !stack->FindEffect(effect)) return false;
    EffectRules::Remove(effect);
    return true;
}

bool BattleScene::RemoveEffects(CreatureStack* stack, const std::function<bool(CreatureStackEffect*)>& filter) {
    if (!stack || stack->effects.empty() || !filter) return false;
    // A copy: cleaning an effect may change the list.
    const std::vector<std::shared_ptr<CreatureStackEffect>> effects = stack->effects;
    bool removed = false;
    for (const auto& effect : effects) {
        if (!filter(effect.get())) continue;
        effect->Clean();
        // The removal stands on the left of ||; on the right it would be skipped once removed was
        // true, and later effects would be cleaned but stay in the list.
        removed = stack->RemoveEffectFromList(effect.get()) || removed;
    }
    if (removed) {
        stack->SetAttributesDirty();
        stack->RefreshEffectIndication();
    }
    return removed;
}

bool BattleScene::RemoveCastedEffects(CreatureStack* stack) {
    return RemoveEffects(stack, [](CreatureStackEffect* effect) { return effect->type() == CreatureStackEffectType::Casted; });
}

void BattleScene::InitializeCreature(CreatureStack* stack) {
    if (!stack) return;
    // Both values are read before any effect is added, because the change in the maximum is
    // applied to the hit points at the end.
    const std::int64_t hitPoints = stack->hitPoints;
    const std::int64_t maxBefore = stack->GetEffectiveAttributes().maxHitPoints;
    IBattlePlayer* owner = stack->startPlayer();
    if (owner && owner->side() == static_cast<int>(PlayerSide::Player)) {
        stack->AddEffectToList(std::make_shared<PlayerAttributesEffect>());
        if (auto* side = dynamic_cast<BattlePlayer*>(owner)) side->AddCreatureEffects(stack);
    }
    ItemEffects::AddTo(stack, ItemEffects::OfEquipped(GameData::Save::Current()->Player()));
    EffectRules::AddCreatureFeatures(stack);
    ScriptRunner::Run<CreatureStack*>(
        scripts_, [](BattleSceneScriptBase* script, CreatureStack* s) { script->InitializeCreatureStack(s); }, stack);
    stack->SetAttributesDirty();
    const std::int64_t maxAfter = stack->GetEffectiveAttributes().maxHitPoints;
    // A rise in the maximum is added to the hit points: 20 with a maximum going from 25 to 40
    // becomes 35. A fall never kills: 3 with a maximum going from 30 to 20 gives -7, which is
    // raised to 1.
    stack->hitPoints = static_cast<std::int32_t>(std::clamp<std::int64_t>(hitPoints + (maxAfter - maxBefore), 1, INT32_MAX));
    if (!indicationVisible_) stack->HideIndication();
    stack->RefreshEffectIndication();
}

void BattleScene::SetCreatureDead(CreatureStack* stack) {
    if (!stack) return;
    aliveCreatures_.Remove(stack);
    // The loop runs over a copy, which keeps the effects alive and the iteration valid if Clean
    // changes the list.
    const std::vector<std::shared_ptr<CreatureStackEffect>> effects = stack->effects;
    for (const auto& effect : effects) effect->Clean();
    stack->effects.clear();
    stack->SetAttributesDirty();
    stack->RefreshEffectIndication();
}

void BattleScene::SetCreatureAlive(CreatureStack* stack) {
    if (!stack) return;
    // The set-up adds the effects afresh, which fits a stack whose list SetCreatureDead emptied.
    // It comes before PlaceInLine so that the stack is ranked with its effects on it.
    InitializeCreature(stack);
    aliveCreatures_.Add(stack);
    PlaceInLine(stack);
}

CreatureStack* BattleScene::InstantiateCreature(const engine::Template& creature, IBattlePlayer* side, FieldTile* tile,
                                                std::int32_t count) {
    // The arguments are checked before anything is created, so a refusal up to the tile check
    // leaves the board and the lists as they were.
    if (creature.empty()) {
        engine::Log::Error("Invalid creature");
        return nullptr;
    }
    auto* player = dynamic_cast<BattlePlayer*>(side);
    if (!player) {
        engine::Log::Error("Invalid player");
        return nullptr;
    }
    Field* board = field_.get();
    if (!tile || !board || !tile->IsFreeForCreature(nullptr)) {
        engine::Log::Error("Invalid target tile");
        return nullptr;
    }
    engine::Engine& eng = engine::Engine::current();
    engine::Object* copy = eng.Instantiate(creature, tile->transform().position());
    Creature* body = copy ? copy->GetComponent<Creature>() : nullptr;
    if (!body) {
        // The copy already exists at this point, so it must be destroyed before giving up.
        if (copy) engine::Destroy(copy);
        engine::Log::Error("Invalid creature");
        return nullptr;
    }
    // The stack is put together by hand below, so the copy's own builder component is taken off.
    if (auto* builder = copy->GetComponent<CreatureStackBuilderBase>()) engine::Destroy(builder);
    const GameData::CreatureMetadata* kind = body->metadata();
    engine::Object* stackObject = engine::Object::Create(kind ? kind->className : copy->name());
    stackObject->transform().SetPosition(copy->transform().position());
    auto* stack = stackObject->AddComponent<CreatureStack>();
    copy->SetParent(stackObject);
    stack->count = std::max(1, count);
    // The stack joins its player, the lists and its tile before InitializeCreature, which asks for
    // the starting player to choose the effects. The line comes last, when the set-up is done.
    player->AddCreature(stack);
    totalCreatures_.Add(stack);
    aliveCreatures_.Add(stack);
    board->AssignStackToTile(stack, tile);
    InitializeCreature(stack);
    PlaceInLine(stack);
    return stack;
}

}  // namespace Kestrava
