// Item effects on stacks: each kind changes the attributes or damage of the stacks of its side and kind, in
// 32-bit floats as the rules form them, and the hero's attributes strengthen the first player's stacks.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/item.h"
#include "model/effects/damage.h"
#include "model/items/item_effects.h"
#include "model/tome1/tome1_player.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureStack;
using nlohmann::json;

class ItemEffectsTest : public stacktest::StackTest {
protected:
    // The creature catalogue reads its folder once, so it is unloaded after each test. Otherwise a
    // later test would not find the kinds and items it serves.
    void TearDown() override {
        StackTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }
    // A stack of `count` creatures of the named kind (its catalogue entry carries the name).
    CreatureStack* Named(const std::string& kind, VoTech::IntVector2 at, Kestrava::IBattlePlayer* side,
                         const json& attributes = json::object()) {
        json numbers = {{"maxHitPoints", 10}, {"initiative", 5}, {"speed", 3}};
        // The given attributes replace the defaults key by key, so a test states only the numbers
        // it cares about.
        for (auto& [k, v] : attributes.items()) numbers[k] = v;
        json description = CreatureJson({{"attributes", numbers}});
        // The class name is what an item's creatureType is compared with, so a stack without this
        // component could not be matched by kind.
        description["components"].push_back({{"type", "CreatureMetadata"}, {"className", kind}});
        CreatureStack* stack =
            StackOf(ServeCreature(kind, description), field->GetTileAtIndex(at)->transform().position());
        // The side is set before any item is added, because items are sorted by side as well as by
        // kind.
        stack->SetPlayer(side);
        field->AssignStackToTile(stack, field->GetTileAtIndex(at));
        stack->count = 1;
        stack->Initialize(side);
        return stack;
    }
    template <class T>
    T* Builder(const std::string& kind) {
        // Each builder gets an object of its own. The kind is set here, while the amounts are left
        // for the test to fill in.
        auto* b = engine::Object::Create("Item")->AddComponent<T>();
        b->creatureType = kind;
        return b;
    }
};

TEST_F(ItemEffectsTest, HitPointsAreFormedInSinglePrecision) {
    struct Case {
        std::int32_t percent, base, expected;
    };
    // 50 % of 3 is 1.5, which rounds to 2; 10 % of 15 comes out just below 1.5 in floats; -100 % leaves 1.
    const std::vector<Case> cases{{50, 3, 5}, {10, 15, 16}, {-100, 7, 1}, {25, 10, 12}};
    // Every kind is made before any is looked up in the creature catalogue, which reads its folder once.
    const std::vector<VoTech::IntVector2> tiles{{0, 0}, {1, 0}, {2, 0}, {1, 1}};
    std::vector<CreatureStack*> stacks;
    // Making the stacks and adding the items are separate loops on purpose: adding looks the kind
    // up, and a kind served after the first lookup would not be found.
    for (std::size_t i = 0; i < cases.size(); ++i)
        stacks.push_back(Named("HpKind" + std::to_string(i), tiles[i], hero, {{"maxHitPoints", cases[i].base}}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].percent);
        auto* item = Builder<Kestrava::CreatureHitPointsItemEffect>("HpKind" + std::to_string(i));
        item->percent = cases[i].percent;
        Kestrava::ItemEffects::AddTo(stacks[i], {item});
        EXPECT_EQ(stacks[i]->effects.size(), 1u);
        EXPECT_EQ(stacks[i]->GetEffectiveAttributes().maxHitPoints, cases[i].expected);
    }
}

