// The shop window over offers of a test host: the row of slots and the back for three and four offers, the
// stock label after a purchase with the old number flying off, a single offer and an unlimited one, the free
// price, the lock against a second tap, the one-time tutorial on the free item, buying by scripted taps and by
// the scripted pad, and every text inside its frame at both screen sizes in English and Russian.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/shop/shop_item_kinds.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_popup_slot.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/text_mesh.h"
#include "engine/input/input.h"
#include "framework/input/vo_input_manager.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/campaign/shop/shop_fixture.h"
#include "tests/ui/window_fit.h"

namespace campaigntest {
namespace {

using namespace Kestrava;

// The offers belong to the test host of the base fixture, while the window is the real prefab.
// Tests call Open first; the slot helper reads the window it stores.
class ShopPopupTest : public ShopTest {
protected:
    // The locale is global and the layout tests change it, so it is put back to English for the
    // tests that run later.
    void TearDown() override {
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        ShopTest::TearDown();
    }
    // A bonus offer (bought again and again while in stock).
    AttributeBonusShopItem* Bonus(const std::string& name, int stock, int cost) {
        // Bonuses suit these tests because owning one does not stop the next sale, so only stock
        // and gold limit it. A stock of -1 is unlimited and 0 is sold out from the start.
        return Offer<AttributeBonusShopItem>(name, {{"attribute", 1},
                                                    {"value", 1},
                                                    {"cost", cost},
                                                    {"startAmount", stock},
                                                    {"iconBundle", "SpriteBundles/Tome1Shop"}});
    }
    // The window over the offers, appeared.
    ShopPopup* Open(const std::vector<ShopItem*>& offers) {
        engine::Object* window = eng().Instantiate("Tome 1/WorldMap/ShopPopup", engine::Vec3{0, 0, 20});
        popup = window ? window->GetComponent<ShopPopup>() : nullptr;
        EXPECT_NE(popup, nullptr);
        // A failed EXPECT does not leave the function, so null is returned here and the callers
        // assert on the result.
        if (!popup) return nullptr;
        // The offers are handed over before the window is made active, so it already has its whole
        // list when it starts.
        for (ShopItem* offer : offers) popup->items.emplace_back(offer);
        window->SetActive(true);
        // Waits until the window has finished appearing, so that positions and opacities are read
        // at rest and taps meet a window ready for them.
        EXPECT_GE(FramesUntil([&] { return popup->isVisible() && !popup->isAppearing(); }), 0);
        return popup;
    }
    // Reads the window's present list of slots and gives null past its end.
    ShopPopupItemSlot* Slot(std::size_t i) const {
        return i < popup->slotList().size() ? popup->slotList()[i].get() : nullptr;
    }
    // A missing controller reads as -1, which matches neither 0 nor 1, so the comparison fails
    // with a message instead of a crash. The text helper does the same with "(none)".
    static float Opacity(const engine::Ref<VoTech::VoOpacityController>& c) { return c ? c->opacity() : -1; }
    static std::string Text(const engine::Ref<VoTech::VoTextMesh>& t) { return t ? t->text() : "(none)"; }
    // A touch down and up on the button's middle (a pixel a world unit at 1366 x 768; the input's pixels
    // count from the bottom left).
    void TapOn(const VoTech::VoButtonBase* button) {
        const engine::Vec3 p = button->transform().position();
        // 683 and 384 are half of 1366 and 768 and move the origin from the middle of the screen
        // to its corner. A button at (100, -50) with the area (-30, -10, 60, 20) is touched at
        // (783, 334).
        const engine::Vec2 screen{683 + p.x + button->TouchArea.x + button->TouchArea.width / 2,
                                  384 + p.y + button->TouchArea.y + button->TouchArea.height / 2};
        // A frame runs between down and up, so the input sees the touch held before it is
        // released, and another after it, so the tap is handled on return.
        input->PointerDown(1, screen);
        Frames(1);
        input->PointerUp(1, screen);
        Frames(1);
    }
    // Counts the old stock numbers still flying; each one is a component in the scene until it has
    // faded.
    int Flights() { return static_cast<int>(eng().FindComponents<ShopPopupItemSlotAmountAnimation>().size()); }

