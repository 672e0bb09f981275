// The six kinds of shop offer. Each sells to the current save's hero; a "variable" is a boolean story
// variable of the save, missing reading false.
//
//   AttributeBonusShopItem   raises one of the hero's attribute bonuses by `value`; the save is stored.
//                            Fields "iconBundle", "attribute", "value", "cost".
//   CreatureAbilityShopItem  sets the story flag `flagName` to `flagValue` (a creature's special ability);
//                            buyable while the flag differs. Fields "flagName", "flagValue", "iconBundle",
//                            "iconSprite", "iconScale", "creature" (a kind's name), "creatureAbilityIndex"
//                            (into its special actions, for the card), "cost".
//   CreatureShopItem         one creature of a kind, while the hero leads fewer of it than his leadership
//                            allows. Fields "creature" (a kind's name), "customCost" (-1: the kind's price).
//   PlayerItemShopItem       an item the hero does not own yet. Field "item" (an item's name).
//   SpellShopItem            a spell the hero does not know, while a spell slot is free. Fields
//                            "iconBundle", "iconSprite" (the spell's own icon when no bundle is given),
//                            "iconScale", "spell" (a spell's name), "cost".
//   VariableShopItem         sets a story flag to true; buyable while it is not. Fields "variable",
//                            "iconBundle", "iconSprite", "iconScale", "iconPosition", "cost", "hintId" (its
//                            card's texts, hintId + ".Title" and ".Description"; no card when empty).
#pragma once

#include <cstdint>
#include <string>

#include "campaign/shop/shop_item.h"
#include "model/data/player_types.h"

namespace Kestrava {

class Creature;
class CreatureAction;

class AttributeBonusShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override;
    std::string GetComment() const override;
    std::int32_t GetCost() const override { return cost; }
    engine::Routine Buy() override;
    bool HasHint() const override { return true; }
    engine::Routine ShowHint() override;

    std::string iconBundle;
    GameData::PlayerAttribute attribute = GameData::PlayerAttribute::Leadership;
    std::int32_t value = 0;
    std::int32_t cost = 0;
};

class CreatureAbilityShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override {
        return {iconBundle, iconSprite, iconScale, ShopItemIconPosition::Center};
    }
    std::int32_t GetCost() const override { return cost; }
    bool CanBeBought() const override;
    engine::Routine Buy() override;
    bool HasHint() const override;
    engine::Routine ShowHint() override;

    std::string flagName;
    bool flagValue = true;
    std::string iconBundle;
    std::string iconSprite;
    float iconScale = 1;
    std::string creature;
    std::int32_t creatureAbilityIndex = 0;
    std::int32_t cost = 0;

    // Lets go of the copy the card was read from.
    void OnDestroy() override;

private:
    // The ability on a switched-off copy of the creature's template, made once; none when there is none.
    CreatureAction* Ability() const;

    mutable engine::Ref<engine::Object> body_;
    mutable bool bodyLoaded_ = false;
};

class CreatureShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override;
    std::string GetComment() const override;
    std::int32_t GetCost() const override;
    bool CanBeBought() const override;
    engine::Routine Buy() override;
    bool HasHint() const override;
    engine::Routine ShowHint() override;

    // The hero's creatures of the kind, over all his stacks, and how many he may lead.
    std::int32_t Owned() const;
    std::int32_t Maximum() const;

    std::string creature;
    std::int32_t customCost = -1;
};

class PlayerItemShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override;
    std::int32_t GetCost() const override;
    bool CanBeBought() const override;
    engine::Routine Buy() override;
    bool HasHint() const override;
    engine::Routine ShowHint() override;

    std::string item;
};

class SpellShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override;
    std::int32_t GetCost() const override { return cost; }
    bool CanBeBought() const override;
    engine::Routine Buy() override;
    bool HasHint() const override { return true; }
    engine::Routine ShowHint() override;

    std::string iconBundle;
    std::string iconSprite;
    float iconScale = 1;
    std::string spell;
    std::int32_t cost = 0;
};

class VariableShopItem : public ShopItem {
public:
    void Fields(engine::FieldSet& f) override;
    ShopItemIconInfo GetIcon() const override { return {iconBundle, iconSprite, iconScale, iconPosition}; }
    std::int32_t GetCost() const override { return cost; }
    bool CanBeBought() const override;
    engine::Routine Buy() override;
    bool HasHint() const override { return !hintId.empty(); }
    engine::Routine ShowHint() override;

    std::string variable;
    std::string iconBundle;
    std::string iconSprite;
    float iconScale = 1;
    ShopItemIconPosition iconPosition = ShopItemIconPosition::Center;
    std::int32_t cost = 0;
    std::string hintId;
};

}  // namespace Kestrava
