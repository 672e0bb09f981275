// BattleFeedback: the numbers, bars, counts, marks and badges the battle shows on the board.
#include "battle/battle_feedback.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_roster.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/creatures/creature.h"
#include "render/text/text_label.h"

namespace Kestrava {

namespace {

// Turns changes in a stack's hit points and numbers into things seen on the board. Short-lived
// pieces are copied from templates: animations are handed to the step's sequence, which waits for
// them, while number and mark indicators are placed over the stack's tile and not waited for.
// Lasting pieces, the bars, badges and turn-order numbers, are updated across all stacks of the
// roster, with one flag remembering whether they may be shown. Missing templates simply leave
// their piece out.
std::int32_t MaxHitPoints(CreatureStack* stack) { return std::max(1, stack->GetEffectiveAttributes().maxHitPoints); }

// Takes 64 bits so a sum can be passed in before it is cut to range: with a maximum of 100, -5
// becomes 0 and 120 becomes 100.
std::int32_t ClampHitPoints(std::int64_t value, std::int32_t max) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, max));
}

// max must not be 0; MaxHitPoints, which supplies it, gives at least 1.
float Fraction(std::int32_t hitPoints, std::int32_t max) {
    return static_cast<float>(hitPoints) / static_cast<float>(max);
}

// Hands the animation to the step's sequence, which waits for it, and starts it.
void Play(IAnimation* animation, AnimationSequence* sequence) {
    if (!animation) return;
    // Registered before it starts, so the sequence already knows the animation when it begins to
    // play.
    if (sequence) sequence->Monitor(animation);
    animation->Play();
}

// An animation of kind T copied from its template; null when there is none or the copy is not a T.
template <class T>
T* CopyAnimation(const engine::Template& prototype) {
    if (prototype.empty()) return nullptr;
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {0, 0, 0});
    T* animation = copy ? copy->GetComponent<T>() : nullptr;
    // A copy without the wanted component would otherwise stay behind in the scene with nobody
    // holding it.
    if (!animation && copy) engine::Destroy(copy);
    return animation;
}

// Stacks the copy above the stack's tile with its number; a copy that is no indicator is destroyed.
engine::Object* StackIndicator(CreatureStack* stack, engine::Object* copy, const std::string* value) {
    // Takes charge of the copy: it is either placed on the tile and returned, or destroyed with
    // null returned.
    if (!copy) return nullptr;
    auto* indicator = copy->GetComponent<FieldTileIndicator>();
    FieldTile* tile = stack ? stack->tile() : nullptr;
    if (!indicator || !tile) {
        engine::Destroy(copy);
        return nullptr;
    }
    // Marks pass no value and keep the text their template came with.
    if (value)
        if (VoTech::VoTextLabel* label = indicator->value.get()) label->SetText(*value);
    const Creature* creature = stack->creature();
    // The creature's height is passed along for placing the indicator; a stack without a creature
    // uses 0.
    tile->AddIndicator(indicator, creature ? creature->visualHeight : 0);
    return copy;
}

}  // namespace

engine::Object* BattleFeedback::ShowDamageNumber(CreatureStack* stack, std::int32_t value,
                                                 const engine::Template& indicator) {
    if (!stack || indicator.empty()) return nullptr;
    const std::string text = std::to_string(value);
    return StackIndicator(stack, engine::Engine::current().Instantiate(indicator, stack->transform().position()),
                          &text);
}

void BattleFeedback::ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical,
                                      engine::Object* customIndicator, AnimationSequence* /*sequence*/) {
    if (!stack) return;
    // The ordinary templates serve only when no custom indicator is given. A custom one is copied
    // like a template, so the object passed in is not itself placed on the board.
    if (!customIndicator) {
        ShowDamageNumber(stack, damage,
                         critical ? templates.criticalDamageIndicatorPrototype : templates.damageIndicatorPrototype);
        return;
    }
    const std::string text = std::to_string(damage);
    StackIndicator(stack, engine::Engine::current().Instantiate(*customIndicator, stack->transform().position()),
                   &text);
}

// The stack must not be null, since its maximum is read here; the callers check that and clamp
// both values, which keeps the fractions between 0 and 1.
void BattleFeedback::PlayHitBar(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                                AnimationSequence* sequence) {
    auto* animation = CopyAnimation<CreatureHitAnimation>(templates.creatureHitAnimationPrototype);
    if (!animation) return;
    const std::int32_t max = MaxHitPoints(stack);
    animation->Configure(stack, Fraction(from, max), Fraction(to, max), critical);
    Play(animation, sequence);
}

void BattleFeedback::PlayCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to,
                                     AnimationSequence* sequence) {
    auto* animation = CopyAnimation<CreatureCountAnimation>(templates.creatureCountAnimationPrototype);
    if (!animation) return;
    animation->Configure(stack, from, to);
    Play(animation, sequence);
}

void BattleFeedback::ShowDamage(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                                AnimationSequence* sequence) {
    if (!stack) return;
    const std::int32_t max = MaxHitPoints(stack);
    from = ClampHitPoints(from, max);
    to = ClampHitPoints(to, max);
    // Compared after clamping, so a loss that happens wholly above the maximum shows no bar: with
    // a maximum of 50, going from 70 to 60 is 50 to 50.
    if (to < from) PlayHitBar(stack, from, to, critical, sequence);
}