    ShopPopup* popup = nullptr;
};

TEST_F(ShopPopupTest, ThreeOffersLieCentredOnTheRowAndKeepTheNarrowBack) {
    ASSERT_TRUE(Open({Bonus("a", 2, 5), Bonus("b", 2, 5), Bonus("c", 2, 5)}));
    ASSERT_EQ(popup->slotList().size(), 3u);
    // Neighbours are 200 apart and the row is centred on 0, so the first of n slots lies at -100 *
    // (n - 1): -200 for three offers and -300 for four.
    const float xs[] = {-200, 0, 200};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Slot(i)->transform().position().x, xs[i]);
    auto* back = popup->object()->GetComponent<VoTech::VoSprite>();
    EXPECT_EQ(back->currentAnimation(), back->spriteBundle()->FindAnimation("back"));
    EXPECT_FLOAT_EQ(popup->object()->Find("Close")->transform().localPosition().x, 282);
    uitest::ExpectWindowFits(*popup, *eng().FindComponent<engine::Camera>());
}

TEST_F(ShopPopupTest, FourOffersTakeTheWideBackAndMoveItsParts) {
    ASSERT_TRUE(Open({Bonus("a", 2, 5), Bonus("b", 2, 5), Bonus("c", 2, 5), Bonus("d", 2, 5)}));
    auto* back = popup->object()->GetComponent<VoTech::VoSprite>();
    EXPECT_EQ(back->currentAnimation(), back->spriteBundle()->FindAnimation("back2"));
    // The wider back needs its title, close button, coin and gold in other places: Close, for one,
    // goes from x 282 to 360. The depths are checked too, as they decide what is drawn in front.
    const std::pair<const char*, engine::Vec3> moved[] = {
        {"Title", {0, 182, -4}}, {"Close", {360, 177, -1}}, {"Coin", {-60, -198, -1}}, {"Gold", {28, -203, -3}}};
    for (const auto& [name, at] : moved) {
        SCOPED_TRACE(name);
        const engine::Vec3 p = popup->object()->Find(name)->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.y, at.y);
        EXPECT_FLOAT_EQ(p.z, at.z);
    }
    EXPECT_FLOAT_EQ(Slot(0)->transform().position().x, -300);
    EXPECT_FLOAT_EQ(Slot(3)->transform().position().x, 300);
    uitest::ExpectWindowFits(*popup, *eng().FindComponent<engine::Camera>());
}

// Follows one offer from 3 to 0. Each purchase of 10 lowers gold and stock together, and the
// number that flies off is the one from before the purchase.
TEST_F(ShopPopupTest, TheStockLabelCountsDownAsTheOldNumberFliesOff) {
    Hero().SetGold(100);
    ASSERT_TRUE(Open({Bonus("stock", 3, 10)}));
    ShopPopupItemSlot* slot = Slot(0);
    EXPECT_EQ(Text(slot->amountText), "3");
    EXPECT_EQ(Opacity(slot->amountLabels), 1);
    EXPECT_EQ(Text(popup->goldText), "100");
    TapOn(slot->buyButton.get());
    Frames(2);
    EXPECT_EQ(Hero().gold(), 90);
    EXPECT_EQ(Text(popup->goldText), "90") << "the gold follows its change";
    EXPECT_EQ(Text(slot->amountText), "2");
    ASSERT_EQ(Flights(), 1);
    for (auto* flight : eng().FindComponents<ShopPopupItemSlotAmountAnimation>()) EXPECT_EQ(Text(flight->label), "3");
    // The first number must be gone before the next taps. The purchases that follow take the stock
    // from 2 to 0 and the gold from 90 to 70.
    EXPECT_GE(FramesUntil([&] { return Flights() == 0; }, 120), 0) << "gone once faded out";
    for (int i = 0; i < 2; ++i) {
        TapOn(slot->buyButton.get());
        Frames(2);
    }
    EXPECT_EQ(Hero().gold(), 70);
    EXPECT_EQ(slot->item->amount(), 0);
    // A sold-out slot swaps its buy part for the done mark and also disables the button, so it is
    // not merely hidden.
    EXPECT_EQ(Opacity(slot->doneSprite), 1) << "sold out";
    EXPECT_EQ(Opacity(slot->buyOpacity), 0);
    EXPECT_FALSE(slot->buyButton->IsEnabled);
}

