// The lobby's shop row in a scene over offers of a test host: the cards centred on the container, an
// unlimited offer sold again and again, a card the hero cannot pay disabled, a second tap ignored while a
// purchase runs, and the row fading in with its cards turned over one after another.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arena/screens/arena_screens.h"
#include "arena/screens/arena_shop_row.h"
#include "campaign/shop/shop_item_kinds.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/campaign/shop/shop_fixture.h"

namespace {

using namespace Kestrava;

// Runs the real ArenaShop component over offers made by the shop fixture. Row builds the lobby,
// the container and the card prototype, and Configure turns them into one card per offer. The
// tests then tap cards directly, let frames pass so that a purchase can finish, and read gold,
// stock and opacities.
class ArenaShopRowTest : public campaigntest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        RegisterArenaComponents();
    }
    // A stock of -1 means unlimited. The onBuy field is left out unless a script is named, so
    // plain offers have no script to run.
    AttributeBonusShopItem* Bonus(const std::string& name, int stock, int cost, const std::string& onBuy = {}) {
        nlohmann::json fields{{"attribute", 1}, {"value", 1}, {"cost", cost}, {"startAmount", stock}};
        if (!onBuy.empty()) fields["onBuy"] = onBuy;
        return Offer<AttributeBonusShopItem>(name, fields);
    }
    // The row over the offers, configured under a container at x = 50.
    ArenaShop* Row(const std::vector<ShopItem*>& offers) {
        // The card prototype is read from the file named at build time. If it cannot be opened,
        // the text is empty and the parse below throws, which fails the test.
        std::ifstream in(KESTRAVA_ARENA_SHOP_SLOT);
        std::stringstream text;
        text << in.rdbuf();
        engine::Object* lobby = engine::Object::Create("Lobby");
        engine::Object* container = engine::Object::Create("Slots", lobby);
        container->transform().SetLocalPosition({50, -40, 0});
        row = lobby->AddComponent<ArenaShop>();
        row->opacityController =
            engine::Ref<VoTech::VoOpacityController>(lobby->AddComponent<VoTech::VoOpacityController>());
        row->slotsContainer = engine::Ref<engine::Object>(container);
        row->slotsSpacing = 200;
        row->slotPrototype.data = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.str()));
        row->slotPrototype.origin = "arena shop slot";
        for (ShopItem* offer : offers) row->items.emplace_back(offer);
        // Everything set above must be in place by now, since the cards are made here from the
        // offers, the prototype, the container and the spacing.
        row->Configure();
        Frames(1);
        return row;
    }
    // Gives null past the last card.
    ArenaShopItemSlot* Card(std::size_t i) const { return i < row->slots().size() ? row->slots()[i].get() : nullptr; }
    // A missing controller reads as -1, which can match neither the 0 nor the 1 that the tests
    // expect, so a lost reference fails instead of passing as hidden.
    static float Opacity(const engine::Ref<VoTech::VoOpacityController>& c) { return c ? c->opacity() : -1; }

    ArenaShop* row = nullptr;
};

TEST_F(ArenaShopRowTest, TheCardsStandCentredOnTheContainer) {
    ASSERT_TRUE(Row({Bonus("a", 5, 10), Bonus("b", 5, 10), Bonus("c", 5, 10)}));
    ASSERT_EQ(row->slots().size(), 3u);
    // Three cards 200 apart around the container's x of 50: 50 - 200 = -150, then 50, then 250.
    const float xs[] = {-150, 50, 250};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Card(i)->transform().position().x, xs[i]);
        EXPECT_FLOAT_EQ(Card(i)->transform().position().y, -40);
        EXPECT_EQ(Card(i)->item.get(), row->items[i].get());
    }
}

