// Activatables: placeables on the battle board that act on the stack that reaches them. A stack that ends a
// move on a tile (or is teleported or spawned there) activates the tile's activatables one after another;
// each activation is a routine the battle runs to its end. Every kind detaches itself from all the tiles it
// covers when it activates, so the tiles are free while its routine runs.
//
//   Activatable            the base: activates to nothing
//   AnimatedActivatable    plays an animation on the activator and runs its applicators (HealingApplicator)
//   Chest, Loot            pay gold and hand out effects; LootRandomEffect hands out one effect by weight
//   Trap                   hurts the activator and hands it an effect
//   JungleTrap             a covered tile that may hide a trap
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/board/battle_seam.h"
#include "model/board/field_object.h"
#include "model/effects/damage.h"
#include "model/model_types.h"

namespace VoTech {
class VoSound;
}  // namespace VoTech

namespace Kestrava {

class AnimationBase;
class CreatureStackEffectBuilder;

// One effect an action, a chest or a trap hands out, with its chance to fail and the animation played on
// the stack that receives it. Fields: "effect" (a builder), "failurePercent", "applyAnimation".
struct ActionEffect {
    engine::Ref<CreatureStackEffectBuilder> effect;
    std::int32_t failurePercent = 0;
    engine::Ref<AnimationBase> applyAnimation;

    std::int32_t successPercent() const { return 100 - failurePercent; }
    void Fields(engine::FieldSet& f);

    // Applies it to the target the way the battle does: when the builder can affect the target and the
    // failure roll succeeds, the effect is added through the battle (with the player and count) and the apply
    // animation plays on the target in the sequence. True when it was added.
    bool Apply(CreatureStack* target, IBattlePlayer* player, std::int32_t count, AnimationSequence* sequence) const;
};

class Activatable : public Placeable {
public:
    // Whether the battle's targeting shows the tile as a target.
    virtual bool markAsTarget() const { return true; }
    // The activation's routine; none when there is nothing to do.
    virtual engine::Routine Activate(AnimationSequence* /*sequence*/, CreatureStack* /*activator*/) { return {}; }

protected:
    // Off every tile it covers.
    void DetachFromTiles();
};

enum class AnimatedActivatablePassability : std::int32_t { None = 0, StepOnly = 1, PassButStop = 2, Full = 3 };

class AnimatedActivatable;

// What an animated activatable does to its activator; components on the activatable's object.
class ActivatableApplicator : public engine::Component {
public:
    virtual void Apply(AnimatedActivatable* activatable, AnimationSequence* sequence, CreatureStack* activator) = 0;
};

// Heals the activator. Fields: "healingMode", "value".
class HealingApplicator final : public ActivatableApplicator {
public:
    void Fields(engine::FieldSet& f) override;
    void Apply(AnimatedActivatable* activatable, AnimationSequence* sequence, CreatureStack* activator) override;

    CreatureStackHealing healingMode = CreatureStackHealing::HitPointsOnly;
    std::int32_t value = 0;
};

// Fields: "passability", "showTarget", "destroyOnActivate", "animation", "animationEvent".
class AnimatedActivatable : public Activatable {
public:
    void Fields(engine::FieldSet& f) override;
    bool isPassable() const override { return passability != AnimatedActivatablePassability::None; }
    bool canBePassedThrough() const override {
        return passability == AnimatedActivatablePassability::PassButStop ||
               passability == AnimatedActivatablePassability::Full;
    }
    bool markAsTarget() const override { return showTarget; }
    engine::Routine Activate(AnimationSequence* sequence, CreatureStack* activator) override;
    // False cancels the activation.
    virtual bool BeforeActivate(CreatureStack* /*activator*/) { return true; }
    virtual void AfterActivate(CreatureStack* /*activator*/) {}