// A stock of 1 is shown without a number, so there is no old number to fly off when it is bought.
TEST_F(ShopPopupTest, ASingleOneHasNoLabelAndIsSoldOutOnceBought) {
    Hero().SetGold(100);
    ASSERT_TRUE(Open({Bonus("single", 1, 10)}));
    ShopPopupItemSlot* slot = Slot(0);
    EXPECT_EQ(Opacity(slot->amountLabels), 0);
    TapOn(slot->buyButton.get());
    Frames(2);
    EXPECT_EQ(Flights(), 0);
    EXPECT_EQ(Opacity(slot->doneSprite), 1);
    EXPECT_FALSE(slot->buyButton->IsEnabled);
}

// The gold goes 60, 35, 10 at a price of 25. The stock stays at -1 throughout, so it is the price
// alone that disables the button in the end, and the done mark is not used for that.
TEST_F(ShopPopupTest, AnUnlimitedOfferShowsItsPriceAndStaysOnSale) {
    Hero().SetGold(60);
    auto* offer = Bonus("unlimited", -1, 25);
    ASSERT_TRUE(Open({offer}));
    ShopPopupItemSlot* slot = Slot(0);
    EXPECT_EQ(slot->cost(), 25) << "the price is computed";
    EXPECT_EQ(slot->priceText->text(), "25");
    EXPECT_EQ(Opacity(slot->doneSprite), 0);
    EXPECT_EQ(Opacity(slot->amountLabels), 0);
    ASSERT_TRUE(slot->buyButton->IsEnabled);
    TapOn(slot->buyButton.get());
    Frames(2);
    EXPECT_EQ(offer->amount(), -1);
    EXPECT_EQ(Hero().gold(), 35);
    EXPECT_TRUE(slot->buyButton->IsEnabled) << "still for sale";
    TapOn(slot->buyButton.get());
    Frames(2);
    EXPECT_EQ(Hero().gold(), 10);
    EXPECT_FALSE(slot->buyButton->IsEnabled) << "too dear now";
}

