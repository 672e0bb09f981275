// Item effects: the battle effects an item template carries, builder components that make permanent,
// cookie-less effects on the stacks they select (by default the first player's), and the effect through
// which the hero's own attributes strengthen the first player's stacks. The creature item effects each
// select the stacks of one side and one creature kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "model/board/player_side.h"
#include "model/data/player_types.h"
#include "model/effects/creature_stack_effect.h"

namespace Kestrava {

namespace GameData {
class Item;
class Player;
}  // namespace GameData

// Rounds to the nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(float value);

// The base of an item's battle effects. Scene field: "className".
class ItemEffect : public CreatureStackEffectBuilder {
public:
    // The effect of one item on one stack: it forwards the stack's hooks to its builder.
    class Effect final : public CreatureStackEffect {
    public:
        explicit Effect(ItemEffect* builder);
        std::string id() const override { return id_; }
        bool isActive() const override { return true; }
        CreatureStackEffectType type() const override { return CreatureStackEffectType::Mechanics; }
        CreatureStackEffectIndication GetIndication() const override { return CreatureStackEffectIndication::None; }
        void Affect(GameData::CreatureAttributes& attributes) override;
        void AffectDealtDamageValue(const ActionBase* action, CreatureStack* target, bool critical,
                                    std::int32_t& value) const override;
        void AffectTakenDamageValue(CreatureStack* source, const ActionBase* action, bool critical,
                                    std::int32_t& value) const override;
        void AffectDealtDamage(const ActionBase* action, CreatureStack* target, DamageInput& damage) const override;
        void AffectTakenDamage(CreatureStack* source, const ActionBase* action, DamageInput& damage) const override;

    private:
        std::string id_;
        engine::Ref<ItemEffect> effect_;
    };

    // Stacks of the first player.
    bool CanAffect(CreatureStack* stack) override;
    std::shared_ptr<CreatureStackEffect> CreateEffect() override { return std::make_shared<Effect>(this); }
    std::shared_ptr<CreatureStackEffectCookie> CreateEffectCookie() override { return nullptr; }

    virtual void Affect(CreatureStack* /*target*/, GameData::CreatureAttributes& /*attributes*/) {}
    virtual void AffectDealtDamageValue(const ActionBase* /*action*/, CreatureStack* /*target*/, bool /*critical*/,
                                        std::int32_t& /*value*/) const {}
    virtual void AffectTakenDamageValue(CreatureStack* /*source*/, const ActionBase* /*action*/, bool /*critical*/,
                                        std::int32_t& /*value*/) const {}
    virtual void AffectDealtDamage(const ActionBase* /*action*/, CreatureStack* /*target*/,
                                   DamageInput& /*damage*/) const {}
    virtual void AffectTakenDamage(CreatureStack* /*source*/, const ActionBase* /*action*/,
                                   DamageInput& /*damage*/) const {}

    // The stack's side, as its current player has it; -1 without a player.
    static int SideOf(const CreatureStack* stack);
};

// An item effect on the stacks of one creature kind of one side.
class CreatureItemEffect : public ItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    bool CanAffect(CreatureStack* stack) override;

    std::string creatureType;
    PlayerSide side = PlayerSide::Player;
};

// Scene field: "factor" (2). The critical chance of the kind's blows times the factor.
class CreatureCriticalChanceItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void AffectDealtDamage(const ActionBase* action, CreatureStack* target, DamageInput& damage) const override;
    float factor = 2;
};

// Scene field: "value" (percent). Critical blows deal that much more.
class CreatureCriticalDamageItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void AffectDealtDamageValue(const ActionBase* action, CreatureStack* target, bool critical,
                                std::int32_t& value) const override;
    std::int32_t value = 0;
};

// Scene field: "value" (percent of damage factor).
class CreatureDamageItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void Affect(CreatureStack* target, GameData::CreatureAttributes& attributes) override;
    std::int32_t value = 0;
};

// Scene field: "value" (percent). The kind's stacks (of the enemy by default) take that much more damage.
class CreatureDamageWeaknessItemEffect final : public CreatureItemEffect {
public:
    CreatureDamageWeaknessItemEffect() { side = PlayerSide::Enemy; }
    void Fields(engine::FieldSet& f) override;
    void AffectTakenDamageValue(CreatureStack* source, const ActionBase* action, bool critical,
                                std::int32_t& value) const override;
    std::int32_t value = 0;
};

enum class CreatureDefenseItemEffectType : std::int32_t { All = 0, Physical = 1, Magical = 2 };

class CreatureDefenseItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void Affect(CreatureStack* target, GameData::CreatureAttributes& attributes) override;
    CreatureDefenseItemEffectType type = CreatureDefenseItemEffectType::All;
    std::int32_t value = 0;
};

// Scene field: "percent" of the maximum hit points, the result at least 1.
class CreatureHitPointsItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void Affect(CreatureStack* target, GameData::CreatureAttributes& attributes) override;
    std::int32_t percent = 0;
};

// Scene field: "value".
class CreatureInitiativeItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void Affect(CreatureStack* target, GameData::CreatureAttributes& attributes) override;
    std::int32_t value = 0;
};

// Scene field: "value".
class CreatureSpeedItemEffect final : public CreatureItemEffect {
public:
    void Fields(engine::FieldSet& f) override;
    void Affect(CreatureStack* target, GameData::CreatureAttributes& attributes) override;
    std::int32_t value = 0;
};

// The hero's attributes on the first player's stacks: endurance adds to the physical defence, knowledge to
// the magical one, and each point of attack adds 1 % to the damage factor. It reads the hero it was given,
// else the current save's.
class PlayerAttributesEffect final : public CreatureStackEffect {
public:
    explicit PlayerAttributesEffect(const GameData::Player* hero = nullptr) : hero_(hero) {}
    std::string id() const override { return {}; }
    bool isActive() const override { return true; }
    CreatureStackEffectType type() const override { return CreatureStackEffectType::Mechanics; }
    CreatureStackEffectIndication GetIndication() const override { return CreatureStackEffectIndication::None; }
    void Affect(GameData::CreatureAttributes& attributes) override;

private:
    const GameData::Player* hero_;
};

namespace ItemEffects {

// The effect builders on the item's template, in order. The template is copied once, into an inactive
// holder that lives across scene loads, and its builders are kept for the rest of the program.
std::vector<CreatureStackEffectBuilder*> Of(const GameData::Item& item);
// The effect builders of the items in the hero's slots, slot by slot.
std::vector<CreatureStackEffectBuilder*> OfEquipped(const GameData::Player& hero);
// As a stack is set up for battle: every builder that can affect the stack adds an effect of its own, in
// order; the stack's attributes are computed again.
void AddTo(CreatureStack* stack, const std::vector<CreatureStackEffectBuilder*>& builders);

}  // namespace ItemEffects

void RegisterItemEffectComponents();

}  // namespace Kestrava
