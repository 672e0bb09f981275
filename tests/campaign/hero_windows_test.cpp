// The hero window and the items windows: their rules as tables (attribute lines, slot pictures, the sell
// price rounded half to even, the scrolling rows) and the windows built from their templates over the save's
// hero: the hero's level, experience and attribute lines, the slots' glow and the news cleared, equipping and
// taking off, the minimum-level alert, selling behind a question that ends on either answer and whenever the
// question goes, the rows' layouts, the pad, and nothing cut off on both screens in both languages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/windows/army_popup.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_popup.h"
#include "campaign/windows/hero_rules.h"
#include "engine/graphics/text_mesh.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/campaign/window_fixture.h"
#include "ui/alert_popup.h"
#include "ui/prompt_popup.h"
#include "ui/tooltip.h"

namespace campaigntest {
namespace {

using Kestrava::ExtendedItemsPopup;
using Kestrava::HeroItemsPopup;
using Kestrava::HeroItemsPopupItem;
using Kestrava::HeroPopup;
using Kestrava::GameData::Item;
using Kestrava::GameData::PlayerAttribute;
using Kestrava::GameData::PlayerItemSlot;

// The number shown for Attack and Endurance is one more than the value passed in, while Leadership
// is shown as it is. The bonus only picks the colour, green for a gain and red for a loss, and
// fills its own text. It is not added to the number: Attack 5 with a bonus of 2 reads 6, not 8,
// and Leadership 240 with 40 still reads 240.
TEST(HeroRulesTest, AnAttributeLineShowsItsValueItsColourAndItsBonus) {
    const struct {
        PlayerAttribute attribute;
        int value, bonus;
        const char *shown, *bonusText;
    } cases[] = {{PlayerAttribute::Attack, 3, 0, "4", ""},
                 {PlayerAttribute::Leadership, 3, 0, "3", ""},
                 {PlayerAttribute::Attack, 5, 2, "<color=#080>6</color>", "(+2)"},
                 {PlayerAttribute::Endurance, 1, -2, "<color=#800>2</color>", "(-2)"},
                 {PlayerAttribute::Leadership, 240, 40, "<color=#080>240</color>", "(+40)"}};
    for (const auto& c : cases) {
        const auto texts = Kestrava::DescribeHeroAttribute(c.attribute, c.value, c.bonus);
        EXPECT_EQ(texts.value, c.shown);
        EXPECT_EQ(texts.bonus, c.bonusText);
    }
    // The line template takes the attribute's name as {0}, the value as {1} and the bonus as {2},
    // with the colour tags passed through untouched.
    EXPECT_EQ(Kestrava::HeroAttributeLine("{0}: {1} {2}", "Attack", {"<color=#080>6</color>", "(+2)"}),
              "Attack: <color=#080>6</color> (+2)");
    // The placeholders may come in any order, and one with no matching argument, here {3}, stays
    // in the text as written instead of failing.
    EXPECT_EQ(Kestrava::HeroAttributeLine("{1} {0}{3}", "Spirit", {"2", ""}), "2 Spirit{3}");
}

// For an empty slot the picture depends on the slot. Once filled, the weapon slot drops its sword
// for the glass, which lies behind the item's own icon in name only as far as this table goes:
// just the sprite name is compared.
TEST(HeroRulesTest, AnEmptySlotShowsItsOwnPictureAndAFilledOneTheGlass) {
    const struct {
        PlayerItemSlot slot;
        bool filled;
        const char* sprite;
    } cases[] = {
        {PlayerItemSlot::Helmet, false, "button_hat"},       {PlayerItemSlot::Weapon, false, "button_sword"},
        {PlayerItemSlot::Belt, false, "button_belt"},        {PlayerItemSlot::Armor, false, "button_armour"},
        {PlayerItemSlot::Boots, false, "hero_shoes_button"}, {PlayerItemSlot::Accessory, false, "hero_medal_button"},
        {PlayerItemSlot::Weapon, true, "button_glass"}};
    for (const auto& c : cases) EXPECT_EQ(Kestrava::HeroSlotSprite(c.slot, c.filled), c.sprite);
}

// A price that falls exactly between two whole numbers goes to the even one, so neighbouring costs
// can round in different directions: 25 gives 12.5 and sells for 12, 35 gives 17.5 and sells for
// 18. The same rule makes an item that costs 1 sell for nothing, since 0.5 goes to 0.
TEST(HeroRulesTest, TheSellPriceIsHalfTheCostRoundedHalfToEven) {
    const struct {
        int cost, price;
    } cases[] = {{25, 12}, {35, 18}, {30, 15}, {1, 0}, {0, 0}, {3, 2}, {5, 2}, {180, 90}};
    for (const auto& c : cases) EXPECT_EQ(Kestrava::ItemSellPrice(c.cost, 0.5f), c.price) << c.cost;
}

// The first row shown is held between 0 and rows minus places. With 5 rows in 3 places the last
// start is 2, so asking for 9 gives 2 and asking for -1 gives 0. An arrow is enabled only when
// there are rows left in its direction, and a list shorter than its places, 2 rows in 3, stays at
// 0 with both arrows off.
TEST(HeroRulesTest, TheRowsScrollByStepsWithinTheList) {
    const struct {
        int rows, places, start, shown;
        bool up, down;
    } cases[] = {{5, 3, 0, 0, false, true}, {5, 3, 1, 1, true, true},   {5, 3, 2, 2, true, false},
                 {5, 3, 9, 2, true, false}, {5, 3, -1, 0, false, true}, {2, 3, 1, 0, false, false}};
    for (const auto& c : cases) {
        const Kestrava::ItemsPage page = Kestrava::ItemsPageAt(c.rows, c.places, c.start);
        EXPECT_EQ(page.start, c.shown) << c.rows << " from " << c.start;
        EXPECT_EQ(page.upEnabled, c.up) << c.rows << " from " << c.start;
        EXPECT_EQ(page.downEnabled, c.down) << c.rows << " from " << c.start;
    }
}

// The helpers work on the save's hero, so what a test gives or equips has to be in place before it
// opens the window that lists it. Several of them assert inside a void function, which ends only
// the helper: the test itself runs on after the failure.
class HeroWindowsTest : public WindowTest {
protected:
    // Adds the item to the hero's belongings without equipping it. Rows follow the order of these
    // calls, which is why tests can address them by index.
    void Give(const char* name, bool isNew = false, int copies = 1) {
        const Item* item = Item::Find(name);
        ASSERT_NE(item, nullptr) << name;
        for (int i = 0; i < copies; ++i) {
            // A separate entry for each copy, so that copies of the same item can lose their new
            // mark or be sold one at a time.
            auto entry = std::make_shared<Kestrava::GameData::PlayerItem>();
            entry->Item = item;
            entry->IsNew = isNew;
            Hero().Items().push_back(entry);
        }
    }
    // Reads the text from the VoTextMesh on the label's object, not from the TextMesh the
    // reference points to. A missing label or component gives "(none)", so the comparison fails
    // with a readable value instead of dereferencing null.
    static std::string Text(const engine::Ref<engine::TextMesh>& label) {
        auto* own = label ? label->object()->GetComponent<VoTech::VoTextMesh>() : nullptr;
        return own ? own->text() : "(none)";
    }
    // Opens an items window from its template for one slot. The slot is assigned straight after
    // the object is made, before Shown is asked about the window. The result is null when the
    // template, the component or the showing fails, so callers assert on it before use. The
    // default T also serves the extended template, as the layout test does.
    template <class T = HeroItemsPopup>
    T* OpenItems(const char* templatePath, PlayerItemSlot slot) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, Z});
        auto* items = o ? o->GetComponent<T>() : nullptr;
        if (items) items->slot = slot;
        return Shown(items) ? items : nullptr;
    }
    // The question that is open (not one still fading out), or null.
    VoTech::PromptPopup* Question() {
        VoTech::PromptPopup* open = nullptr;
        for (VoTech::PromptPopup* p : eng().FindComponents<VoTech::PromptPopup>())
            if (!p->isFinished()) {
                // The loop goes on after the first match so that a second open question fails the
                // test. Finished ones are skipped because a question just answered can still be in
                // the scene.
                EXPECT_EQ(open, nullptr) << "one question at a time";
                open = p;
            }
        return open;
    }
    // The open question, answered.
    void Answer(bool yes) {
        VoTech::PromptPopup* question = Question();
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(Shown(question));
        // This only sets the tap up. It takes effect in the frames run next, so the sale's outcome
        // can be read once this helper returns.
        TapInFrame((yes ? question->yesButton : question->noButton).get());
        Frames(3);
    }
    // A tap inside the next frame, as a finger's would be, for what polls the button's fired flag.
    void TapInFrame(VoTech::VoButtonBase* button) {
        engine::Object* o = engine::Object::Create("Tap");
        o->AddComponent<shelltest::TapInFrame>()->button = dynamic_cast<VoTech::VoSpriteButton*>(button);
    }
    // Counts entries, not kinds: three daggers count as three, and the equipped one is among them
    // because equipping leaves its entry in the list.
    int WeaponsOwned() {
        int n = 0;
        for (const auto& entry : Hero().Items()) n += entry->Item->slot == PlayerItemSlot::Weapon ? 1 : 0;
        return n;
    }
};

