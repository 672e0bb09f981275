// Summons and chests, and the fade-in of what appears.
#include "model/actions/action_spawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/actions/action_looks.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"
#include "render/opacity/opacity_controllable.h"

namespace Kestrava {
namespace {

using GameData::Quantity::Clamp;

std::int32_t LeadershipOf(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->leadership : 0;
}

}  // namespace

// AppearAnimation

AppearAnimation* AppearAnimation::Attach(engine::Object* appeared, VoTech::IVoOpaque* picture) {
    if (!appeared) return nullptr;
    auto* appear = appeared->AddComponent<AppearAnimation>();
    appear->picture_ = picture;
    if (picture) picture->SetOpacity(0);
    return appear;
}

AppearAnimation* AppearAnimation::Attach(engine::Object* appeared, Creature* body) {
    AppearAnimation* appear = Attach(appeared, static_cast<VoTech::IVoOpaque*>(nullptr));
    if (!appear) return nullptr;
    appear->creature = body;
    if (body && body->hasOpacity()) {
        appear->fadedCreature_ = body;
        body->SetPictureOpacity(0);
    }
    return appear;
}

bool AppearAnimation::fades() const { return picture_.get() || fadedCreature_.get(); }

float AppearAnimation::opacity() const {
    if (const VoTech::IVoOpaque* picture = picture_.get()) return picture->opacity();
    const Creature* body = fadedCreature_.get();
    return body ? body->opacity() : 0;
}

void AppearAnimation::SetOpacity(float value) {
    if (VoTech::IVoOpaque* picture = picture_.get()) picture->SetOpacity(value);
    else if (Creature* body = fadedCreature_.get()) body->SetPictureOpacity(value);
}

void AppearAnimation::ReleaseAnimationSequence(AnimationSequence* sequence) {
    if (sequence_ == sequence) sequence_ = nullptr;
}

void AppearAnimation::Play() {
    finished_ = false;
    phase_ = Phase::FirstFrame;
    playedFrame_ = engine::Engine::current().time().frameCount;
}

void AppearAnimation::Stop() {
    SetOpacity(1);
    phase_ = Phase::Done;
    finished_ = true;
}

void AppearAnimation::Appear() {
    if (Creature* c = creature.get(); c && !creatureAction.empty())
        if (IAnimation* played = c->SetAction(creatureAction); played && sequence_) sequence_->Monitor(played);
    if (sound)
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->PlaySound(sound);
}

void AppearAnimation::Update() {
    switch (phase_) {
        case Phase::Idle:
        case Phase::Done: return;
        case Phase::FirstFrame:
            if (engine::Engine::current().time().frameCount == playedFrame_ && waitFor != Loading::None) return;
            phase_ = Phase::Loading;
            [[fallthrough]];
        case Phase::Loading: {
            if (waitFor != Loading::None) {
                if (const IActionLooks* looks = ActionLooks::current(); looks && looks->picturesLoading()) return;
                const VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
                if (waitFor == Loading::TexturesAndSounds && sounds && sounds->isLoading()) return;
            }
            Appear();
            phase_ = Phase::Fading;
            if (!animateOpacity) SetOpacity(1);
            return;
        }
        case Phase::Fading: {
            if (fades() && animateOpacity) {
                const float next = opacity() + FadeSpeed * engine::Engine::current().time().deltaTime;
                SetOpacity(std::min(1.0f, next));
                if (next < 1) return;
            }
            phase_ = Phase::Done;
            finished_ = true;
            if (CreatureStack* stack = activateTileOf.get(); stack && sequence_)
                if (IBattleScene* battle = BattleSeam::current()) battle->AnimateTileActions(stack, sequence_);
            return;
        }
    }
}

// SummonSettings

void SummonSettings::Fields(engine::FieldSet& f) {
    f("spawnCountPercent", spawnCountPercent)("spawnLeadershipPercent", spawnLeadershipPercent)("spawnLeadership",
                                                                                                spawnLeadership);
    f("spawnCount", spawnCount)("creature", creature)("markSummoned", markSummoned)("summonAnimation", summonAnimation);
    f("summonSound", summonSound);
}

const GameData::CreatureMetadata* SummonSettings::SummonedKind() const {
    std::string name = creature.path;
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (name.empty() && creature.data) name = creature.data->value("name", std::string());
    return name.empty() ? nullptr : GameData::CreatureMetadata::Find(name);
}

std::int32_t SummonSettings::SummonedLeadership() const {
    const GameData::CreatureMetadata* kind = SummonedKind();
    return kind ? kind->leadership : 0;
}

std::int32_t SummonSettings::Count(const CreatureStack* owner) const {
    std::int64_t n = 0;
    const std::int64_t each = SummonedLeadership();
    if (owner) {
        if (spawnCountPercent > 0) {
            n = static_cast<std::int64_t>(owner->startCount) * spawnCountPercent / 100;
            if (n > 0) return Clamp(n);
        } else if (spawnLeadershipPercent > 0 && each > 0) {
            n = static_cast<std::int64_t>(LeadershipOf(owner)) * owner->count * spawnLeadershipPercent / (each * 100);
            if (n > 0) return Clamp(n);
        }
    }
    if (spawnLeadership > 0 && each > 0) {
        n = spawnLeadership / each;
        if (n > 0) return Clamp(n);
    }
    return spawnCount > 0 ? spawnCount : Clamp(n);
}

CreatureStack* SummonSettings::Summon(AnimatedActionBase& action, FieldTile* target, std::int32_t count,
                                      const std::shared_ptr<VoTech::VoSound>& sound, bool activateTile) const {
    IBattleScene* battle = BattleSeam::current();
    if (count < 1 || !battle) return nullptr;
    FieldTile* tile = PlaceNear(target, [](FieldTile* t) { return t->IsFreeForCreature(nullptr); });
    if (!tile) return nullptr;
    CreatureStack* stack = battle->InstantiateCreature(creature, action.player(), tile, count);
    if (!stack) return nullptr;
    stack->isSummoned = markSummoned;
    Creature* body = stack->creature();
    const CreatureStack* owner = action.owner();
    if (body && owner && owner->creature()) body->Look(owner->creature()->isLookingLeft());
    AppearAnimation* appear = AppearAnimation::Attach(stack->object(), body);
    appear->creatureAction = summonAnimation;
    appear->sound = sound;
    if (activateTile) appear->activateTileOf = stack;
    if (AnimationSequence* sequence = action.animationSequence()) sequence->Play(appear);
    return stack;
}

std::shared_ptr<VoTech::VoSound> SummonSettings::RequestSound() const {
    if (summonSound.empty()) return nullptr;
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    return sounds ? sounds->RequestSound(summonSound) : nullptr;
}

void SummonSettings::ReleaseSound(std::shared_ptr<VoTech::VoSound>& sound) {
    if (!sound) return;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(sound);
    sound.reset();
}

// ActionSpawn

void ActionSpawn::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    summon.Fields(f);
}

