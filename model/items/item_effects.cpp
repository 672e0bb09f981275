// Item effects and the hero's attributes on the stacks. Products are formed in 32-bit floats in the order
// the rules give, so that a bonus comes out the same on every machine.
#include "model/items/item_effects.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/run_context.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/template_data.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"
#include "model/items/item_component.h"
#include "model/saves/save.h"

namespace Kestrava {

// nearbyint follows the current rounding mode, and the default mode sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4. Code that changes the mode would change every bonus
// formed here.
std::int32_t RoundHalfEven(float value) { return GameData::Quantity::FromFloat(std::nearbyint(value)); }

// The id is copied at construction, so it stays valid after the builder is gone. A null builder or
// an empty className gives the id "Effect".
ItemEffect::Effect::Effect(ItemEffect* builder)
    : id_(builder && !builder->className.empty() ? builder->className : std::string("Effect")), effect_(builder) {}

// This and the four hooks below look the builder up on each call. Once it is gone the effect stays
// active in name but changes nothing.
void ItemEffect::Effect::Affect(GameData::CreatureAttributes& attributes) {
    if (ItemEffect* e = effect_.get()) e->Affect(target(), attributes);
}

// Here target is the parameter, the stack being hit, and it hides the method of the same name that
// Affect uses.
void ItemEffect::Effect::AffectDealtDamageValue(const ActionBase* action, CreatureStack* target, bool critical,
                                                std::int32_t& value) const {
    if (ItemEffect* e = effect_.get()) e->AffectDealtDamageValue(action, target, critical, value);
}

void ItemEffect::Effect::AffectTakenDamageValue(CreatureStack* source, const ActionBase* action, bool critical,
                                                std::int32_t& value) const {
    if (ItemEffect* e = effect_.get()) e->AffectTakenDamageValue(source, action, critical, value);
}

void ItemEffect::Effect::AffectDealtDamage(const ActionBase* action, CreatureStack* target, DamageInput& damage) const {
    if (ItemEffect* e = effect_.get()) e->AffectDealtDamage(action, target, damage);
}

void ItemEffect::Effect::AffectTakenDamage(CreatureStack* source, const ActionBase* action, DamageInput& damage) const {
    if (ItemEffect* e = effect_.get()) e->AffectTakenDamage(source, action, damage);
}

// Accepts a null stack, which like a stack without a player has side -1.
int ItemEffect::SideOf(const CreatureStack* stack) {
    const IBattlePlayer* player = stack ? stack->player() : nullptr;
    return player ? player->side() : -1;
}

// AddTo asks this once, when the stack is set up. The effect does not ask again, so a later change
// of player does not take it away.
bool ItemEffect::CanAffect(CreatureStack* stack) { return SideOf(stack) == static_cast<int>(PlayerSide::Player); }

void CreatureItemEffect::Fields(engine::FieldSet& f) {
    ItemEffect::Fields(f);
    // The side read here replaces the default, including the enemy side that
    // CreatureDamageWeaknessItemEffect sets in its constructor.
    f("creatureType", creatureType)("side", side);
}

bool CreatureItemEffect::CanAffect(CreatureStack* stack) {
    // This test has to stay first: a null stack has side -1 and is turned away here, before it is
    // dereferenced below.
    if (SideOf(stack) != static_cast<int>(side)) return false;
    const Creature* creature = stack->creature();
    const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
    // A stack without a creature or metadata gets an empty name and so cannot match a named
    // creatureType.
    const std::string name = kind ? kind->className : std::string();
    return name == creatureType;
}

void CreatureCriticalChanceItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    // A factor of 0 takes the critical chance away altogether; negative factors are kept out by
    // the range.
    GameData::ReadWithin(f, "factor", factor, 0.0f, 100.0f);
}

// Scales the chance in percent: 15 with a factor of 1.5 is 22.5 and becomes 22. Several such items
// multiply one after another, each result being rounded. No upper limit is applied here.
void CreatureCriticalChanceItemEffect::AffectDealtDamage(const ActionBase*, CreatureStack*, DamageInput& damage) const {
    damage.criticalPercent = RoundHalfEven(factor * static_cast<float>(damage.criticalPercent));
}

void CreatureCriticalDamageItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    f("value", value, -100, 10'000);
}