TEST_F(HeroWindowsTest, TheHeroWindowShowsLevelExperienceAttributesAndSlots) {
    // The experience and the equipped dagger are set before the window opens, so this covers what
    // it shows from the start, not how it updates.
    Hero().AddXP(100);
    Give("WeaponDagger");
    Hero().SetEquippedItem(PlayerItemSlot::Weapon, Item::Find("WeaponDagger"));
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    EXPECT_EQ(Text(window->level), "1");
    EXPECT_EQ(Text(window->xp), "Experience 100/400");
    // Without this check a fill of zero width would make the crop comparison below pass as 0 equal
    // to 0.
    ASSERT_GT(window->xpFill->GetSpriteArea().width, 0);
    // The crop is the part still missing, not the part earned: with 100 of 400 gained, 300/400 of
    // the width is cut. A fill 200 wide would be cropped by 150. The cast drops any fraction.
    EXPECT_EQ(window->xpCrop(), static_cast<int>(window->xpFill->GetSpriteArea().width * 300 / 400));
    ASSERT_EQ(window->attributeLines().size(), 5u);
    const std::string attack = window->attributeLines()[1]->value->text();
    EXPECT_NE(attack.find("Attack"), std::string::npos) << attack;
    EXPECT_NE(attack.find("<color=#080>"), std::string::npos) << attack;
    // The dagger's own bonus of one, which reaches the line because the weapon is equipped and not
    // merely owned.
    EXPECT_NE(attack.find("(+1)"), std::string::npos) << attack;
    ASSERT_EQ(window->slots().size(), 4u);
    EXPECT_TRUE(window->slots()[1]->buttonImage->HasSprite("button_glass"));
    EXPECT_EQ(window->slots()[0]->button->NormalState, "button_hat");
    EXPECT_EQ(window->slots()[1]->button->NormalState, "button_glass");
    EXPECT_EQ(window->slots()[1]->button->HoverState, "button_glass_hover");
    EXPECT_FALSE(Logged("error"));
}

