/*
 * Gives each kind of offer its picture, price, buying condition, effect and information card.
 * Offers hold only names and numbers; creatures, items and spells are looked up again on each
 * call, and a name that is not found gives an empty icon or an empty card routine. Each Buy is a
 * plain function, not a coroutine: its effect is done by the time it returns, and only the routine
 * from BuyRoutine, with the story script and the host's refresh, is left to run. A purchase
 * without a current hero or save skips the effect but still returns that routine.
 */
#include "campaign/shop/shop_item_kinds.h"

#include <algorithm>

#include "campaign/shop/shop_rules.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/achievements/achievement_helper.h"
#include "model/achievements/achievement_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/spell.h"
#include "model/data/player.h"
#include "model/data/quantity.h"
#include "model/data/tables.h"
#include "model/saves/save.h"

namespace Kestrava {
namespace {

using GameData::Player;

// The variables belong to the current save, so the pointer is fetched anew for each use and never
// kept; it is null while no save is current.
GameData::Variables* StoryVariables() {
    GameData::Save* save = GameData::Save::Current();
    return save ? &save->Variables() : nullptr;
}

// Without a save every flag reads false, the same as a flag that was never set.
bool Flag(const std::string& name) {
    const GameData::Variables* v = StoryVariables();
    return v && v->GetFlag(name);
}

void SetFlag(const std::string& name, bool value) {
    if (GameData::Variables* v = StoryVariables()) v->SetFlag(name, value);
}

std::string Text(const std::string& id) { return VoTech::Localization::GetMessage(id); }

}  // namespace

// An attribute bonus.

void AttributeBonusShopItem::Fields(engine::FieldSet& f) {
    // The base call declares the stock, enabled and story routine fields that all offers share;
    // without it this kind would lose them.
    ShopItem::Fields(f);
    f("iconBundle", iconBundle)("attribute", attribute)("value", value)("cost", cost);
}

ShopItemIconInfo AttributeBonusShopItem::GetIcon() const {
    // Only the sprite comes from the attribute table; the bundle it is looked for in is the
    // offer's own field.
    return {iconBundle, std::string(GameData::Tables::GetAttribute(attribute).Icon), 1, ShopItemIconPosition::Center};
}

std::string AttributeBonusShopItem::GetComment() const { return ShopRules::BonusComment(value); }

engine::Routine AttributeBonusShopItem::Buy() {
    if (Player* hero = Player::Current()) {
        GameData::PlayerAttributes& bonuses = hero->AttributeBonuses();
        bonuses.Set(attribute, GameData::Quantity::Add(bonuses.Get(attribute), value));
        // Stored after the bonus is set, so that the save is written with the new value.
        if (GameData::Save* save = GameData::Save::Current()) save->Store();
    }
    return BuyRoutine();
}

engine::Routine AttributeBonusShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    if (!host) return {};
    const GameData::AttributeInfo& info = GameData::Tables::GetAttribute(attribute);
    return ShowCard(host->MakeInfo(info.GetLocalizedTitle(), info.GetLocalizedDescription(), {}, iconBundle,
                                   std::string(info.Icon)));
}

// A creature's ability, as a story flag.

void CreatureAbilityShopItem::Fields(engine::FieldSet& f) {
    ShopItem::Fields(f);
    f("flagName", flagName)("flagValue", flagValue)("iconBundle", iconBundle)("iconSprite", iconSprite)(
        "iconScale", iconScale)("creature", creature)("creatureAbilityIndex", creatureAbilityIndex)("cost", cost);
}

// The holder was created by Ability(), so it is destroyed along with the offer. The handle is
// empty when no card was ever asked for.
void CreatureAbilityShopItem::OnDestroy() {
    if (engine::Object* body = body_.get()) engine::Destroy(body);
    ShopItem::OnDestroy();
}

// Works in both directions. An offer with flagValue true is buyable until the flag is set; one
// with flagValue false is buyable only while the flag is true, so never for a flag that is
// missing.
bool CreatureAbilityShopItem::CanBeBought() const { return Flag(flagName) != flagValue; }

engine::Routine CreatureAbilityShopItem::Buy() {
    SetFlag(flagName, flagValue);
    // Must follow SetFlag, so that the check sees the new value.
    AchievementHelper::CheckVariables();
    return BuyRoutine();
}

