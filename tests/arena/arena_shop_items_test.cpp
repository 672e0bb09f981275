// The lobby's offers as shop offer components: the wave's picks appended in shop order with each creature
// offer's stock as its start amount, restored with full stock, and offers whose kind the content lacks never
// shown.
#include <gtest/gtest.h>

#include "arena/arena_shop_items.h"
#include "arena_fixture.h"
#include "engine/core/object.h"
#include "model/saves/save.h"

namespace {

using namespace arenatest;
using namespace Kestrava;

// Checks Arena::FillShopItems, which turns a run's shop into a list of offer components in the
// scene. Each test creates the offers as components, starts a run and passes both in with a random
// source. The picks come back as pointers to those same components, and the run's shop record
// decides whether the call draws or restores.
class ArenaShopItemsTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        eng().LoadSceneNow("arena", Json::parse(R"({"objects": []})"));
    }
    template <class T>
    T* Offer(const std::string& name) {
        return engine::Object::Create(name)->AddComponent<T>();
    }
    // Only the kind is set. The start amount is left for FillShopItems to write.
    CreatureShopItem* CreatureOffer(const std::string& kind) {
        CreatureShopItem* offer = Offer<CreatureShopItem>("Offer" + kind);
        offer->creature = kind;
        return offer;
    }
};

// The order of this list matters: the first shop of the first wave ends with the last offer, here
// the Knight at index 5.
TEST_F(ArenaShopItemsTest, TheFirstWavesOffersAreAppendedWithTheirStockAndRestoredWithItFull) {
    const std::vector<CreatureShopItem*> creatures{CreatureOffer("Peasant"), CreatureOffer("Wolf"),
                                                   CreatureOffer("Archer"),  CreatureOffer("Bandit"),
                                                   CreatureOffer("Footman"), CreatureOffer("Knight")};
    GameData::ArenaSession* run = GameData::ArenaSession::StartNew();
    const int leadership = run->save().Player().GetAttributeValue(GameData::PlayerAttribute::Leadership);
    engine::TwisterRandom random(3);
    std::vector<ShopItem*> shop;
    Arena::FillShopItems(*run, shop, creatures, {}, {}, random);
    ASSERT_EQ(shop.size(), 3u);
    EXPECT_EQ(shop[2], creatures[5]) << "the last offer, the first time";
    for (ShopItem* item : shop) {
        // The cast holds because only creature offers are passed in, the other two lists being
        // empty.
        auto* offer = static_cast<CreatureShopItem*>(item);
        EXPECT_EQ(offer->startAmount, leadership / GameData::CreatureMetadata::Find(offer->creature)->leadership);
    }
    const std::vector<ShopItem*> drawn = shop;
    for (CreatureShopItem* offer : creatures) offer->startAmount = 0;  // sold out in this visit
    // FillShopItems appends, so the old picks must be cleared first. The different seed shows that
    // the second list comes from the run's record and not from a new draw.
    shop.clear();
    engine::TwisterRandom other(99);
    Arena::FillShopItems(*run, shop, creatures, {}, {}, other);
    EXPECT_EQ(shop, drawn);
    EXPECT_EQ(static_cast<CreatureShopItem*>(shop[2])->startAmount, leadership / 40) << "full stock again";
}

TEST_F(ArenaShopItemsTest, AnOfferWhoseKindTheContentLacksIsNeverShown) {
    const std::vector<CreatureShopItem*> creatures{CreatureOffer("Phantom"), CreatureOffer("Peasant")};
    CreatureAbilityShopItem* ability = Offer<CreatureAbilityShopItem>("Howl");
    ability->flagName = "PeasantSpecialEnabled";
    ability->creature = "Peasant";
    CreatureAbilityShopItem* lost = Offer<CreatureAbilityShopItem>("Lost");
    lost->flagName = "PhantomSpecialEnabled";
    lost->creature = "Phantom";
    SpellShopItem* haste = Offer<SpellShopItem>("Haste");
    haste->spell = "Haste";
    const std::vector<CreatureAbilityShopItem*> abilities{lost, ability};
    const std::vector<SpellShopItem*> spells{haste};
    GameData::ArenaSession* run = GameData::ArenaSession::StartNew();
    // Owning Peasants is what makes their ability eligible for the shop.
    run->save().Player().AddCreatures(GameData::CreatureMetadata::Find("Peasant"), 3);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        run->SetWave(1);  // two creature offers and one ability
        // Without erasing the record the call would restore the previous shop, and the seed would
        // have no effect.
        run->Variables().erase("shop");
        engine::TwisterRandom random(seed);
        std::vector<ShopItem*> shop;
        Arena::FillShopItems(*run, shop, creatures, abilities, spells, random);
        // With the Phantom offers left out, one creature and one ability remain, so the result
        // must be the same for each seed.
        const std::vector<ShopItem*> expected{creatures[1], ability};
        EXPECT_EQ(shop, expected) << "seed " << seed;
        run->SetWave(2);  // one spell of the first two
        run->Variables().erase("shop");
        shop.clear();
        Arena::FillShopItems(*run, shop, creatures, abilities, spells, random);
        // Haste is the only spell passed in and the hero has not learned it, so the wave's spell
        // pick has one possible result.
        EXPECT_EQ(shop.back(), haste);
    }
}

}  // namespace