TEST_F(HeroWindowsTest, OpeningClearsTheNewsAndTheSlotOfTheNewItemGlows) {
    Give("HelmStrawHat", true);
    Hero().SetNotifyHero(true);
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    // Opening clears the hero's news flag, yet the slot's glow remains: it follows the new item in
    // that slot, not the flag.
    EXPECT_FALSE(Hero().NotifyHero());
    EXPECT_TRUE(window->slots()[0]->glowing());
    EXPECT_FALSE(window->slots()[1]->glowing());
}

TEST_F(HeroWindowsTest, AHintButtonOpensItsTooltipAndAnotherReplacesIt) {
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    auto* first = window->attributeLines()[1]->hintButton.get();
    auto* second = window->attributeLines()[2]->hintButton.get();
    // The buttons are taken as raw pointers, so both are checked before either is tapped.
    ASSERT_TRUE(first && second);
    TapInFrame(first);
    Frames(2);
    ASSERT_NE(window->tooltip(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the attribute's name.
    EXPECT_EQ(window->tooltip()->text.rfind("Attack. ", 0), 0u) << window->tooltip()->text;
    TapInFrame(second);
    Frames(2);
    ASSERT_NE(window->tooltip(), nullptr);
    // The window holds a single tooltip, so finding Endurance here means that the Attack text has
    // given way to it.
    EXPECT_EQ(window->tooltip()->text.rfind("Endurance. ", 0), 0u);
}

// Follows the round trip: the slot opens the items window, the hero window fades out behind it, an
// item is equipped there, and closing the items window brings the hero window back with its slot
// and attribute lines refreshed.
TEST_F(HeroWindowsTest, ASlotOpensItsItemsInFrontAndTheHeroWindowIsUpToDateAfterwards) {
    Give("WeaponDagger");
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    window->slots()[1]->button->DoTap();
    Frames(2);
    auto extended = eng().FindComponents<ExtendedItemsPopup>();
    ASSERT_EQ(extended.size(), 1u);
    ExtendedItemsPopup* items = extended[0];
    EXPECT_EQ(items->slot, PlayerItemSlot::Weapon);
    // Nearer to the camera means a smaller z, hence the subtraction from the hero window's depth.
    EXPECT_FLOAT_EQ(items->transform().position().z, Z - HeroPopup::NearerOpened);
    ASSERT_TRUE(Shown(items));
    Frames(2);
    EXPECT_EQ(window->opacityController->opacity(), 0) << "hidden behind the items window";
    ASSERT_EQ(items->rows().size(), 1u);
    items->rows()[0]->itemButton->DoTap();
    // The item is equipped by the tap itself. The OK button afterwards only closes the window, so
    // it confirms nothing.
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), Item::Find("WeaponDagger"));
    items->okButton->DoTap();
    // The slot and the Attack line are read only after the hero window is fully visible again, for
    // which it gets up to 120 frames.
    ASSERT_GE(FramesUntil([&] { return window->opacityController->opacity() == 1; }, 120), 0);
    EXPECT_EQ(window->slots()[1]->button->NormalState, "button_glass");
    EXPECT_NE(window->attributeLines()[1]->value->text().find("(+1)"), std::string::npos);
}