void BattleFeedback::ShowDamageAndDead(CreatureStack* stack, std::int32_t /*from*/, std::int32_t /*to*/,
                                       std::int32_t deadFrom, std::int32_t deadTo, bool /*critical*/,
                                       AnimationSequence* sequence) {
    // Only the change in count is animated; the hit points and the critical flag are not used.
    if (stack) PlayCountChange(stack, deadFrom, deadTo, sequence);
}

// Shows what was really restored, not what was offered: with a maximum of 50, healing 30 from 40
// moves the bar from 40 to 50 and shows 10. At full health there is no bar, but the number 0 still
// appears.
void BattleFeedback::ShowHealing(CreatureStack* stack, std::int32_t from, std::int32_t value,
                                 AnimationSequence* sequence) {
    if (!stack) return;
    const std::int32_t max = MaxHitPoints(stack);
    const std::int32_t low = ClampHitPoints(from, max);
    const std::int32_t high = ClampHitPoints(static_cast<std::int64_t>(from) + value, max);
    if (high > low) PlayHitBar(stack, low, high, false, sequence);
    ShowDamageNumber(stack, std::max(0, high - low), templates.healingIndicatorPrototype);
}

void BattleFeedback::ShowHealingStack(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t value,
                                      AnimationSequence* sequence) {
    if (!stack) return;
    PlayCountChange(stack, from, to, sequence);
    // The value is shown as given, without the clamping ShowHealing does, because this change is
    // in creatures and not limited to one creature's hit points.
    ShowDamageNumber(stack, value, templates.healingIndicatorPrototype);
}

void BattleFeedback::ShowStackCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to,
                                          AnimationSequence* sequence) {
    if (stack) PlayCountChange(stack, from, to, sequence);
}

void BattleFeedback::ShowMark(CreatureStack* stack, const engine::Template& indicator) {
    if (!stack) return;
    if (!indicator.empty())
        StackIndicator(stack, engine::Engine::current().Instantiate(indicator, stack->transform().position()), nullptr);
    // Plays even when the mark has no template, and both misses and evasions use this one sound.
    // It is held only if LoadSounds found a sound manager.
    if (missSound_) VoTech::VoSoundManager::current()->PlaySound(missSound_);
}

void BattleFeedback::ShowMiss(CreatureStack* stack) { ShowMark(stack, templates.missIndicatorPrototype); }

void BattleFeedback::ShowEvasion(CreatureStack* stack) { ShowMark(stack, templates.evasionIndicatorPrototype); }

void BattleFeedback::ShowIndication() {
    indicationVisible_ = true;
    for (CreatureStack* stack : roster_.total.stacks()) stack->ShowIndication();
}

void BattleFeedback::HideIndication() {
    indicationVisible_ = false;
    for (CreatureStack* stack : roster_.total.stacks()) stack->HideIndication();
}

void BattleFeedback::ShowBars() {
    // Bars stay away while the indication is hidden, so a request to show them cannot undo
    // HideIndication.
    if (!indicationVisible_) return;
    // The order numbers are brought up to date first, so the bars do not appear with old ones.
    SetOrderIndication();
    for (CreatureStack* stack : roster_.total.stacks()) stack->ShowBar();
}

void BattleFeedback::HideBars() {
    for (CreatureStack* stack : roster_.total.stacks()) stack->HideBar();
}

void BattleFeedback::SetOrderIndication() {
    const std::vector<IBattleSceneActor*> line = roster_.initiativeLine.actors();
    for (CreatureStack* stack : roster_.total.stacks()) {
        // Dead stacks are passed over and keep the last number they were given.
        if (stack->isDead) continue;
        const auto at = std::find(line.begin(), line.end(), static_cast<IBattleSceneActor*>(stack));
        // Places are counted from 1: the stack at the head of the line shows 1, and a living stack
        // that is not in the line shows a dash.
        stack->SetOrder(at == line.end() ? std::string("-") : std::to_string(at - line.begin() + 1));
    }
}

void BattleFeedback::ClearDamageBars() {
    for (CreatureStack* stack : roster_.total.stacks()) {
        stack->SetDamageIndicator(nullptr);
        // A stack may have no badge, and a badge no damage indicator, so each is checked before
        // its hint is cleared.
        if (CreatureStackIndication* badge = BadgeOf(stack))
            if (CreatureDamageIndicator* hint = badge->damageIndicator.get()) hint->Clear();
    }
}

void BattleFeedback::LoadSounds() {
    // Without a sound manager the sound stays empty, and marks are then shown silently.
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current())
        missSound_ = sounds->RequestSound(MissSound);
}

void BattleFeedback::ReleaseSounds() {
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current(); sounds && missSound_)
        sounds->ReleaseSound(missSound_);
    // Cleared even if the manager is already gone, so that a second call does not release the same
    // sound twice.
    missSound_.reset();
}

}  // namespace Kestrava