// The damage parameter is called dealt because value is the percentage field. With value 50, a
// critical blow of 30 gains 15 and deals 45; other blows are unchanged.
void CreatureCriticalDamageItemEffect::AffectDealtDamageValue(const ActionBase*, CreatureStack*, bool critical,
                                                              std::int32_t& dealt) const {
    // The percentage is turned into a share before it meets the damage. Regrouping the product
    // could round differently and change the bonus.
    if (critical)
        dealt = GameData::Quantity::Add(dealt,
                                        RoundHalfEven(static_cast<float>(value) * 0.01f * static_cast<float>(dealt)));
}

void CreatureDamageItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    // The floor of -100 takes away the whole blow at most, so the bonus cannot turn damage
    // negative.
    f("value", value, -100, 10'000);
}

// Shares are added to the factor, not multiplied: items of 10 and 20 percent together add 0.3.
void CreatureDamageItemEffect::Affect(CreatureStack*, GameData::CreatureAttributes& attributes) {
    attributes.damageFactor += static_cast<float>(value) * 0.01f;
}

void CreatureDamageWeaknessItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    f("value", value, -100, 10'000);
}

// Works in whole numbers, and the division drops the fraction: 7 damage with value 25 is 875 /
// 100, so 8. Damage of zero or less is passed on untouched.
void CreatureDamageWeaknessItemEffect::AffectTakenDamageValue(CreatureStack*, const ActionBase*, bool,
                                                              std::int32_t& taken) const {
    if (taken <= 0) return;
    // The product is formed in 64 bits because a large hit times up to 10,100 does not fit in 32.
    // The clamp then brings it back into range before the narrowing.
    const std::int64_t grown = static_cast<std::int64_t>(taken) * (100 + value) / 100;
    taken = static_cast<std::int32_t>(std::clamp<std::int64_t>(grown, 0, INT32_MAX));
}

void CreatureDefenseItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    // The scene name "defenseType" differs from the member's name, so renaming the member must not
    // change the string.
    f("defenseType", type)("value", value, -1000, 1000);
}

// Each test rules out only the opposite type, so All passes both and raises both defences by the
// full value.
void CreatureDefenseItemEffect::Affect(CreatureStack*, GameData::CreatureAttributes& attributes) {
    using GameData::Quantity::Add;
    if (type != CreatureDefenseItemEffectType::Magical)
        attributes.physicalDefense = Add(attributes.physicalDefense, value);
    if (type != CreatureDefenseItemEffectType::Physical)
        attributes.magicalDefense = Add(attributes.magicalDefense, value);
}

void CreatureHitPointsItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    f("percent", percent, -99, 10'000);
}

// Both reads of the maximum come before the assignment, so the share is taken from the old value.
// With 25 hit points and 50 percent the share is 12.5, rounded to 12, giving 37. With 1 hit point
// and -99 percent the sum is 0 and is lifted to 1.
void CreatureHitPointsItemEffect::Affect(CreatureStack*, GameData::CreatureAttributes& attributes) {
    const float share = static_cast<float>(percent) * 0.01f;
    attributes.maxHitPoints =
        std::max(GameData::Quantity::Add(attributes.maxHitPoints,
                                         RoundHalfEven(share * static_cast<float>(attributes.maxHitPoints))),
                 1);
}

void CreatureInitiativeItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    f("value", value, -1000, 1000);
}

// A flat number of points, not a percentage; a negative value lowers the initiative.
void CreatureInitiativeItemEffect::Affect(CreatureStack*, GameData::CreatureAttributes& attributes) {
    attributes.initiative = GameData::Quantity::Add(attributes.initiative, value);
}

void CreatureSpeedItemEffect::Fields(engine::FieldSet& f) {
    CreatureItemEffect::Fields(f);
    f("value", value, -100, 100);
}

void CreatureSpeedItemEffect::Affect(CreatureStack*, GameData::CreatureAttributes& attributes) {
    attributes.speed = GameData::Quantity::Add(attributes.speed, value);
}

// The hero given at construction wins; otherwise the current save is looked up on each call and
// not remembered, so a newly loaded save is noticed. The given hero is not owned and must outlive
// the effect. An attack of 15 adds 0.15 to the damage factor.
void PlayerAttributesEffect::Affect(GameData::CreatureAttributes& attributes) {
    const GameData::Player* hero = hero_;
    if (!hero)
        if (GameData::Save* save = GameData::Save::Current()) hero = &save->Player();
    // With neither a given hero nor a current save the stack keeps its own attributes.
    if (!hero) return;
    attributes.physicalDefense += hero->GetAttributeValue(GameData::PlayerAttribute::Endurance);
    attributes.magicalDefense += hero->GetAttributeValue(GameData::PlayerAttribute::Knowledge);
    attributes.damageFactor += static_cast<float>(hero->GetAttributeValue(GameData::PlayerAttribute::Attack)) * 0.01f;
}