TEST_F(HeroWindowsTest, TappingEquipsTakesOffAndRefusesAnItemAboveTheHerosLevel) {
    Give("WeaponDagger");
    Give("WeaponBow");  // level 2
    HeroItemsPopup* items = OpenItems("Tome 1/Prefabs/HeroItemsPopup", PlayerItemSlot::Weapon);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->rows().size(), 2u);
    // The reference is used across several taps, so it relies on equipping and taking off not
    // rebuilding the rows.
    HeroItemsPopupItem& dagger = *items->rows()[0];
    dagger.itemButton->DoTap();
    EXPECT_TRUE(dagger.accepted());
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), dagger.item);
    // A second tap on an accepted row takes the item off again and leaves the slot empty.
    dagger.itemButton->DoTap();
    EXPECT_FALSE(dagger.accepted());
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), nullptr);
    dagger.iconButton->DoTap();  // the picture acts like the row
    EXPECT_TRUE(dagger.accepted());
    items->rows()[1]->itemButton->DoTap();
    // A refused item does not disturb what is worn: the dagger stays equipped while the alert is
    // open.
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), dagger.item) << "the bow needs level 2";
    auto alerts = eng().FindComponents<VoTech::AlertPopup>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message, "The hero must reach level 2 to use this item.");
    EXPECT_FLOAT_EQ(alerts[0]->transform().position().z, Z - HeroItemsPopup::NearerQuestion);
    EXPECT_EQ(Text(items->rows()[1]->sellCostText), "120");
    EXPECT_EQ(items->rows()[1]->minLevelText->text(), "Needs hero level 2");
}