TEST_F(ItemEffectsTest, ItemsChangeOnlyTheStacksOfTheirSideAndKind) {
    CreatureStack* wolves = Named("ItemWolf", {0, 0}, hero, {{"physicalDefense", 2}, {"magicalDefense", 1}});
    CreatureStack* enemyWolves = Named("ItemWolf", {1, 0}, enemy);
    CreatureStack* bears = Named("ItemBear", {2, 0}, hero);
    // No type is set here, and the value goes to both defences. The next item is limited to the
    // physical one, so the physical defence gains 3 + 4 and the magical only 3.
    auto* defense = Builder<Kestrava::CreatureDefenseItemEffect>("ItemWolf");
    defense->value = 3;
    auto* physical = Builder<Kestrava::CreatureDefenseItemEffect>("ItemWolf");
    physical->type = Kestrava::CreatureDefenseItemEffectType::Physical;
    physical->value = 4;
    auto* speed = Builder<Kestrava::CreatureSpeedItemEffect>("ItemWolf");
    speed->value = 2;
    auto* initiative = Builder<Kestrava::CreatureInitiativeItemEffect>("ItemWolf");
    initiative->value = -1;
    auto* damage = Builder<Kestrava::CreatureDamageItemEffect>("ItemWolf");
    damage->value = 15;
    // An empty kind matches no creature. The value of 50 would stand out in the speed if it were
    // applied after all.
    auto* unnamed = Builder<Kestrava::CreatureSpeedItemEffect>("");
    unnamed->value = 50;
    const std::vector<Kestrava::CreatureStackEffectBuilder*> items{defense,    physical, speed,
                                                                   initiative, damage,   unnamed};
    // All three stacks are offered the same list, and AddTo itself picks the items that fit each
    // stack.
    for (CreatureStack* s : {wolves, enemyWolves, bears}) Kestrava::ItemEffects::AddTo(s, items);

    const auto& a = wolves->GetEffectiveAttributes();
    EXPECT_EQ(a.physicalDefense, 2 + 3 + 4);
    EXPECT_EQ(a.magicalDefense, 1 + 3);
    EXPECT_EQ(a.speed, 5);
    EXPECT_EQ(a.initiative, 4);
    // Written as the same float product the rule forms, because the comparison is exact and a
    // literal 1.15 need not have the same bits.
    EXPECT_EQ(a.damageFactor, 1.0f + 15.0f * 0.01f);
    // Six items were offered and five fit, as the unnamed one makes no effect. The two defence
    // items stay separate although they are of one class.
    EXPECT_EQ(wolves->effects.size(), 5u) << "each item is an effect of its own";
    EXPECT_EQ(wolves->effects.front()->id(), "Effect");
    EXPECT_TRUE(enemyWolves->effects.empty()) << "the enemy's wolves are not the hero's";
    EXPECT_TRUE(bears->effects.empty()) << "an item for wolves leaves bears alone";
}

TEST_F(ItemEffectsTest, DamageHooksRoundAsTheRulesSay) {
    Kestrava::CreatureCriticalChanceItemEffect chance;
    struct Chance {
        float factor;
        std::int32_t percent, expected;
    };
    // Halves go to the even number: 1.5 × 5 = 7.5 becomes 8, while 1.5 × 3 = 4.5 becomes 4.
    for (const Chance& c : {Chance{2, 15, 30}, Chance{1.5f, 5, 8}, Chance{1.5f, 3, 4}}) {
        chance.factor = c.factor;
        Kestrava::DamageInput input;
        input.criticalPercent = c.percent;
        chance.AffectDealtDamage(nullptr, nullptr, input);
        EXPECT_EQ(input.criticalPercent, c.expected) << c.factor << " x " << c.percent;
    }

    Kestrava::CreatureCriticalDamageItemEffect critical;
    critical.value = 50;
    std::int32_t hit = 9;
    critical.AffectDealtDamageValue(nullptr, nullptr, false, hit);
    EXPECT_EQ(hit, 9) << "only a critical hit grows";
    critical.AffectDealtDamageValue(nullptr, nullptr, true, hit);
    EXPECT_EQ(hit, 9 + 4) << "4.5 rounds to the even 4";

    Kestrava::CreatureDamageWeaknessItemEffect weakness;
    // The side is Enemy without being set, unlike the items above that strengthen the owner's own
    // stacks. The item made from JSON further down relies on this default.
    EXPECT_EQ(weakness.side, Kestrava::PlayerSide::Enemy);
    weakness.value = 50;
    std::int32_t taken = 7;
    weakness.AffectTakenDamageValue(nullptr, nullptr, false, taken);
    // Half of 7 more is 10.5, which ends as 10. Rounding the added 3.5 to an even number first
    // would have given 11.
    EXPECT_EQ(taken, 10);
    std::int32_t none = 0;
    weakness.AffectTakenDamageValue(nullptr, nullptr, false, none);
    // The hook does not raise a hit of 0 to 1.
    EXPECT_EQ(none, 0);
}

