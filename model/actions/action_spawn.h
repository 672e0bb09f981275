// Actions that put something new on the board: a summoned stack (ActionSpawn) and a chest of gold
// (ActionChest). Each finds a tile (the chosen one, else its first free neighbour in direction order), has the
// battle make the new thing there, and lets it fade in as an animation of the use, so the use ends only once
// it is fully visible. Every application fades in on its own: two summons in one use do not share a fade.
//
// See docs/action-format.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/animation/animation_base.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature_action.h"

namespace VoTech {
class IVoOpaque;
class VoSound;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class CreatureMetadata;
}

class Creature;

// The fade-in of something that just appeared: after a frame (and, when asked, once pictures and sounds have
// loaded) the creature plays its appearing action (the sequence waits for it too) and the sound plays; then
// the picture goes from transparent to opaque in half a second (or at once). At the end a summoned stack may
// activate what lies on its tile, inside the same sequence. A component on the new object, one per
// appearance.
class AppearAnimation final : public AnimationBase {
public:
    static constexpr float FadeSpeed = 2.0f;

    // Makes the picture transparent and returns the animation that brings it in.
    static AppearAnimation* Attach(engine::Object* appeared, VoTech::IVoOpaque* picture);
    // The same for a creature's picture (none: nothing fades), which the creature also plays.
    static AppearAnimation* Attach(engine::Object* appeared, Creature* body);

    bool isFinished() override { return finished_; }
    void SetAnimationSequence(AnimationSequence* sequence) override { sequence_ = sequence; }
    void ReleaseAnimationSequence(AnimationSequence* sequence) override;
    void Play() override;
    void Stop() override;
    void Update() override;

    // What waits for loading: textures and sounds, textures only, or nothing.
    enum class Loading { TexturesAndSounds, Textures, None };
    Loading waitFor = Loading::TexturesAndSounds;
    bool animateOpacity = true;
    // Played by the creature once loading has settled.
    engine::Ref<Creature> creature;
    std::string creatureAction;
    std::shared_ptr<VoTech::VoSound> sound;
    // The stack that activates its tile's objects at the end.
    engine::Ref<CreatureStack> activateTileOf;

private:
    enum class Phase { Idle, FirstFrame, Loading, Fading, Done };
    void Appear();
    // What fades in: the picture, else the creature's picture; false when there is neither.
    bool fades() const;
    float opacity() const;
    void SetOpacity(float opacity);

    engine::Ref<VoTech::IVoOpaque> picture_;
    engine::Ref<Creature> fadedCreature_;
    AnimationSequence* sequence_ = nullptr;
    Phase phase_ = Phase::Idle;
    std::int64_t playedFrame_ = -1;
    bool finished_ = false;
};

// What a summon makes and how many: the count rules shared by the summoning kinds.
struct SummonSettings {
    std::int32_t spawnCountPercent = 0;
    std::int32_t spawnLeadershipPercent = 0;
    std::int32_t spawnLeadership = 0;
    std::int32_t spawnCount = 0;
    engine::Template creature;
    bool markSummoned = true;
    std::string summonAnimation;
    std::string summonSound;

    void Fields(engine::FieldSet& f);
    // The catalogue entry of the summoned kind (by the template's name); null when the catalogue does not
    // know it.
    const GameData::CreatureMetadata* SummonedKind() const;
    // The leadership of one creature of the summoned kind; 0 when the catalogue does not know it.
    std::int32_t SummonedLeadership() const;
    // The creatures a summon of this owner makes (integer arithmetic, saturated): a share of its starting
    // count, else a share of its stack's leadership in creatures of the summoned kind, else a fixed budget in
    // creatures, else the fixed count, else what the last rule gave. A kind or an owner of leadership 0
    // pays nothing (no division by it).
    std::int32_t Count(const CreatureStack* owner) const;
    // The tile a new object goes to: the chosen one when `free` says so, else its first free neighbour in
    // direction order; null when none is.
    template <class FreeFn>
    static FieldTile* PlaceNear(FieldTile* target, FreeFn free);
    // Makes `count` creatures for the action's side on the target (or its first free neighbour), facing as
    // the owner faces, transparent, with their fade-in played in the use's sequence. The new stack, or null
    // when no tile was free or the battle refused.
    CreatureStack* Summon(AnimatedActionBase& action, FieldTile* target, std::int32_t count,
                          const std::shared_ptr<VoTech::VoSound>& sound, bool activateTile) const;
    // The summon sound, taken while the action lives and given back when it goes.
    std::shared_ptr<VoTech::VoSound> RequestSound() const;
    static void ReleaseSound(std::shared_ptr<VoTech::VoSound>& sound);
};

// A summon whose tile is chosen by the target type and range of the action.
class ActionSpawn final : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;
    bool IsAvailable() override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    std::int32_t GetCount() const { return summon.Count(owner()); }

    SummonSettings summon;

protected:
    void Apply(FieldTile* target) override;

private:
    std::shared_ptr<VoTech::VoSound> summonSound_;
};

// A chest with the owner's gold: one draw per creature of its starting count up to ten, and one more draw
// for all the others together.
class ActionChest final : public LegacyCreatureAction {
public:
    void Fields(engine::FieldSet& f) override;
    std::int32_t GetDistanceToAct(FieldTile* tile, FieldTile*& from) override;
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    // The gold of a new chest, saturated at the largest count.
    std::int32_t GetCoins() const;

    engine::Template chestPrototype;
    std::int32_t coinsMin = 1;
    std::int32_t coinsMax = 1;
    bool coinsCountAbsolute = false;
    bool orientAsOwner = false;
    bool animateOpacity = true;
    bool waitForTextures = true;

protected:
    void Apply(FieldTile* target) override;
};

template <class FreeFn>
FieldTile* SummonSettings::PlaceNear(FieldTile* target, FreeFn free) {
    if (!target) return nullptr;
    if (free(target)) return target;
    for (FieldTile* next : target->neighbours())
        if (free(next)) return next;
    return nullptr;
}

}  // namespace Kestrava
