// Attacks that strike more than one stack from where the attacker stands, never striking back and never
// provoking a blow back:
//
//   ActionArea        a pattern of tiles around the chosen tile, each hit in turn (with a per-tile animation)
//   ActionWave        every tile 1 to `radius` steps around the chosen tile; only enemies are hurt
//   ActionWaveFear    the wave, and it frightens the struck stacks of a low enough level
//   ActionWaveSplash  the chosen stack takes the main damage, the stacks of its side around it the splash
//
// See docs/action-format.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/board/activatables/activatable.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {

// What the area and wave attacks share: they act from the owner's tile and neither strike back nor provoke a
// blow back; their figures are those of `damage`.
class MultiStrikeAction : public LegacyCreatureAction {
public:
    bool CanRetaliate() override { return false; }
    bool CanProvokeRetaliation(CreatureStack* /*retaliator*/) override { return false; }
    ActionDamage GetDamageDisplayInfo() override;
    DamageInput GetDamageInput(FieldTile* target) override;
    float GetAverageDamage(CreatureStack* enemy) const override;
    ActionDamageType damageType() const override { return damage.type; }

    ActionDamage damage;

protected:
    // The owner's count, 1 without owner.
    std::int32_t ownerCount() const;
};

// One tile of an area's pattern, in board index steps from the chosen tile.
struct ActionAreaOffset {
    std::int32_t x = 0;
    std::int32_t y = 0;
    void Fields(engine::FieldSet& f) { f("x", x)("y", y); }
};

class ActionArea : public MultiStrikeAction {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic(FieldTile* target) override;
    // The pattern's tiles around the chosen one that lie on the board, in pattern order.
    std::vector<FieldTile*> SubTargets(FieldTile* target) const;

    std::vector<std::optional<ActionAreaOffset>> tiles;
    std::vector<ActionEffect> effects;
    ActionTargetType affectedTargets = ActionTargetType::None;
    std::string perTargetAnimationTrigger;
    engine::Ref<AnimationBase> perTargetAnimation;

protected:
    void Apply(FieldTile* tile) override;

private:
    std::vector<FieldTile*> targets_;
};

class ActionWave : public MultiStrikeAction {
public:
    void Fields(engine::FieldSet& f) override;

    std::int32_t radius = 1;

protected:
    void Apply(FieldTile* target) override;
    // One tile of the ring: an enemy on it takes the damage.
    virtual void ApplyPerTarget(FieldTile* tile);
};

class ActionWaveFear final : public ActionWave {
public:
    void Fields(engine::FieldSet& f) override;

    std::int32_t maxFearLevel = 0;
    engine::Ref<AnimationBase> fearAnimation;
    engine::Template fearIndicator;

protected:
    void ApplyPerTarget(FieldTile* tile) override;
};

class ActionWaveSplash final : public MultiStrikeAction {
public:
    void Fields(engine::FieldSet& f) override;

    ActionDamage splashDamage;
    std::int32_t radius = 1;

protected:
    void Apply(FieldTile* target) override;
};

}  // namespace Kestrava