// Reads the ability from a real copy of the creature, because the list of special actions is on
// the Creature component of its template. The result belongs to that copy and lasts only as long
// as the holder does.
CreatureAction* CreatureAbilityShopItem::Ability() const {
    if (!bodyLoaded_) {
        // Set before the lookup, so an unknown creature is tried once and not on each call.
        bodyLoaded_ = true;
        const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
        if (kind) {
            engine::Object* holder = engine::Object::Create("Shop ability card");
            // Switched off before the copy is put under it, so the copy is never active in the
            // scene.
            holder->SetActive(false);
            body_ = engine::Ref<engine::Object>(holder);
            engine::Engine::current().Instantiate(kind->templatePath, engine::Vec3{0, 0, 0}, holder);
        }
    }
    engine::Object* holder = body_.get();
    const Creature* body = holder ? holder->GetComponentInChildren<Creature>(true) : nullptr;
    // With two special actions, indices 0 and 1 give an ability, while -1 and 2 give none.
    if (!body || creatureAbilityIndex < 0 ||
        static_cast<std::size_t>(creatureAbilityIndex) >= body->specialActions.size())
        return nullptr;
    return body->specialActions[static_cast<std::size_t>(creatureAbilityIndex)].get();
}

// The first call makes the creature's copy, so it costs far more than later ones.
bool CreatureAbilityShopItem::HasHint() const { return Ability() != nullptr; }

engine::Routine CreatureAbilityShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    const CreatureAction* ability = Ability();
    if (!host || !ability) return {};
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    // The texts are found by the ability's class name: a class name of "Roar" would give
    // "Actions.Roar.Title" and "Actions.Roar.Text". The creature's title goes in as the card's
    // comment.
    const std::string key = "Actions." + ability->className;
    return ShowCard(host->MakeInfo(Text(key + ".Title"), Text(key + ".Text"), kind ? kind->title() : std::string(),
                                   ability->iconSpriteBundle, ability->iconSprite));
}

// A creature.

void CreatureShopItem::Fields(engine::FieldSet& f) {
    ShopItem::Fields(f);
    f("creature", creature)("customCost", customCost);
}

ShopItemIconInfo CreatureShopItem::GetIcon() const {
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    if (!kind) return {};
    return {kind->iconSpriteBundle, kind->iconSprite, 1, ShopItemIconPosition::Bottom};
}

// Adds up the stacks whose class name matches, skipping empty references: stacks of 5 and 3 of
// this kind give 8. Without a hero or a known kind the answer is 0.
std::int32_t CreatureShopItem::Owned() const {
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    const Player* hero = Player::Current();
    if (!kind || !hero) return 0;
    std::int32_t owned = 0;
    for (const Player::ArmyRef& stack : hero->AvailableArmy())
        if (stack && stack->Creature && stack->Creature->className == kind->className)
            owned = GameData::Quantity::Add(owned, stack->Count);
    return owned;
}

std::int32_t CreatureShopItem::Maximum() const {
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    const Player* hero = Player::Current();
    return kind && hero ? kind->MaxCreaturesFor(*hero) : 0;
}

std::string CreatureShopItem::GetComment() const { return ShopRules::CreatureComment(Owned(), Maximum()); }

std::int32_t CreatureShopItem::GetCost() const {
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    // An unknown kind counts as a price of 0 here, but CanBeBought refuses such an offer.
    return ShopRules::CreatureCost(customCost, kind ? kind->cost : 0);
}

bool CreatureShopItem::CanBeBought() const {
    // The kind is checked first, since Owned() and Maximum() both give 0 for an unknown one and
    // could not tell it from a full army.
    return GameData::CreatureMetadata::Find(creature) && ShopRules::CreatureCanBeBought(Owned(), Maximum());
}

engine::Routine CreatureShopItem::Buy() {
    Player* hero = Player::Current();
    // One creature per purchase, whatever the stock.
    if (const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature); kind && hero)
        hero->AddCreatures(kind, 1);
    return BuyRoutine();
}

bool CreatureShopItem::HasHint() const { return GameData::CreatureMetadata::Find(creature) != nullptr; }

engine::Routine CreatureShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(creature);
    return host && kind ? ShowCard(host->MakeUnitInfoPopup(*kind)) : engine::Routine{};
}

// An item.

namespace {

// Compares catalogue entries by address, so `item` must come from the same catalogue lookup that
// the hero's items point to.
bool Owns(const Player& hero, const GameData::Item* item) {
    return std::any_of(hero.Items().begin(), hero.Items().end(),
                       [item](const Player::ItemRef& owned) { return owned && owned->Item == item; });
}

}  // namespace

void PlayerItemShopItem::Fields(engine::FieldSet& f) {
    ShopItem::Fields(f);
    f("item", item);
}