// A price of 0 is shown as a word in place of the number. With the coin hidden, the text moves to
// the middle of the button, and a hero with no gold can still afford it.
TEST_F(ShopPopupTest, AFreeOfferSaysSoAndIsTakenWithNoGold) {
    Hero().SetGold(0);
    ASSERT_TRUE(Open({Bonus("free", 2, 0)}));
    ShopPopupItemSlot* slot = Slot(0);
    EXPECT_EQ(slot->priceText->text(), VoTech::Localization::GetMessage("Shop.FreeSmall"));
    EXPECT_EQ(slot->priceText->anchor(), engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(slot->priceText->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(slot->coinSprite->opacity(), 0);
    ASSERT_TRUE(slot->buyButton->IsEnabled);
    TapOn(slot->buyButton.get());
    Frames(2);
    EXPECT_EQ(slot->item->amount(), 1);
}

TEST_F(ShopPopupTest, ASecondTapWhileAPurchaseRunsIsIgnored) {
    Hero().SetGold(100);
    // The onBuy script matters here: without it the purchase would end at once and there would be
    // no moment in which a second tap could come.
    auto* offer = Offer<AttributeBonusShopItem>(
        "hooked", {{"attribute", 1}, {"value", 1}, {"cost", 10}, {"startAmount", 5}, {"onBuy", "Bought"}});
    ASSERT_TRUE(Open({offer}));
    ShopPopupItemSlot* slot = Slot(0);
    // The handler is called directly, so both taps fall within the same frame, while the purchase
    // still holds the lock.
    slot->OnBuyTap();
    EXPECT_EQ(popup->lockCount, 1) << "the story routine's frame";
    slot->OnBuyTap();
    slot->OnHintTap();
    // Enough frames for the purchase to finish and release its lock. The gold, the stock and the
    // single script entry show that only the first tap counted.
    Frames(3);
    EXPECT_EQ(popup->lockCount, 0);
    EXPECT_EQ(Hero().gold(), 90);
    EXPECT_EQ(offer->amount(), 4);
    EXPECT_EQ(shop->scripts, std::vector<std::string>{"Bought"});
}

// The tutorial: a free item the hero does not own, in the slot given of five.
class ShopTutorialTest : public ShopPopupTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ShopTutorialTest, TheFirstFreeItemIsPointedAtAndAfterwardsOnlyCloseIsUsable) {
    // A catalogue item made for this test: it costs 0 and the hero does not own it, which is what
    // the tutorial looks for.
    engine::Resources::Override("Tome 1/Items/GiftHat", R"({"name": "GiftHat", "components": [
        {"type": "Item", "iconBundle": "SpriteBundles/Tome1Items", "iconSprite": "item_helm_straw_hat", "cost": 0, "slot": 0}]})");
    std::vector<ShopItem*> offers;
    // The slot under test gets the gift, and the other four get bonuses at 5 gold, which the hero
    // can afford. Their buttons are thus blocked by the tutorial and not by the price.
    for (std::size_t i = 0; i < 5; ++i)
        offers.push_back(i == GetParam() ? static_cast<ShopItem*>(Offer<PlayerItemShopItem>(
                                               "gift", {{"item", "GiftHat"}, {"startAmount", 1}}))
                                         : Bonus("bonus" + std::to_string(i), 2, 5));
    Hero().SetGold(100);
    ASSERT_TRUE(Open(offers));
    EXPECT_TRUE(GameData::Save::Current()->Progress().completedTutorials.Contains("shop")) << "recorded as it starts";
    ShopPopupItemSlot* gift = Slot(GetParam());
    // The bubble's side depends on the slot. 5 / 2 is an integer division giving 2, so right() is
    // expected to be true for slot 2 and false for slot 3.
    ASSERT_NE(gift->tutorialMessage(), nullptr);
    EXPECT_EQ(gift->tutorialMessage()->right(), GetParam() <= 5 / 2)
        << "the bubble hangs right only under a slot right of the middle, away from the gold";
    EXPECT_TRUE(gift->tutorialMessage()->down()) << "below the row";
    EXPECT_FALSE(popup->closeButton->ShouldReceiveInput);
    // While the bubble is up, the gift's buy button is the single one of these that takes input.
    // Hints are blocked on every slot, the gift's too.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slot(i)->buyButton->ShouldReceiveInput, i == GetParam());
        EXPECT_FALSE(Slot(i)->hintButton->ShouldReceiveInput);
    }
    TapOn(gift->buyButton.get());
    Frames(2);
    ASSERT_FALSE(Hero().Items().empty());
    EXPECT_EQ(Hero().Items().back()->Item->className, "GiftHat");
    EXPECT_EQ(gift->tutorialMessage(), nullptr);
    EXPECT_TRUE(popup->closeButton->ShouldReceiveInput);
    // Taking the gift removes the bubble and opens the close button, but the buy buttons stay
    // blocked, the gift's own among them.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(Slot(i)->buyButton->ShouldReceiveInput) << i;
}

// The middle slot of five and the one right after it, the two places where the bubble changes
// sides.
INSTANTIATE_TEST_SUITE_P(Slots, ShopTutorialTest, ::testing::Values(std::size_t{2}, std::size_t{3}));

// With nothing free on offer the tutorial is not marked as done, so a later shop can still show
// it. Until then every button works as usual.
TEST_F(ShopPopupTest, TheTutorialComesOnceAndNotWithoutAFreeItem) {
    Hero().SetGold(100);
    ASSERT_TRUE(Open({Bonus("a", 2, 5)}));
    EXPECT_FALSE(GameData::Save::Current()->Progress().completedTutorials.Contains("shop")) << "still pending";
    EXPECT_TRUE(popup->closeButton->ShouldReceiveInput);
    EXPECT_TRUE(Slot(0)->buyButton->ShouldReceiveInput);
}

