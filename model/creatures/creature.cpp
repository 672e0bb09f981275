// The creature: set-up, actions and scripts. Playback and looks are in creature_playback.cpp.
#include "model/creatures/creature.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/animation/enumerator_animation.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/template_data.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/creature_kind.h"
#include "model/creatures/creature_looks.h"
#include "model/creatures/creature_script.h"

namespace Kestrava {

// Gives a creature its life cycle: it loads what it needs, hooks up its actions and scripts, and
// passes battle events on to them. Awake asks the looks and the sound manager for resources, and
// OnDestroy gives them back. Initialize must run before the turn, damage and death calls can reach
// any script, because it fills the script list they walk. Routines returned by the damage and
// death hooks go through StartScriptRoutine, which ties them to an animation sequence when there
// is one.
void CreatureCustomAnimation::Fields(engine::FieldSet& f) { f("name", name)("animation", animation); }

void CreatureSpriteAnimationProperties::Fields(engine::FieldSet& f) { f("name", name)("fps", fps); }

Creature::Creature() = default;
Creature::~Creature() = default;

void Creature::Fields(engine::FieldSet& f) {
    f("isShooter", isShooter)("attributes", attributes)("defaultAction", defaultAction)(
        "specialActions", specialActions)("sprite", sprite)("opacityController", opacityController)(
        "idleAnimation", idleAnimation)("moveAnimation", moveAnimation)("moveStartEvent", moveStartEvent)(
        "damagedAnimation", damagedAnimation)("deathAnimation", deathAnimation)("deathSound", deathSound)(
        "rareAnimation", rareAnimation)("fixedOrientation", fixedOrientation)("hideWaitAndDefend", hideWaitAndDefend)(
        "customAnimations", customAnimations)("spriteAnimationProperties", spriteAnimationProperties)(
        "preloadSpriteBundles", preloadSpriteBundles)("preloadSounds", preloadSounds);
    // The ranges of docs/creature-format.md: a walk of no speed would never arrive.
    GameData::ReadWithin(f, "visualHeight", visualHeight, 0.0f, 10'000.0f);
    GameData::ReadWithin(f, "moveSpeed", moveSpeed, 1.0f, 100'000.0f);
    GameData::ReadWithin(f, "moveFps", moveFps, 0.0f, 1000.0f);
    GameData::ReadWithin(f, "rareInterval", rareInterval, 0.0f, 3600.0f);
    GameData::ReadWithin(f, "rareDelta", rareDelta, 0.0f, 10.0f);
}

void Creature::Awake() {
    ICreatureLooks* looks = CreatureLooks::current();
    if (looks) looks->PreloadPicture(*this);
    if (hasOpacity()) startOpacity_ = opacity();
    // Entries without a name or an animation are dropped. When two entries share a name, the later
    // one replaces the earlier in the map.
    for (const CreatureCustomAnimation& entry : customAnimations)
        if (!entry.name.empty() && entry.animation) customAnimations_[entry.name] = entry.animation;
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    if (!deathSound.empty()) deathSound_ = sounds->RequestSound(deathSound);
    // Without looks the loop ends at once and no bundle is requested. A bundle that cannot be
    // found is only logged, so the creature still wakes without it.
    for (auto it = preloadSpriteBundles.rbegin(); looks && it != preloadSpriteBundles.rend(); ++it) {
        if (it->empty()) continue;
        if (auto bundle = looks->PreloadBundle(*it)) preloadedBundles_.push_back(std::move(bundle));
        else engine::Log::Error("creature " + object()->name() + ": no sprite bundle " + *it + " to preload");
    }
    for (auto it = preloadSounds.rbegin(); it != preloadSounds.rend(); ++it)
        if (!it->empty()) preloadedSounds_.push_back(sounds->RequestSound(*it));
}

// Undoes Awake: the current animation goes first, then each sound requested there is released once
// through the manager, and clearing the list drops this creature's holds on the bundles.
void Creature::OnDestroy() {
    ReleaseCurrent(true);
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    if (deathSound_) sounds->ReleaseSound(deathSound_);
    deathSound_.reset();
    for (auto it = preloadedSounds_.rbegin(); it != preloadedSounds_.rend(); ++it) sounds->ReleaseSound(*it);
    preloadedSounds_.clear();
    preloadedBundles_.clear();
}

void Creature::SetStack(CreatureStack* holder) { stack_ = holder; }

const GameData::CreatureMetadata* Creature::metadata() const {
    if (!object()) return nullptr;
    const CreatureKind* kind = object()->GetComponent<CreatureKind>();
    const GameData::CreatureMetadata* byName = GameData::CreatureMetadata::Find(object()->name());
    // The entry found by name is good enough when the creature carries no kind, when the kind
    // names no class, or when both agree on the class. Only a disagreement, or a name the
    // catalogue lacks, costs the scan below.
    if (!kind || kind->entry.className.empty() || (byName && byName->className == kind->entry.className)) return byName;
    // A kind whose class name is not its template's name (or a copy renamed in its scene).
    for (const GameData::CreatureMetadata* entry : GameData::CreatureMetadata::All())
        if (entry->className == kind->entry.className) return entry;
    // The kind's class is not in the catalogue either, so the entry by name is the last resort,
    // and it may be null.
    return byName;
}

void Creature::EnumerateAvailableActions(const std::function<bool(ActionBase*)>& visit) {
    // Answers whether the walk goes on. Empty slots and unavailable actions answer true and are
    // passed over, so only a false from the visitor stops it. UpdateState has to come before
    // IsAvailable, which would otherwise judge by stale state.
    auto offer = [&](CreatureAction* action) {
        if (!action) return true;
        action->UpdateState();
        return !action->IsAvailable() || visit(action);
    };
    if (!offer(defaultAction.get())) return;
    for (const auto& action : specialActions)
        if (!offer(action.get())) return;
}

std::vector<ActionBase*> Creature::AvailableActions() {
    std::vector<ActionBase*> available;
    EnumerateAvailableActions([&](ActionBase* action) {
        available.push_back(action);
        return true;
    });
    return available;
}

void Creature::Initialize(CreatureStack* holder) {
    if (initialized_) return;
    // Set before any script or action is called, so a call that comes back here during set-up
    // returns at once.
    initialized_ = true;
    stack_ = holder;
    scripts_ = object()->GetComponentsInChildren<CreatureScript>();
    // Scripts learn their stack before the actions are initialized, and hear OnInitialize only
    // after the loops below, when the actions already have their owner.
    for (CreatureScript* script : scripts_) script->Configure(holder);
    CreatureAction* standard = defaultAction.get();
    if (standard) {
        standard->SetOwner(holder);
        standard->Initialize();
    }
    for (const auto& entry : specialActions) {
        CreatureAction* action = entry.get();
        // The default action may be listed among the special ones too; it was initialized above
        // and must not be initialized again.
        if (!action || action == standard) continue;
        action->SetOwner(holder);
        action->Initialize();
    }
    for (CreatureScript* script : scripts_) script->OnInitialize();
}

void Creature::InitializeTurn() {
    if (CreatureAction* standard = defaultAction.get()) standard->NewTurn();
    for (const auto& entry : specialActions)
        if (CreatureAction* action = entry.get()) action->NewTurn();
    // Scripts come after the actions, so a script that looks at a cooldown here sees it already
    // counted for this turn.
    for (CreatureScript* script : scripts_) script->OnNewTurn();
}

// Scripts are called in list order with the caller's damage and isAlive. One that returns an empty
// routine has done its work within the call, and nothing is started for it.
void Creature::RunTakeDamageScripts(AnimationSequence* sequence, CreatureStack* dealer, ActionBase* dealerAction,
                                    IBattlePlayer* dealerPlayer, int& damage, bool& isAlive) {
    for (CreatureScript* script : scripts_)
        if (engine::Routine routine = script->OnTakeDamage(dealerAction, dealer, dealerPlayer, damage, isAlive))
            StartScriptRoutine(std::move(routine), sequence);
}

void Creature::RunDeathScripts(AnimationSequence* sequence, CreatureStack* killer, IBattlePlayer* killerPlayer) {
    for (CreatureScript* script : scripts_)
        if (engine::Routine routine = script->OnDeath(killer, killerPlayer))
            StartScriptRoutine(std::move(routine), sequence);
}

void Creature::RunNextCreatureTurnScripts(CreatureStack* next) {
    for (CreatureScript* script : scripts_) script->OnNextCreatureTurn(next);
}

void Creature::StartScriptRoutine(engine::Routine routine, AnimationSequence* sequence) {
    // With no sequence to hold up, the routine simply runs on this creature and nobody waits for
    // its end.
    if (!sequence) {
        StartRoutine(std::move(routine));
        return;
    }
    EnumeratorAnimation* wait = EnumeratorAnimation::Acquire(std::move(routine));
    if (!wait) return;
    // The sequence is told to watch the wrapper before the routine starts, so even a routine that
    // ends in its first step is already accounted for. The hold taken by Acquire is given back
    // only after both steps.
    sequence->Monitor(wait);
    StartRoutine(wait->Run());
    wait->Release();
}

}  // namespace Kestrava
