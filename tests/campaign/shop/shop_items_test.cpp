// The offers under a host: the stock kept in the host's state (unlimited at -1, counted down otherwise), the
// purchase routine (the kind's effect at once, the story routine given one frame, then the host refreshed),
// and each kind's price, check, effect and card against the first campaign's content and a new game's hero.
#include <gtest/gtest.h>

#include <string>

#include "campaign/shop/shop_item_kinds.h"
#include "campaign/shop/shop_rules.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/tables.h"
#include "tests/campaign/shop/shop_fixture.h"

namespace campaigntest {
namespace {

using namespace Kestrava;
using Kestrava::GameData::PlayerAttribute;

using ShopItemsTest = ShopTest;

// An offer without startAmount has the amount -1, which counting down leaves alone. A counted one
// is written to the host's state as soon as it changes, and taking 5 from the last 1 stops at 0.
TEST_F(ShopItemsTest, AnUnlimitedStockStaysUnlimitedAndACountedOneGoesDownToZero) {
    auto* unlimited = Offer<VariableShopItem>("unlimited", {{"variable", "a"}});
    auto* counted = Offer<VariableShopItem>("counted", {{"variable", "b"}, {"startAmount", 2}});
    EXPECT_EQ(unlimited->amount(), -1);
    EXPECT_FALSE(unlimited->isSoldOut());
    unlimited->DecreaseAmount(1);
    EXPECT_EQ(unlimited->amount(), -1);
    EXPECT_EQ(shop->FindConfig(*unlimited), nullptr) << "nothing written for an unlimited stock";

    EXPECT_TRUE(counted->hasAmountLabel());
    counted->DecreaseAmount(1);
    ASSERT_NE(shop->FindConfig(*counted), nullptr);
    EXPECT_EQ((*shop->FindConfig(*counted))["amount"], 1);
    counted->DecreaseAmount(5);
    EXPECT_EQ(counted->amount(), 0) << "never below 0";
    EXPECT_TRUE(counted->isSoldOut());
}

// The authored value counts only until something is stored: after SetEnabled the host's entry wins
// over startEnabled.
TEST_F(ShopItemsTest, TheEnabledStateIsTheHostsElseTheAuthoredOne) {
    auto* offer = Offer<VariableShopItem>("flag", {{"variable", "a"}, {"startEnabled", false}});
    EXPECT_FALSE(offer->isEnabled());
    offer->SetEnabled(true);
    EXPECT_TRUE(offer->isEnabled());
    EXPECT_EQ((*shop->FindConfig(*offer))["enabled"], true);
}

// Buy applies the effect in the call itself and returns a routine for the rest. The first Next
// asks the host to run the script and pauses, the second refreshes the host and ends.
TEST_F(ShopItemsTest, APurchaseTakesEffectAtOnceGivesTheStoryOneFrameAndRefreshesTheHost) {
    auto* withHook = Offer<VariableShopItem>("hooked", {{"variable", "Hooked"}, {"onBuy", "Bought"}});
    engine::Routine buy = withHook->Buy();
    EXPECT_TRUE(Variables().GetFlag("Hooked")) << "the effect comes before the routine starts";
    EXPECT_TRUE(shop->scripts.empty());
    ASSERT_TRUE(buy.Next());
    EXPECT_EQ(shop->scripts, std::vector<std::string>{"Bought"});
    EXPECT_EQ(shop->refreshes, 0) << "one frame for the story routine first";
    // The test host's handle waits on a condition that stays false, so a routine that waited for
    // the script would not end here.
    EXPECT_FALSE(buy.Next());
    EXPECT_EQ(shop->refreshes, 1) << "the story routine itself is not waited for";

    // A story routine that was not started, or no hook at all: the host is refreshed at once.
    shop->startScripts = false;
    // The host now answers with an empty handle, as for a script that did not start. There is
    // nothing to give a frame to, so the very first Next refreshes and ends.
    auto* unstarted = Offer<VariableShopItem>("unstarted", {{"variable", "U"}, {"onBuy", "Missing"}});
    engine::Routine second = unstarted->Buy();
    EXPECT_FALSE(second.Next());
    EXPECT_EQ(shop->refreshes, 2);
    auto* plain = Offer<VariableShopItem>("plain", {{"variable", "P"}});
    engine::Routine third = plain->Buy();
    EXPECT_FALSE(third.Next());
    EXPECT_EQ(shop->refreshes, 3);
}

// Stock cannot end the sale of an unlimited offer, so the flag it sets has to. The price of 10 is
// well within the hero's 100 gold, which rules out money as the reason for the second refusal.
TEST_F(ShopItemsTest, AOneTimeOfferWithUnlimitedStockIsBoughtOnce) {
    auto* offer = Offer<VariableShopItem>("once", {{"variable", "Once"}, {"cost", 10}});
    Hero().SetGold(100);
    // The view is built anew on each call, so the check after the purchase sees the offer's state
    // of that moment and not a copy from before.
    const auto view = [&] { return ShopRules::OfferView{offer->amount(), offer->CanBeBought(), offer->GetCost()}; };
    EXPECT_TRUE(ShopRules::BuyEnabled(view(), Hero().gold()));
    // Lowering the stock is the caller's step and not part of Buy. The order used here is stock
    // first, then the purchase.
    offer->DecreaseAmount(1);
    engine::Routine buy = offer->Buy();
    // Runs the purchase to its end by hand, without engine frames.
    while (buy.Next()) {}
    EXPECT_EQ(offer->amount(), -1);
    EXPECT_FALSE(offer->isSoldOut());
    EXPECT_FALSE(offer->CanBeBought()) << "the flag is set";
    EXPECT_FALSE(ShopRules::BuyEnabled(view(), Hero().gold()));
}

TEST_F(ShopItemsTest, ACreatureOfferSellsUpToTheHerosLeadership) {
    const GameData::CreatureMetadata* archer = GameData::CreatureMetadata::Find("Archer");
    ASSERT_NE(archer, nullptr);
    auto* offer = Offer<CreatureShopItem>("archers", {{"creature", "Archer"}});
    const int maximum = archer->MaxCreaturesFor(Hero());
    ASSERT_GE(maximum, 2) << "a new hero leads a few archers";
    const int before = offer->Owned();
    ASSERT_LT(before, maximum - 1);
    // Fills the hero up to one below his limit, so that a single purchase reaches it. With a limit
    // of 5 and 2 owned at the start, 5 - 1 - 2 = 2 are added, which makes 4. The assertion above
    // keeps this number positive.
    Hero().AddCreatures(archer, maximum - 1 - before);
    EXPECT_EQ(offer->Owned(), maximum - 1);
    EXPECT_TRUE(offer->CanBeBought());
    EXPECT_EQ(offer->GetComment(), ShopRules::CreatureComment(maximum - 1, maximum));
    // The comment's colour tells the two states apart: #fff while there is room for more, #6f6
    // once the limit is reached.
    EXPECT_NE(offer->GetComment().find("#fff"), std::string::npos);

    engine::Routine buy = offer->Buy();
    while (buy.Next()) {}
    EXPECT_EQ(offer->Owned(), maximum);
    EXPECT_FALSE(offer->CanBeBought());
    EXPECT_NE(offer->GetComment().find("#6f6"), std::string::npos) << offer->GetComment();

    EXPECT_EQ(offer->GetCost(), archer->cost) << "custom cost -1: the catalogue's";
    // Only -1 falls back to the catalogue's cost. A custom cost of 0 is a real price and makes the
    // offer free.
    EXPECT_EQ(Offer<CreatureShopItem>("free", {{"creature", "Archer"}, {"customCost", 0}})->GetCost(), 0);
    const ShopItemIconInfo icon = offer->GetIcon();
    EXPECT_EQ(icon.sprite, archer->iconSprite);
    EXPECT_EQ(icon.position, ShopItemIconPosition::Bottom);
    EXPECT_TRUE(offer->HasHint());
    // The test host notes the card and returns null instead of a popup, so ShowHint has to cope
    // with getting none.
    offer->ShowHint();
    EXPECT_EQ(shop->cards, std::vector<std::string>{"unit"});

    // A creature name the catalogue does not know gives an offer that is not sold and has neither
    // hint nor icon, instead of a crash.
    auto* unknown = Offer<CreatureShopItem>("nobody", {{"creature", "NoSuchCreature"}});
    EXPECT_FALSE(unknown->CanBeBought());
    EXPECT_FALSE(unknown->HasHint());
    EXPECT_FALSE(unknown->GetIcon().present());
}

TEST_F(ShopItemsTest, AnItemOfferAddsTheItemOnceMarkedNew) {
    const GameData::Item* hat = GameData::Item::Find("HelmStrawHat");
    ASSERT_NE(hat, nullptr);
    auto* offer = Offer<PlayerItemShopItem>("hat", {{"item", "HelmStrawHat"}});
    EXPECT_EQ(offer->GetCost(), hat->cost);
    EXPECT_TRUE(offer->CanBeBought());
    // The notice is cleared first, so that finding it set afterwards proves the purchase raised
    // it.
    Hero().SetNotifyHero(false);
    const std::size_t items = Hero().Items().size();
    engine::Routine buy = offer->Buy();
    while (buy.Next()) {}
    ASSERT_EQ(Hero().Items().size(), items + 1);
    EXPECT_EQ(Hero().Items().back()->Item, hat);
    EXPECT_TRUE(Hero().Items().back()->IsNew);
    EXPECT_TRUE(Hero().NotifyHero());
    EXPECT_FALSE(offer->CanBeBought()) << "owned";
    // Buy is called although CanBeBought already says no: the routine itself must refuse a second
    // copy, whatever its caller checked.
    engine::Routine again = offer->Buy();
    while (again.Next()) {}
    EXPECT_EQ(Hero().Items().size(), items + 1) << "never a second one";
}

TEST_F(ShopItemsTest, ASpellOfferNeedsAnUnknownSpellAndAFreeSlot) {
    auto* offer = Offer<SpellShopItem>("fire", {{"spell", "FireArrow"}, {"cost", 40}});
    ASSERT_NE(GameData::SpellTemplate::Find("FireArrow"), nullptr);
    EXPECT_EQ(offer->GetCost(), 40);
    ASSERT_FALSE(Hero().KnowsSpell("FireArrow"));
    ASSERT_TRUE(Hero().HasFreeSpellSlot());
    EXPECT_TRUE(offer->CanBeBought());
    EXPECT_TRUE(offer->GetIcon().present()) << "the spell's own icon";

    // Every slot taken by other spells: no sale, the player would pay for nothing.
    for (const char* other : {"Blessing", "Curse", "Haste", "StoneSkin", "Inspiration", "FireRain"})
        if (Hero().HasFreeSpellSlot()) Hero().AddSpell(GameData::SpellTemplate::Find(other));
    // Makes sure the six spells above were enough to fill the slots. The offered spell is not
    // among them, so the refusal that follows can only come from the missing slot.
    ASSERT_FALSE(Hero().HasFreeSpellSlot());
    EXPECT_FALSE(offer->CanBeBought());
}

TEST_F(ShopItemsTest, ABoughtSpellIsKnownAndNotSoldAgain) {
    auto* offer = Offer<SpellShopItem>("fire", {{"spell", "FireArrow"}});
    engine::Routine buy = offer->Buy();
    while (buy.Next()) {}
    EXPECT_TRUE(Hero().KnowsSpell("FireArrow"));
    EXPECT_FALSE(offer->CanBeBought());
    // A spell missing from the catalogue cannot be bought either.
    EXPECT_FALSE(Offer<SpellShopItem>("none", {{"spell", "NoSuchSpell"}})->CanBeBought());
}

// Attribute 1 is the attack, as the icon and the raised bonus show. The bonus is compared with its
// value before the purchase, so the test does not depend on what a new hero starts with.
TEST_F(ShopItemsTest, AnAttributeBonusRaisesTheHerosBonus) {
    auto* offer = Offer<AttributeBonusShopItem>(
        "attack", {{"attribute", 1}, {"value", 2}, {"cost", 5}, {"iconBundle", "SpriteBundles/Icons"}});
    EXPECT_EQ(offer->GetComment(), "+2");
    EXPECT_EQ(offer->GetCost(), 5);
    EXPECT_EQ(offer->GetIcon().sprite, GameData::Tables::GetAttribute(PlayerAttribute::Attack).Icon);
    const int before = Hero().AttributeBonuses().Get(PlayerAttribute::Attack);
    engine::Routine buy = offer->Buy();
    while (buy.Next()) {}
    EXPECT_EQ(Hero().AttributeBonuses().Get(PlayerAttribute::Attack), before + 2);
    EXPECT_TRUE(offer->CanBeBought()) << "bonuses are sold again while there is stock";
    offer->ShowHint();
    ASSERT_EQ(shop->cards.size(), 1u);
    EXPECT_EQ(shop->cards[0], "info " + GameData::Tables::GetAttribute(PlayerAttribute::Attack).GetLocalizedTitle());
}

// The purchase itself only sets the story flag named in flagName, and that flag also ends the
// sale. The creature and the ability index serve the hint, so an index beyond the creature's
// abilities leaves the offer without one.
TEST_F(ShopItemsTest, ACreatureAbilityIsAStoryFlagWithTheAbilitysCard) {
    auto* offer = Offer<CreatureAbilityShopItem>(
        "volley",
        {{"flagName", "ArcherSpecialEnabled"}, {"creature", "Archer"}, {"creatureAbilityIndex", 0}, {"cost", 70}});
    EXPECT_TRUE(offer->CanBeBought());
    EXPECT_TRUE(offer->HasHint()) << "the archer has a special action";
    offer->ShowHint();
    ASSERT_EQ(shop->cards.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this tests for
    // the prefix.
    EXPECT_EQ(shop->cards[0].rfind("info ", 0), 0u);
    engine::Routine buy = offer->Buy();
    while (buy.Next()) {}
    EXPECT_TRUE(Variables().GetFlag("ArcherSpecialEnabled"));
    EXPECT_FALSE(offer->CanBeBought());

    auto* outOfRange = Offer<CreatureAbilityShopItem>(
        "none", {{"flagName", "X"}, {"creature", "Archer"}, {"creatureAbilityIndex", 9}});
    EXPECT_FALSE(outOfRange->HasHint());
}

// The flag is set before the offer exists, so the refusal comes from the variable and not from an
// earlier purchase. The hint depends on hintId alone: the bare offer without it has none.
TEST_F(ShopItemsTest, AVariableOfferIsNotSoldOnceTheVariableIsTrue) {
    Variables().SetFlag("Map", true);
    auto* offer = Offer<VariableShopItem>("map", {{"variable", "Map"}, {"hintId", "Shop.Map"}, {"iconPosition", 1}});
    EXPECT_FALSE(offer->CanBeBought());
    EXPECT_TRUE(offer->HasHint());
    EXPECT_EQ(offer->GetIcon().position, ShopItemIconPosition::Bottom);
    EXPECT_FALSE(Offer<VariableShopItem>("bare", {{"variable", "Other"}})->HasHint());
}

}  // namespace
}  // namespace campaigntest