TEST_F(ItemEffectsTest, TheHerosItemsAndAttributesChangeHerStacks) {
    // The items are put in place before the first Find, which has to see them. The collar's
    // defence bonus is of type 2, which reaches the magical defence only, as the checks at the end
    // show.
    engine::Resources::Override("Tome 1/Items/TestWolfCollar", R"({"name": "TestWolfCollar", "components": [
        {"type": "Item", "slot": 2, "attributeBonuses": [{"attribute": 2, "value": 2}]},
        {"type": "CreatureDefenseItemEffect", "creatureType": "CollarWolf", "defenseType": 2, "value": 3},
        {"type": "CreatureHitPointsItemEffect", "creatureType": "CollarWolf", "percent": 50}]})");
    engine::Resources::Override("Tome 1/Items/TestWolfBane", R"({"name": "TestWolfBane", "components": [
        {"type": "Item", "slot": 1},
        {"type": "CreatureDamageWeaknessItemEffect", "creatureType": "CollarWolf", "value": 20}]})");
    CreatureStack* own = Named("CollarWolf", {0, 0}, hero, {{"maxHitPoints", 9}});
    CreatureStack* theirs = Named("CollarWolf", {2, 0}, enemy, {{"maxHitPoints", 9}});
    Kestrava::Tome1::GameData::Player heroine;
    const auto* collar = Kestrava::GameData::Item::Find("TestWolfCollar");
    const auto* bane = Kestrava::GameData::Item::Find("TestWolfBane");
    ASSERT_NE(collar, nullptr);
    ASSERT_NE(bane, nullptr);
    // Read before anything is equipped, so the checks rest on the difference and not on the
    // heroine's starting values.
    const std::int32_t endurance = heroine.GetAttributeValue(Kestrava::GameData::PlayerAttribute::Endurance);
    // The belt is put on before the weapon on purpose: the order of the builders below follows the
    // slots and not the order of equipping.
    heroine.SetEquippedItem(Kestrava::GameData::PlayerItemSlot::Belt, collar);
    heroine.SetEquippedItem(Kestrava::GameData::PlayerItemSlot::Weapon, bane);
    ASSERT_EQ(heroine.GetAttributeValue(Kestrava::GameData::PlayerAttribute::Endurance), endurance + 2);

    const auto builders = Kestrava::ItemEffects::OfEquipped(heroine);
    ASSERT_EQ(builders.size(), 3u) << "the weapon's effect, then the belt's two";
    EXPECT_FALSE(Logged("unknown component type")) << "the copies' Item components are a known type";
    EXPECT_NE(dynamic_cast<Kestrava::CreatureDamageWeaknessItemEffect*>(builders[0]), nullptr);
    // The attributes effect goes to her own stack alone, by hand. AddTo deals with the item
    // effects only.
    own->AddEffectToList(std::make_shared<Kestrava::PlayerAttributesEffect>(&heroine));
    for (CreatureStack* s : {own, theirs}) Kestrava::ItemEffects::AddTo(s, builders);

    const auto& mine = own->GetEffectiveAttributes();
    // The collar adds 2 to her endurance, and that reaches the wolves through the attributes
    // effect, not through an item effect.
    EXPECT_EQ(mine.physicalDefense, endurance + 2);
    EXPECT_EQ(mine.magicalDefense, heroine.GetAttributeValue(Kestrava::GameData::PlayerAttribute::Knowledge) + 3);
    EXPECT_EQ(
        mine.damageFactor,
        1.0f + static_cast<float>(heroine.GetAttributeValue(Kestrava::GameData::PlayerAttribute::Attack)) * 0.01f);
    // 50 % of 9 is 4.5, so 9 + 4 = 13.
    EXPECT_EQ(mine.maxHitPoints, 13) << "4.5 rounds to the even 4";
    ASSERT_EQ(theirs->effects.size(), 1u) << "only the weakness reaches the enemy's wolves";
    std::int32_t taken = 10;
    // The hook is called directly on the one effect that was added: 20 % on top of 10 makes 12.
    theirs->effects.front()->AffectTakenDamageValue(nullptr, nullptr, false, taken);
    EXPECT_EQ(taken, 12);
    // The collar's 50 % has not reached the enemy's wolves, although they are of the same kind.
    EXPECT_EQ(theirs->GetEffectiveAttributes().maxHitPoints, 9);
}

}  // namespace