// Runs the endings of a sale one after another on the same window, so each step begins with the
// stock and gold the previous one left. The window must drop its selling state every time,
// including when the question vanishes with no answer.
TEST_F(HeroWindowsTest, SellingEndsOnNoOnYesAndWhenTheQuestionGoes) {
    Give("WeaponDagger", false, 3);
    Hero().SetEquippedItem(PlayerItemSlot::Weapon, Item::Find("WeaponDagger"));
    HeroItemsPopup* items = OpenItems("Tome 1/Prefabs/HeroItemsPopup", PlayerItemSlot::Weapon);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->rows().size(), 3u);
    // Taken before the first question, as the base for both the unchanged amount after a refusal
    // and the 90 a dagger brings.
    const int gold = Hero().gold();
    // No: nothing changes, and the sale is over.
    items->rows()[0]->sellButton->DoTap();
    EXPECT_TRUE(items->selling());
    Answer(false);
    EXPECT_FALSE(items->selling());
    EXPECT_EQ(WeaponsOwned(), 3);
    EXPECT_EQ(Hero().gold(), gold);
    // The question destroyed without an answer: the sale is over as well.
    items->rows()[0]->sellButton->DoTap();
    Frames(2);
    ASSERT_NE(Question(), nullptr);
    // Destroying the object goes round both buttons, so the window has to notice by itself that
    // its question has gone. The frames that follow give it time to do so.
    engine::Destroy(Question()->object());
    Frames(2);
    EXPECT_FALSE(items->selling());
    EXPECT_EQ(WeaponsOwned(), 3);
    // Yes on the middle row: the gold, the gap closed by the lowest row moving up.
    HeroItemsPopupItem* lowest = items->rows()[2].get();
    // The height is noted before the sale, because afterwards the middle row is gone and the
    // lowest one should stand exactly there.
    const float middleY = items->rows()[1]->transform().position().y;
    items->rows()[1]->sellButton->DoTap();
    Answer(true);
    EXPECT_FALSE(items->selling());
    EXPECT_EQ(WeaponsOwned(), 2);
    // Only one copy was sold, so the gold grows by the price of a single dagger.
    EXPECT_EQ(Hero().gold(), gold + 90);
    ASSERT_EQ(items->rows().size(), 2u);
    EXPECT_FLOAT_EQ(lowest->transform().position().y, middleY);
    // Selling the equipped row empties the slot.
    ASSERT_TRUE(items->acceptedRow());
    items->acceptedRow()->sellButton->DoTap();
    Answer(true);
    // The slot ends up empty although another dagger is still owned: a remaining copy is not
    // equipped in its place.
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), nullptr);
    EXPECT_EQ(WeaponsOwned(), 1);
}

// The plain window makes rows only for the items that fit, 3 of the 5, while the extended one
// makes a row for every item and hides those outside the visible range.
TEST_F(HeroWindowsTest, ThePlainLayoutListsWhatFitsAndTheExtendedOneScrollsToTheEnd) {
    Give("WeaponDagger", true, 5);
    HeroItemsPopup* plain = OpenItems("Tome 1/Prefabs/HeroItemsPopup", PlayerItemSlot::Weapon);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->rows().size(), 3u);
    int stillNew = 0;
    for (const auto& entry : Hero().Items()) stillNew += entry->IsNew ? 1 : 0;
    // Five new daggers less the three listed leaves two.
    EXPECT_EQ(stillNew, 2) << "only the listed items stop being new";
    plain->Close();
    Frames(30);
    auto* extended = OpenItems<ExtendedItemsPopup>("Tome 1/Prefabs/ExtendedItemsPopup", PlayerItemSlot::Weapon);
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->rows().size(), 5u);
    EXPECT_FALSE(extended->upButton->IsEnabled);
    EXPECT_TRUE(extended->downButton->IsEnabled);
    // The entries shown earlier have lost their mark, so row 0 is no longer new, while row 4 was
    // beyond the plain window's reach and is seen here for the first time.
    EXPECT_FALSE(extended->rows()[0]->isNew) << "seen in the plain window";
    EXPECT_TRUE(extended->rows()[4]->isNew) << "the rows keep their glow";
    extended->downButton->DoTap();
    extended->downButton->DoTap();
    // Two steps down from 0 reach the end: with 5 rows and 3 visible, the last start is 2. Rows 2
    // to 4 are then in view, so row 0 is transparent and row 4 opaque.
    EXPECT_EQ(extended->startIndex(), 2);
    EXPECT_TRUE(extended->upButton->IsEnabled);
    EXPECT_FALSE(extended->downButton->IsEnabled);
    EXPECT_EQ(extended->rows()[0]->opacityController->opacity(), 0);
    EXPECT_EQ(extended->rows()[4]->opacityController->opacity(), 1);
}