TEST_F(ShopPopupTest, ThePadWalksTheBuyButtonsActBuysAndCancelCloses) {
    Hero().SetGold(100);
    auto* first = Bonus("first", 3, 10);
    auto* second = Bonus("second", 3, 20);
    ASSERT_TRUE(Open({first, second}));
    const int pad = input->PadConnected("scripted", "0");
    // Holds the button for one frame and then lets two pass after the release, so that a purchase
    // started by it can finish.
    auto press = [&](engine::PadButton button) {
        input->PadButtonChanged(pad, button, true);
        Frames(1);
        input->PadButtonChanged(pad, button, false);
        Frames(2);
    };
    // The first press buys nothing: it only switches from pointer to pad. After the second press
    // the stock has gone from 3 to 2 and the gold from 100 to 90, a single purchase.
    press(engine::PadButton::Act);  // the pad takes over: the first buy button is hovered
    press(engine::PadButton::Act);
    EXPECT_EQ(first->amount(), 2);
    EXPECT_EQ(Hero().gold(), 90);
    // The stick is pushed and let go again, which moves the choice by one button, from the first
    // offer to the second.
    input->PadAxisChanged(pad, engine::PadAxis::MainX, 1);
    Frames(2);
    input->PadAxisChanged(pad, engine::PadAxis::MainX, 0);
    Frames(2);
    press(engine::PadButton::Act);
    EXPECT_EQ(second->amount(), 2);
    EXPECT_EQ(Hero().gold(), 70);
    press(engine::PadButton::Cancel);
    EXPECT_GE(FramesUntil([&] { return eng().FindComponent<ShopPopup>() == nullptr; }, 120), 0) << "closed";
    // The input manager keeps its mode beyond this window, so the pad mode is cleared for whatever
    // runs next.
    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
}

// Every text inside its frame, at both sizes and in both languages.
struct LayoutCase {
    // The screen's size in pixels and the language, set before any window is opened.
    int width, height;
    engine::SystemLanguage language;
};

class ShopLayoutTest : public ShopPopupTest, public ::testing::WithParamInterface<LayoutCase> {};

// The text's box in the window's units lies inside the rectangle (in the units of the object given).
void ExpectTextInside(const engine::TextMesh* text, const engine::Object& frame, engine::Rect area, const char* what) {
    SCOPED_TRACE(what);
    // This leaves only the helper, so the caller goes on to its other texts.
    ASSERT_NE(text, nullptr);
    // Some slots have nothing to say in a label, and an empty text has no box to check.
    if (text->text().empty()) return;
    EXPECT_GT(text->glyphCount(), 0) << "every letter drawn";
    const engine::Bounds box = text->textBounds();
    // The text's bounds are relative to the text itself, so the distance to the frame is added. A
    // text at x 210 on a card at x 200, with a box from -40 to 40, covers -30 to 50 in the card's
    // units. Only positions are used, not scale or rotation.
    const engine::Vec3 at = text->transform().position() - frame.transform().position();
    EXPECT_GE(at.x + box.min().x, area.x) << text->text();
    EXPECT_LE(at.x + box.max().x, area.xMax()) << text->text();
    EXPECT_GE(at.y + box.min().y, area.y) << text->text();
    EXPECT_LE(at.y + box.max().y, area.yMax()) << text->text();
}

TEST_P(ShopLayoutTest, EveryTextFitsItsFrame) {
    engine::Screen::SetSize({GetParam().width, GetParam().height});
    VoTech::Localization::SetCurrentLocale(GetParam().language);
    // Five digits make the gold text wide.
    Hero().SetGold(12345);
    // Three offers use the narrow back and four the wide one. The count is part of the offers'
    // names, because those of the first pass are still under the test shop during the second.
    for (const int count : {3, 4}) {
        SCOPED_TRACE(count);
        std::vector<ShopItem*> offers{
            Offer<CreatureShopItem>("archers" + std::to_string(count), {{"creature", "Archer"}, {"startAmount", 12}}),
            Offer<PlayerItemShopItem>("free" + std::to_string(count), {{"item", "HelmStrawHat"}, {"startAmount", 1}}),
            Bonus("bonus" + std::to_string(count), 3, 1200)};
        // The fourth offer has no stock, so the layout of a sold-out slot is checked as well.
        if (count == 4) offers.push_back(Bonus("sold" + std::to_string(count), 0, 5));
        ASSERT_TRUE(Open(offers));
        uitest::ExpectWindowFits(*popup, *eng().FindComponent<engine::Camera>());
        const engine::Object& window = *popup->object();
        ExpectTextInside(popup->object()->Find("Title")->GetComponent<engine::TextMesh>(), window, {-150, 154, 300, 56},
                         "title");
        ExpectTextInside(popup->goldText->textMesh(), window, {-110, -224, 220, 42}, "gold");
        for (const engine::Ref<ShopPopupItemSlot>& s : popup->slotList()) {
            const engine::Object& card = *s->object();
            ExpectTextInside(s->priceText.get(), card, {-75, -131, 150, 52}, "price");
            ExpectTextInside(s->unitText->textMesh(), card, {-90, -140, 180, 280}, "comment");
            ExpectTextInside(s->amountText->textMesh(), card, {-90, -140, 180, 280}, "stock");
        }
        // The window has to be gone before the next pass opens its own, otherwise two would be in
        // the scene at once.
        popup->Close();
        EXPECT_GE(FramesUntil([&] { return eng().FindComponent<ShopPopup>() == nullptr; }, 120), 0);
    }
}