namespace ItemEffects {
namespace {

// The copies of item templates, by template path.
engine::Object* Holder() {
    // Kept per engine run, so a new run makes a holder of its own.
    static engine::RunScoped<engine::Ref<engine::Object>> kept;
    engine::Ref<engine::Object>& holder = kept.get();
    if (!holder) {
        engine::Object* made = engine::Object::Create("ItemTemplates");
        // Switched off before it is handed out, so that the template copies go under an inactive
        // object and serve only as a source of builders.
        made->SetActive(false);
        engine::Engine::current().KeepAcrossSceneLoads(made);
        holder = made;
    }
    return holder.get();
}

}  // namespace

// Returns pointers into the kept copy, which owns the builders; callers must not delete them.
// Repeated calls for one template path give the same builders.
std::vector<CreatureStackEffectBuilder*> Of(const GameData::Item& item) {
    static engine::RunScoped<std::map<std::string, engine::Ref<engine::Object>>> copies;
    engine::Ref<engine::Object>& copy = copies.get()[item.templatePath];
    // An item without a path is never copied and yields an empty list. If a copy could not be
    // made, its entry stays empty and the next call tries again.
    if (!copy && !item.templatePath.empty())
        copy = engine::Engine::current().Instantiate(item.templatePath, {0, 0, 0}, Holder());
    engine::Object* o = copy.get();
    return o ? o->GetComponents<CreatureStackEffectBuilder>() : std::vector<CreatureStackEffectBuilder*>{};
}

// An item found in two slots contributes its builders twice, and AddTo then makes an effect for
// each. Empty slots add nothing.
std::vector<CreatureStackEffectBuilder*> OfEquipped(const GameData::Player& hero) {
    std::vector<CreatureStackEffectBuilder*> all;
    // Relies on Accessory being the last slot and on the values running from 0 without gaps; a
    // slot added after it would be passed over.
    for (std::int32_t slot = 0; slot <= static_cast<std::int32_t>(GameData::PlayerItemSlot::Accessory); ++slot)
        if (const GameData::Item* item = hero.GetEquippedItem(static_cast<GameData::PlayerItemSlot>(slot))) {
            const auto builders = Of(*item);
            all.insert(all.end(), builders.begin(), builders.end());
        }
    return all;
}

// Does not look for effects already present, so a second call with the same builders would double
// the bonuses. It belongs in the setup of a stack, once.
void AddTo(CreatureStack* stack, const std::vector<CreatureStackEffectBuilder*>& builders) {
    if (!stack) return;
    for (CreatureStackEffectBuilder* builder : builders)
        if (builder && builder->CanAffect(stack)) stack->AddEffectToList(builder->CreateEffect());
    // Marked even if no builder applied; without it, new effects would not show in attributes
    // computed earlier.
    stack->SetAttributesDirty();
}

}  // namespace ItemEffects

// The strings are the component names used in the templates and must match them exactly; "Item" is
// the one that differs from its class. Run this before Of copies its first template, so that the
// components are known types. A new item effect needs its line here too.
void RegisterItemEffectComponents() {
    engine::ComponentRegistry::Register<ItemComponent>("Item");
    engine::ComponentRegistry::Register<CreatureCriticalChanceItemEffect>("CreatureCriticalChanceItemEffect");
    engine::ComponentRegistry::Register<CreatureCriticalDamageItemEffect>("CreatureCriticalDamageItemEffect");
    engine::ComponentRegistry::Register<CreatureDamageItemEffect>("CreatureDamageItemEffect");
    engine::ComponentRegistry::Register<CreatureDamageWeaknessItemEffect>("CreatureDamageWeaknessItemEffect");
    engine::ComponentRegistry::Register<CreatureDefenseItemEffect>("CreatureDefenseItemEffect");
    engine::ComponentRegistry::Register<CreatureHitPointsItemEffect>("CreatureHitPointsItemEffect");
    engine::ComponentRegistry::Register<CreatureInitiativeItemEffect>("CreatureInitiativeItemEffect");
    engine::ComponentRegistry::Register<CreatureSpeedItemEffect>("CreatureSpeedItemEffect");
}

}  // namespace Kestrava