TEST_F(ArenaShopRowTest, AnUnlimitedOfferShowsNoSoldOutMarkAndSellsAgainAndAgain) {
    Hero().SetGold(100);
    auto* offer = Bonus("unlimited", -1, 30);
    ASSERT_TRUE(Row({offer}));
    ArenaShopItemSlot* card = Card(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cost(), 30);
    EXPECT_FLOAT_EQ(Opacity(card->doneSprite), 0);
    EXPECT_FLOAT_EQ(Opacity(card->amountLabels), 0);
    // Each purchase takes 30 from the starting 100, leaving 70, 40 and 10, while the stock stays
    // at -1 instead of counting down.
    for (int gold : {70, 40, 10}) {
        ASSERT_TRUE(card->buyButton->IsEnabled);
        card->OnBuyTap();
        Frames(3);
        EXPECT_EQ(Hero().gold(), gold);
        EXPECT_EQ(offer->amount(), -1);
    }
    EXPECT_FALSE(card->buyButton->IsEnabled) << "10 gold against 30";
}

TEST_F(ArenaShopRowTest, ACountedStockRunsOutAndTooLittleGoldDisablesTheButton) {
    Hero().SetGold(90);
    auto* counted = Bonus("counted", 2, 10);
    auto* dear = Bonus("dear", 5, 100);
    ASSERT_TRUE(Row({counted, dear}));
    EXPECT_FALSE(Card(1)->buyButton->IsEnabled) << "90 gold against 100";
    // The tap is called directly and so gets past the disabled button. It is the tap's own check
    // of the gold that must refuse.
    Card(1)->OnBuyTap();
    Frames(2);
    EXPECT_EQ(Hero().gold(), 90) << "a tap the hero cannot pay buys nothing";
    // Two purchases at 10 bring 90 gold to 70 and the stock from 2 to 0. The button is then
    // disabled by the stock alone, as 70 would still pay for another.
    for (int i = 0; i < 2; ++i) {
        Card(0)->OnBuyTap();
        Frames(3);
    }
    EXPECT_EQ(counted->amount(), 0);
    EXPECT_EQ(Hero().gold(), 70);
    EXPECT_FLOAT_EQ(Opacity(Card(0)->doneSprite), 1);
    EXPECT_FALSE(Card(0)->buyButton->IsEnabled);
}

TEST_F(ArenaShopRowTest, ATapWhileAPurchaseRunsIsIgnored) {
    Hero().SetGold(100);
    auto* hooked = Bonus("hooked", 5, 10, "Bought");
    auto* other = Bonus("other", 5, 10);
    ASSERT_TRUE(Row({hooked, other}));
    Card(0)->OnBuyTap();
    // The lock is taken within the tap itself, before a frame passes, so the two taps that follow
    // in the same frame already meet it.
    EXPECT_TRUE(row->locked);
    Card(1)->OnBuyTap();
    Card(0)->OnBuyTap();
    Frames(3);
    EXPECT_FALSE(row->locked);
    // One purchase went through: 100 - 10 = 90 and a stock of 5 down to 4. The ignored taps were
    // not queued either, or the frames above would have shown them.
    EXPECT_EQ(Hero().gold(), 90);
    EXPECT_EQ(hooked->amount(), 4);
    EXPECT_EQ(other->amount(), 5);
    EXPECT_EQ(shop->scripts, std::vector<std::string>{"Bought"});
}

TEST_F(ArenaShopRowTest, TheRowFadesInAndTurnsItsCardsOverOneAfterAnother) {
    ASSERT_TRUE(Row({Bonus("a", 5, 10), Bonus("b", 5, 10)}));
    EXPECT_FLOAT_EQ(Opacity(Card(0)->opacityController), 0) << "the cards' faces stay hidden until they turn";
    engine::WaitHandle shown = row->Show();
    // The fade and the first card's turn: the second card still shows its cover.
    Frames(static_cast<int>((0.5f + 0.5f) * 60) + 3);
    EXPECT_FLOAT_EQ(Opacity(row->opacityController), 1);
    EXPECT_FLOAT_EQ(Opacity(Card(0)->opacityController), 1);
    EXPECT_FLOAT_EQ(Opacity(Card(1)->opacityController), 0);
    // The result is the number of frames waited, so a value of 0 or more means that the row
    // finished within the 120 allowed.
    EXPECT_GE(FramesUntil([&] { return shown.finished(); }, 120), 0);
    EXPECT_FLOAT_EQ(Opacity(Card(1)->opacityController), 1);
    EXPECT_FLOAT_EQ(Card(1)->cover->transform().localScale().x, 1);
}

}  // namespace