// The tutorial's bubble and its arrow cover nothing of the window: no text (the gift's "Free" among them),
// no button and no offer's picture, for a gift in each place of three and of four offers.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Rectangles that merely touch, or share less than half a unit, do not count as overlapping.
    // Spans of 0 to 10 and 9.7 to 20 are let through, while 0 to 10 and 9 to 20 are not.
    constexpr float touch = 0.5f;
    return a.x < b.xMax() - touch && b.x < a.xMax() - touch && a.y < b.yMax() - touch && b.y < a.yMax() - touch;
}
// A sprite's rectangle in the window's units.
engine::Rect AreaIn(const VoTech::VoSprite& sprite, const engine::Vec3& origin) {
    // The sprite's area is relative to the sprite, so it is shifted by the sprite's place in the
    // window.
    const engine::Rect a = sprite.GetSpriteArea();
    const engine::Vec3 p = sprite.transform().position() - origin;
    return {a.x + p.x, a.y + p.y, a.width, a.height};
}
std::string Show(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Opens a window for each place the gift can have, three and then four, so seven per screen and
// language. Each time it gathers everything visible in the window and compares it with the bubble
// and the arrow.
TEST_P(ShopLayoutTest, TheTutorialsArrowAndBubbleCoverNothingOfTheWindow) {
    engine::Screen::SetSize({GetParam().width, GetParam().height});
    VoTech::Localization::SetCurrentLocale(GetParam().language);
    Hero().SetGold(12345);
    for (const std::size_t count : {std::size_t{3}, std::size_t{4}}) {
        for (std::size_t gift = 0; gift < count; ++gift) {
            SCOPED_TRACE(std::to_string(count) + " offers, the gift in slot " + std::to_string(gift));
            // A tag such as "4_2" keeps the names of the offers apart from those of the earlier
            // windows.
            const std::string tag = std::to_string(count) + "_" + std::to_string(gift);
            std::vector<ShopItem*> offers;
            // Besides the gift, creatures stand in the odd slots and bonuses in the even ones, so
            // different kinds of picture and text come to lie next to the bubble.
            for (std::size_t i = 0; i < count; ++i)
                offers.push_back(i == gift ? static_cast<ShopItem*>(Offer<PlayerItemShopItem>(
                                                 "gift" + tag, {{"item", "HelmStrawHat"}, {"startAmount", 1}}))
                                 : i % 2   ? Offer<CreatureShopItem>("archers" + tag + std::to_string(i),
                                                                   {{"creature", "Archer"}, {"startAmount", 12}})
                                           : static_cast<ShopItem*>(Bonus("bonus" + tag + std::to_string(i), 3, 1200)));
            // Each window records the tutorial as done when it starts it. Without taking that
            // back, only the first window would show a bubble.
            GameData::Save::Current()->Progress().completedTutorials.Remove("shop");
            ASSERT_TRUE(Open(offers));
            BattleTutorialMessageArrow* message = Slot(gift)->tutorialMessage();
            ASSERT_NE(message, nullptr);
            Frames(30);  // the bubble has faded in and its arrow swings
            const engine::Vec3 origin = popup->transform().position();
            const VoTech::VoSprite* bubble = message->object()->GetComponent<VoTech::VoSprite>();
            ASSERT_NE(bubble, nullptr);
            ASSERT_NE(message->arrow.get(), nullptr);
            // The order matters: the checks at the end take the bubble as entry 0 and the arrow as
            // entry 1.
            const std::vector<std::pair<const char*, engine::Rect>> covers{{"bubble", AreaIn(*bubble, origin)},
                                                                           {"arrow", AreaIn(*message->arrow, origin)}};
            std::vector<std::pair<std::string, engine::Rect>> parts;
            for (engine::TextMesh* text : popup->object()->GetComponentsInChildren<engine::TextMesh>()) {
                // Texts that are empty or switched off cover no visible place, so they are left
                // out.
                if (text->text().empty() || !text->object()->activeInHierarchy()) continue;
                const engine::Bounds b = text->textBounds();
                const engine::Vec3 p = text->transform().position() - origin;
                parts.push_back(
                    {"the text \"" + text->text() + "\"", {p.x + b.min().x, p.y + b.min().y, b.size().x, b.size().y}});
            }
            for (VoTech::VoButtonBase* button : popup->object()->GetComponentsInChildren<VoTech::VoButtonBase>()) {
                const engine::Vec3 p = button->transform().position() - origin;
                const engine::Rect a = button->TouchArea;
                parts.push_back({"the button " + button->object()->name(), {p.x + a.x, p.y + a.y, a.width, a.height}});
            }
            for (const engine::Ref<ShopPopupItemSlot>& slot : popup->slotList())
                if (slot->image)
                    parts.push_back({"the picture of " + slot->item->object()->name(), AreaIn(*slot->image, origin)});
            // Guards against a check that passes because nothing was gathered: three offers must
            // give at least ten parts.
            ASSERT_GT(parts.size(), 3 * count);
            for (const auto& [what, area] : covers)
                for (const auto& [part, at] : parts)
                    EXPECT_FALSE(Overlap(area, at))
                        << "the " << what << " " << Show(area) << " covers " << part << " " << Show(at);
            // The arrow points at the gift's buy button from just below it, and the bubble is on the screen.
            const VoTech::VoButtonBase* buy = Slot(gift)->buyButton.get();
            const engine::Vec3 b = buy->transform().position() - origin;
            // The arrow's tip is taken as the middle of its rectangle. It must lie within the buy
            // button's width, and its top between 20 units below the button's lower edge and half
            // a unit above it. For an edge at -150 that allows -170 to -149.5.
            const engine::Rect arrow = covers[1].second, shown = covers[0].second;
            const float tip = arrow.x + arrow.width / 2;
            EXPECT_GE(tip, b.x + buy->TouchArea.x - 0.5f);
            EXPECT_LE(tip, b.x + buy->TouchArea.xMax() + 0.5f);
            EXPECT_LE(arrow.yMax(), b.y + buy->TouchArea.y + 0.5f);
            EXPECT_GE(arrow.yMax(), b.y + buy->TouchArea.y - 20) << "close under it";
            // These are half of 1366 and 768, in world units. They serve the small screen too,
            // since 683 x 384 has the same proportions.
            EXPECT_TRUE(shown.x >= -683 && shown.xMax() <= 683 && shown.y >= -384 && shown.yMax() <= 384)
                << Show(shown);
            uitest::ExpectWindowFits(*popup, *eng().FindComponent<engine::Camera>());
            popup->Close();
            EXPECT_GE(FramesUntil([&] { return eng().FindComponent<ShopPopup>() == nullptr; }, 120), 0);
        }
    }
}

// The second size is exactly half of the first, so the same layout is drawn with half the pixels.
// Each combination runs both layout tests.
INSTANTIATE_TEST_SUITE_P(Screens, ShopLayoutTest,
                         ::testing::Values(LayoutCase{1366, 768, engine::SystemLanguage::English},
                                           LayoutCase{1366, 768, engine::SystemLanguage::Russian},
                                           LayoutCase{683, 384, engine::SystemLanguage::English},
                                           LayoutCase{683, 384, engine::SystemLanguage::Russian}),
                         [](const ::testing::TestParamInfo<LayoutCase>& c) {
                             // Builds names such as "683x384Russian". Test names may hold only
                             // letters, digits and underscores, hence the plain x and no
                             // separator.
                             return std::to_string(c.param.width) + "x" + std::to_string(c.param.height) +
                                    (c.param.language == engine::SystemLanguage::Russian ? "Russian" : "English");
                         });

}  // namespace
}  // namespace campaigntest