ShopItemIconInfo PlayerItemShopItem::GetIcon() const {
    const GameData::Item* found = GameData::Item::Find(item);
    if (!found) return {};
    return {found->iconBundle, found->iconSprite, 1, ShopItemIconPosition::Center};
}

std::int32_t PlayerItemShopItem::GetCost() const {
    const GameData::Item* found = GameData::Item::Find(item);
    // The 0 for an unknown item is no offer of a free one: CanBeBought is false for it.
    return found ? found->cost : 0;
}

bool PlayerItemShopItem::CanBeBought() const {
    const GameData::Item* found = GameData::Item::Find(item);
    const Player* hero = Player::Current();
    return found && hero && !Owns(*hero, found);
}

engine::Routine PlayerItemShopItem::Buy() {
    AchievementManager::ReportAchievement("shopping", 1.0f);
    const GameData::Item* found = GameData::Item::Find(item);
    Player* hero = Player::Current();
    // Ownership is checked again here, so a second call does not give the hero a duplicate.
    if (found && hero && !Owns(*hero, found)) {
        hero->Items().push_back(std::make_shared<GameData::PlayerItem>(GameData::PlayerItem{found, true}));
        hero->SetNotifyHero(true);
    }
    return BuyRoutine();
}

bool PlayerItemShopItem::HasHint() const { return GameData::Item::Find(item) != nullptr; }

engine::Routine PlayerItemShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    const GameData::Item* found = GameData::Item::Find(item);
    return host && found ? ShowCard(host->MakeItemInfo(*found)) : engine::Routine{};
}

// A spell.

void SpellShopItem::Fields(engine::FieldSet& f) {
    ShopItem::Fields(f);
    f("iconBundle", iconBundle)("iconSprite", iconSprite)("iconScale", iconScale)("spell", spell)("cost", cost);
}

ShopItemIconInfo SpellShopItem::GetIcon() const {
    // A given bundle is used with the offer's own sprite, even an empty one, and then no picture
    // shows. The spell's own icon serves only when the bundle is empty, still at the offer's
    // scale.
    if (!iconBundle.empty()) return {iconBundle, iconSprite, iconScale, ShopItemIconPosition::Center};
    const Spell* own = Spell::Find(spell);
    if (!own) return {};
    return {own->iconSpriteBundle, own->iconSprite, iconScale, ShopItemIconPosition::Center};
}

bool SpellShopItem::CanBeBought() const {
    const GameData::SpellTemplate* found = GameData::SpellTemplate::Find(spell);
    const Player* hero = Player::Current();
    // The hero is asked by the template's class name, not by the offer's `spell` text.
    return found && hero && ShopRules::SpellCanBeBought(hero->KnowsSpell(found->className), hero->HasFreeSpellSlot());
}

engine::Routine SpellShopItem::Buy() {
    Player* hero = Player::Current();
    // A refused spell is only logged; the story routine and the refresh follow all the same.
    if (hero && !hero->AddSpell(GameData::SpellTemplate::Find(spell)))
        engine::Log::Warning("shop: the hero has no room for the spell " + spell);
    return BuyRoutine();
}

engine::Routine SpellShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    const Spell* own = Spell::Find(spell);
    if (!host || !own) return {};
    // The card shows the spell's own icon, even when the slot shows another one from `iconBundle`.
    return ShowCard(host->MakeInfo(own->title(), own->description(), {}, own->iconSpriteBundle, own->iconSprite));
}

// A story flag.

void VariableShopItem::Fields(engine::FieldSet& f) {
    ShopItem::Fields(f);
    f("variable", variable)("iconBundle", iconBundle)("iconSprite", iconSprite)("iconScale", iconScale)(
        "iconPosition", iconPosition)("cost", cost)("hintId", hintId);
}

// Buying sets the flag, so the offer closes itself after one purchase whatever its stock, until
// something clears the flag.
bool VariableShopItem::CanBeBought() const { return !Flag(variable); }

engine::Routine VariableShopItem::Buy() {
    SetFlag(variable, true);
    return BuyRoutine();
}

engine::Routine VariableShopItem::ShowHint() {
    IShopItemsContainer* host = shop();
    if (!host || hintId.empty()) return {};
    // A hintId of "Key" reads the texts "Key.Title" and "Key.Description"; the card reuses the
    // slot's picture, without its scale or position.
    return ShowCard(host->MakeInfo(Text(hintId + ".Title"), Text(hintId + ".Description"), {}, iconBundle, iconSprite));
}

}  // namespace Kestrava