// In English and in Russian.
class HeroWindowsPadTest : public HeroWindowsTest, public ::testing::WithParamInterface<engine::SystemLanguage> {};

TEST_P(HeroWindowsPadTest, ThePadEquipsAnItemAndSellsAnotherAnsweringTheQuestion) {
    // The language is chosen before the window is opened, so its texts are built in it.
    VoTech::Localization::SetCurrentLocale(GetParam());
    Give("WeaponDagger", false, 2);
    HeroItemsPopup* items = OpenItems("Tome 1/Prefabs/HeroItemsPopup", PlayerItemSlot::Weapon);
    ASSERT_NE(items, nullptr);
    // One pad all along. A short push takes over, hovering the first row's item button; Act equips it; right
    // reaches its sell button; Act asks. The question takes the pad on its yes: right and Act answer no. The
    // window has the pad back from its first button: right and Act ask again, and Act answers yes.
    PlayScript(At(2, "axis MainY -1") + At(3, "axis MainY 0") + At(10, "pad Act") + At(20, "axis MainX 1") +
               At(21, "axis MainX 0") + At(30, "pad Act") + At(70, "axis MainX 1") + At(71, "axis MainX 0") +
               At(74, "pad Act") + At(105, "axis MainX 1") + At(106, "axis MainX 0") + At(109, "pad Act") +
               At(150, "pad Act"));
    // The checks fall between the scripted presses, and the frame counts add up: 15 is after the
    // Act at 10, 35 after the one at 30, 85 after the no at 74, 115 after the second question at
    // 109, and 160 after the yes at 150. Moving a press in the script means moving these pauses
    // too.
    Frames(15);
    EXPECT_EQ(Hero().GetEquippedItem(PlayerItemSlot::Weapon), Item::Find("WeaponDagger"));
    Frames(20);
    EXPECT_TRUE(items->selling());
    Frames(50);
    EXPECT_FALSE(items->selling());
    EXPECT_EQ(WeaponsOwned(), 2) << "no: nothing sold";
    Frames(30);
    EXPECT_TRUE(items->selling()) << "asked again";
    Frames(45);
    EXPECT_FALSE(items->selling());
    EXPECT_EQ(WeaponsOwned(), 1) << "yes: sold";
    // The window stores what it did as it goes.
    const int gold = Hero().gold();
    // A raw pointer cannot tell that its object has been destroyed; the reference turns false
    // then, which is what the wait below looks for.
    const engine::Ref<HeroItemsPopup> alive(items);
    items->okButton->DoTap();
    ASSERT_GE(FramesUntil([&] { return !alive; }, 120), 0);
    Frames(2);
    // Drops the state in memory for the stored one, so the two checks after it see only what was
    // really saved. The hero is fetched anew through Hero() for the same reason.
    Kestrava::GameData::Save::Reload();
    EXPECT_EQ(WeaponsOwned(), 1) << "the sale is in the save";
    EXPECT_EQ(Hero().gold(), gold);
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroWindowsPadTest,
                         ::testing::Values(engine::SystemLanguage::English, engine::SystemLanguage::Russian),
                         [](const ::testing::TestParamInfo<engine::SystemLanguage>& c) {
                             // These names become part of the test names, which must differ from
                             // each other. A language added to the values needs its own branch
                             // here, or it would be called Russian as well.
                             return c.param == engine::SystemLanguage::English ? "English" : "Russian";
                         });