    AnimatedActivatablePassability passability = AnimatedActivatablePassability::Full;
    bool showTarget = true;
    bool destroyOnActivate = true;
    engine::Ref<AnimationBase> animation;
    // Empty: the applicators run when the animation has finished.
    std::string animationEvent;

private:
    void RunApplicators(AnimationSequence* sequence, CreatureStack* activator);
    std::vector<engine::Ref<ActivatableApplicator>> applicators_;
    bool applicatorsFound_ = false;
};

// Fields: "sprite", "openedAnimation", "targetAnimation", "openSound", "visualHeight", "rewards", "effects".
class Chest : public Activatable {
public:
    static constexpr const char* CoinsIndicator = "Indicators/CoinsIndicator";

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;
    bool isPassable() const override { return false; }
    engine::Routine Activate(AnimationSequence* sequence, CreatureStack* activator) override;
    virtual void ApplyEffects(AnimationSequence* sequence, CreatureStack* activator);
    // A chest opened by the first player counts for the chest achievement; loot counts nothing.
    virtual void CheckAchievements(CreatureStack* activator);

    // The object of the chest's picture.
    engine::Ref<engine::Object> sprite;
    std::string openedAnimation;
    engine::Ref<AnimationBase> targetAnimation;
    std::string openSound;
    float visualHeight = 0;
    std::vector<BattleReward> rewards;
    std::vector<ActionEffect> effects;

private:
    std::shared_ptr<VoTech::VoSound> openSound_;
};

// Fields: as the chest's, and "_stopMovement".
class Loot : public Chest {
public:
    void Fields(engine::FieldSet& f) override;
    bool isPassable() const override { return true; }
    bool canBePassedThrough() const override { return true; }
    bool stopMovement() const override { return stopMovement_; }
    void CheckAchievements(CreatureStack* /*activator*/) override {}

private:
    bool stopMovement_ = false;
};

// Hands out one of its effects, chosen by weight (each entry's success percent).
class LootRandomEffect final : public Loot {
public:
    void ApplyEffects(AnimationSequence* sequence, CreatureStack* activator) override;
    // The entry a draw r in [0, total weight) chooses; -1 when there is none.
    static int Choose(const std::vector<ActionEffect>& entries, std::int32_t r);
};

// Fields: "animation", "animationEvent", "count", "damage", "damageFactor", "effect", "friendlyFire".
class Trap final : public Activatable {
public:
    void Fields(engine::FieldSet& f) override;
    bool isPassable() const override { return true; }
    bool canBePassedThrough() const override { return true; }
    bool stopMovement() const override { return true; }
    engine::Routine Activate(AnimationSequence* sequence, CreatureStack* activator) override;

    engine::Ref<AnimationBase> animation;
    std::string animationEvent;
    engine::Ref<IBattlePlayer> player;  // the side that set it (set by the battle); none for nobody
    std::int32_t count = 1;
    ActionDamage damage;
    float damageFactor = 1;
    ActionEffect effect;
    bool friendlyFire = true;

private:
    void ApplyTo(AnimationSequence* sequence, CreatureStack* activator);
};

// Fields: "probability", "damage", "effect", "_coverSprite", "_trapSprite", "_trapSpriteClosed",
// "_particleEffect", "_wooshSound", "_springSound".
class JungleTrap final : public Activatable {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;
    bool isPassable() const override { return true; }
    bool canBePassedThrough() const override { return true; }
    bool stopMovement() const override { return true; }
    bool markAsTarget() const override { return false; }
    engine::Routine Activate(AnimationSequence* sequence, CreatureStack* activator) override;

    float probability = 0.5f;
    ActionDamage damage;
    ActionEffect effect;
    // The objects of the cover's and the trap's pictures and of the dust.
    engine::Ref<engine::Object> coverSprite;
    engine::Ref<engine::Object> trapSprite;
    std::string trapSpriteClosed;
    engine::Ref<engine::Object> particleEffect;
    std::string wooshSound;
    std::string springSound;

private:
    void ApplyTo(AnimationSequence* sequence, CreatureStack* activator);
    std::shared_ptr<VoTech::VoSound> woosh_;
    std::shared_ptr<VoTech::VoSound> spring_;
};

void RegisterActivatableComponents();

}  // namespace Kestrava