void ActionSpawn::Awake() {
    LegacyCreatureAction::Awake();
    summonSound_ = summon.RequestSound();
}

void ActionSpawn::OnDestroy() {
    LegacyCreatureAction::OnDestroy();
    SummonSettings::ReleaseSound(summonSound_);
}

bool ActionSpawn::IsAvailable() { return LegacyCreatureAction::IsAvailable() && GetCount() > 0; }

std::int32_t ActionSpawn::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    const CreatureStack* self = owner();
    from = self ? self->tile() : nullptr;
    return 0;
}

void ActionSpawn::Apply(FieldTile* target) { summon.Summon(*this, target, GetCount(), summonSound_, false); }

// ActionChest

void ActionChest::Fields(engine::FieldSet& f) {
    LegacyCreatureAction::Fields(f);
    f("chestPrototype", chestPrototype)("coinsMin", coinsMin)("coinsMax", coinsMax)("coinsCountAbsolute",
                                                                                    coinsCountAbsolute);
    f("orientAsOwner", orientAsOwner)("animateOpacity", animateOpacity)("waitForTextures", waitForTextures);
}

std::int32_t ActionChest::GetDistanceToAct(FieldTile* /*tile*/, FieldTile*& from) {
    const CreatureStack* self = owner();
    from = self ? self->tile() : nullptr;
    return 0;
}

std::int32_t ActionChest::GetCoins() const {
    // One draw from coinsMin to coinsMax, both included.
    const auto draw = [this]() -> std::int64_t {
        if (coinsMax <= coinsMin) return coinsMin;
        return engine::Random::Range(coinsMin,
                                     coinsMax == std::numeric_limits<std::int32_t>::max() ? coinsMax : coinsMax + 1);
    };
    const CreatureStack* self = owner();
    if (!self || coinsCountAbsolute) return Clamp(draw());
    const std::int64_t s = self->startCount;
    if (s <= 0) return Clamp(draw() * s);
    const std::int64_t own = std::min<std::int64_t>(s, 10);
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < own; ++i) total += draw();
    total += (s - own) * draw();
    return Clamp(total);
}

void ActionChest::Apply(FieldTile* target) {
    IBattleScene* battle = BattleSeam::current();
    if (!battle || chestPrototype.empty()) return;
    const std::int32_t coins = GetCoins();
    if (coins < 1 && coinsMax > 0) return;
    engine::Object* made =
        engine::Engine::current().Instantiate(chestPrototype, target ? target->transform().position() : engine::Vec3{});
    auto* chest = made ? made->GetComponent<Chest>() : nullptr;
    if (!chest) {
        engine::Log::Error("the chest template of " + className + " holds no chest");
        if (made) engine::Destroy(made);
        return;
    }
    FieldTile* tile = SummonSettings::PlaceNear(target, [chest](FieldTile* t) { return t->IsFreeFor(chest); });
    chest->rewards.clear();
    if (coins >= 1) chest->rewards.push_back(BattleReward{coins});
    if (tile) made->transform().SetPosition(tile->transform().position());
    if (!tile || !battle->PlaceObject(chest, tile)) {
        engine::Destroy(made);
        return;
    }
    const CreatureStack* self = owner();
    if (orientAsOwner && self && self->creature() && self->creature()->isLookingLeft()) {
        engine::Vec3 scale = made->transform().localScale();
        scale.x = -scale.x;
        made->transform().SetLocalScale(scale);
    }
    engine::Object* picture = chest->sprite.get();
    AppearAnimation* appear =
        AppearAnimation::Attach(made, picture ? picture->GetComponent<VoTech::IVoOpaque>() : nullptr);
    appear->waitFor = waitForTextures ? AppearAnimation::Loading::Textures : AppearAnimation::Loading::None;
    appear->animateOpacity = animateOpacity;
    if (AnimationSequence* sequence = animationSequence()) sequence->Play(appear);
}

}  // namespace Kestrava