TEST_F(HeroWindowsTest, TheHeroButtonGlowsWhileTheHeroHasNewsAndStopsWhenTheWindowOpens) {
    engine::Object* button = engine::Object::Create("Hero button");
    auto* glow = button->AddComponent<VoTech::ParticleReference>();
    glow->SetReference(engine::Template{"Effects/NewItemGlow", nullptr, {}});
    button->AddComponent<Kestrava::HeroIcon>()->particle = glow;
    Hero().SetNotifyHero(true);
    // The icon gets its frames once, to start up. After that the glow follows the flag at once,
    // which is why the later changes are checked without running any.
    Frames(2);
    EXPECT_TRUE(glow->playing());
    Hero().SetNotifyHero(false);
    EXPECT_FALSE(glow->playing());
    Hero().SetNotifyHero(true);
    EXPECT_TRUE(glow->playing());
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    // Nothing here resets the flag by hand: opening the window clears it, and the icon reacts to
    // that.
    EXPECT_FALSE(glow->playing()) << "the news is seen";
}

// Unlike an items window, which opens in front and returns to the same hero window, the army
// window replaces it: the first window is destroyed and coming back creates another.
TEST_F(HeroWindowsTest, TheArmyButtonHandsOverToTheArmyWindowAndItsHeroButtonBack) {
    Hero().AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Peasant"), 5);
    HeroPopup* window = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(window));
    // The references are made while the windows still exist, so that their destruction can be
    // observed later without touching the raw pointers.
    const engine::Ref<HeroPopup> hero(window);
    window->armyButton->DoTap();
    EXPECT_TRUE(window->locked());
    window->okButton->DoTap();  // locked: nothing
    ASSERT_GE(FramesUntil([&] { return !hero; }, 240), 0) << "closed once the army window shows";
    auto armies = eng().FindComponents<Kestrava::ArmyPopup>();
    ASSERT_EQ(armies.size(), 1u);
    // It takes over the hero window's depth instead of standing nearer to the camera.
    EXPECT_FLOAT_EQ(armies[0]->transform().position().z, Z);
    const engine::Ref<Kestrava::ArmyPopup> army(armies[0]);
    ASSERT_TRUE(Shown(armies[0]));
    armies[0]->heroButton->DoTap();
    ASSERT_GE(FramesUntil([&] { return !army; }, 240), 0);
    auto heroes = eng().FindComponents<HeroPopup>();
    // The first hero window is known to be gone, so this one was made by the army window's button,
    // and there is exactly one.
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_TRUE(Shown(heroes[0]));
}

class HeroLayoutTest : public HeroWindowsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HeroLayoutTest, NothingIsCutOff) {
    // The layout is applied before any window is opened, so they are built for that screen and
    // language.
    UseLayout(GetParam());
    // Three weapons fill the plain window's three rows, one of them marked new, and the worn
    // armour gives the hero window a filled slot beside the empty ones.
    Give("WeaponSandSword", true);
    Give("WeaponDagger");
    Give("WeaponBow");
    Give("ArmorChainMail");
    Hero().SetEquippedItem(PlayerItemSlot::Armor, Item::Find("ArmorChainMail"));
    HeroPopup* hero = Open<HeroPopup>("Tome 1/Prefabs/HeroPopup");
    ASSERT_TRUE(Shown(hero));
    ExpectNothingCutOff(*hero, *camera());
    hero->Close();
    // Gives the closing window time to go before the next one is opened and measured.
    Frames(30);
    for (const char* path : {"Tome 1/Prefabs/HeroItemsPopup", "Tome 1/Prefabs/ExtendedItemsPopup"}) {
        SCOPED_TRACE(path);
        HeroItemsPopup* items = OpenItems(path, PlayerItemSlot::Weapon);
        ASSERT_NE(items, nullptr);
        ExpectNothingCutOff(*items, *camera());
        items->Close();
        Frames(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HeroLayoutTest, LaidOutLayouts, LayoutName);

}  // namespace
}  // namespace campaigntest
