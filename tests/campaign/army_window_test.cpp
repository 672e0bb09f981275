// The army window: its rules as tables (the count label, the star budget, removal, the scrolling places, the
// tutorial's plan) and the window built from its template over the save's hero: arranging the army by taps
// and by the pad, the too-many-stars card, a hero who owns more stacks than the window has places, the
// tutorial, the save stored once something changed, and nothing cut off on both screens in both languages.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/windows/army_popup.h"
#include "campaign/windows/army_rules.h"
#include "engine/graphics/text_mesh.h"
#include "model/catalogue/creature_metadata.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/campaign/window_fixture.h"
#include "ui/info_popup.h"

namespace campaigntest {
namespace {

using Kestrava::ArmyEquip;
using Kestrava::ArmyPopup;
using Kestrava::ArmySlotLevel;
using Kestrava::GameData::CreatureMetadata;

// Tests the army window in two layers. The rule tests call plain functions with small tables and
// need no scene. The window tests first arrange the hero's stacks, then open the popup from this
// template and act on it through its buttons or a played input script, and finally read the result
// from the hero instead of the window. The hero is the shared state: the window writes to it, and
// two tests reload the save to see that the change was stored. The layout tests reuse the same
// fixture for each screen case.
constexpr const char* Template = "Tome 1/Prefabs/ArmyPopup";
// A slot's level is optional, and no value means that no stack stands there.
const ArmySlotLevel Empty = std::nullopt;

TEST(ArmyRulesTest, TheCountLabelShowsWhatMayGoOverTheMaximumInItsColour) {
    // A count above the maximum is shown as the maximum with a plus, so 12 of 10 reads "10+".
    // Green means the maximum is reached, white that some are missing, red that none can go. The
    // last row shows that red wins: 3 of 0 does reach the maximum, yet nothing can be fielded.
    const struct {
        int count, maximum;
        const char* label;
    } cases[] = {{12, 10, "<color=#6f6>10+</color>/10"},
                 {10, 10, "<color=#6f6>10</color>/10"},
                 {4, 10, "<color=#fff>4</color>/10"},
                 {0, 10, "<color=#f66>0</color>/10"},
                 {3, 0, "<color=#f66>0+</color>/0"}};
    for (const auto& c : cases) EXPECT_EQ(Kestrava::ArmyCountLabel(c.count, c.maximum), c.label);
}

// The level is also held at one from below, so level 0 still gets the one-star row.
TEST(ArmyRulesTest, TheStarRowFollowsTheLevelClampedToFive) {
    EXPECT_EQ(Kestrava::ArmyStarAnimation(0), "star_1");
    EXPECT_EQ(Kestrava::ArmyStarAnimation(3), "star_3");
    EXPECT_EQ(Kestrava::ArmyStarAnimation(9), "star_5");
}

TEST(ArmyRulesTest, AStackGoesIntoTheFirstFreeSlotOnlyWithinTheStarBudget) {
    const std::vector<ArmySlotLevel> slots{5, 4, 3, Empty, Empty};
    // The slots hold 5 + 4 + 3 = 12 stars. Level 4 would make 16 and is refused, but the slot and
    // the sum are still reported. Level 3 makes exactly 15, which is allowed. Without troops there
    // is no slot and no sum.
    const struct {
        int level, fieldable;
        ArmyEquip::Result result;
        int slot, stars;
    } cases[] = {{4, 10, ArmyEquip::Result::TooManyStars, 3, 16},
                 {3, 10, ArmyEquip::Result::Equip, 3, 15},
                 {1, 0, ArmyEquip::Result::NoTroops, -1, 0}};
    for (const auto& c : cases) {
        const ArmyEquip equip = Kestrava::DecideArmyEquip(slots, c.level, c.fieldable, 15);
        EXPECT_EQ(equip.result, c.result) << c.level;
        EXPECT_EQ(equip.slot, c.slot) << c.level;
        EXPECT_EQ(equip.stars, c.stars) << c.level;
    }
    // Three slots of one star leave plenty of the 15, so the refusal can come only from the
    // missing slot.
    const std::vector<ArmySlotLevel> full{1, 1, 1};
    EXPECT_EQ(Kestrava::DecideArmyEquip(full, 1, 5, 15).result, ArmyEquip::Result::NoFreeSlot);
}

TEST(ArmyRulesTest, AStackComesOutOnlyWhileAnotherStays) {
    EXPECT_TRUE(Kestrava::ArmyAllowRemove(std::vector<ArmySlotLevel>{2, Empty, 1}, 1));
    EXPECT_FALSE(Kestrava::ArmyAllowRemove(std::vector<ArmySlotLevel>{Empty, 2, Empty}, 1));
    // The question is whether a stack stands in some other slot. Slot 0 is empty itself, but the
    // stack in slot 1 stays, so the answer is yes.
    EXPECT_TRUE(Kestrava::ArmyAllowRemove(std::vector<ArmySlotLevel>{Empty, 2, Empty}, 0));
}

TEST(ArmyRulesTest, ThePlacesScrollARowAtATimeAndNeverPastTheLastStack) {
    // Rows have five places and ten places are shown, so 14 stacks fill three rows and the last
    // allowed start is 5: a start of 99 comes back to 5, and 3 falls to the beginning of its row,
    // 0. With 23 stacks there are five rows, so a start of 10 can still move both ways. Ten stacks
    // fit at once, and their start goes back to 0.
    const struct {
        int stacks, places, first;
        int shownFirst;
        bool up, down;
    } cases[] = {{7, 10, 0, 0, false, false},  {10, 10, 5, 0, false, false}, {14, 10, 0, 0, false, true},
                 {14, 10, 5, 5, true, false},  {14, 10, 99, 5, true, false}, {14, 10, 3, 0, false, true},
                 {23, 10, 10, 10, true, true}, {23, 10, -5, 0, false, true}};
    for (const auto& c : cases) {
        const Kestrava::ArmyPage page = Kestrava::ArmyPageAt(c.stacks, c.places, 5, c.first);
        EXPECT_EQ(page.first, c.shownFirst) << c.stacks << " from " << c.first;
        EXPECT_EQ(page.canScrollUp, c.up) << c.stacks << " from " << c.first;
        EXPECT_EQ(page.canScrollDown, c.down) << c.stacks << " from " << c.first;
        // The end of the page stops at the last stack: 14 stacks from 5 end at 14, not at 15.
        EXPECT_LE(page.shownEnd(c.stacks, c.places), c.stacks);
    }
}

TEST(ArmyRulesTest, TheTutorialTakesOutTheLowestStackThatFreesEnoughStars) {
    using Kestrava::ArmyOwnedStack;
    const std::vector<ArmySlotLevel> slots{2, 3, 2};
    // Each entry gives the level, the troops that can be fielded and whether the stack is already
    // equipped. In the plan, `place` counts in this list, while `remove` counts in the slots.
    const std::vector<ArmyOwnedStack> owned{{2, 5, true}, {3, 5, true}, {2, 5, true}, {1, 0, false}, {3, 4, false}};
    const Kestrava::ArmyTutorialPlan plan = Kestrava::PlanArmyTutorial(owned, slots, 8);
    EXPECT_TRUE(plan.on);
    EXPECT_EQ(plan.remove, 0) << "need 7 + 3 - 8 = 2: both level-2 slots qualify, the first is chosen";
    EXPECT_EQ(plan.place, 4) << "the stack without troops is passed over";
    const std::vector<ArmyOwnedStack> freeSlot{{2, 5, true}, {3, 5, true}, {2, 5, false}, {3, 4, false}};
    EXPECT_FALSE(Kestrava::PlanArmyTutorial(freeSlot, std::vector<ArmySlotLevel>{2, 3, Empty}, 8).on)
        << "a slot is free";
    // The one stack still outside has no troops, so there is nothing to place and the tutorial
    // stays off.
    const std::vector<ArmyOwnedStack> none{{2, 5, true}, {3, 5, true}, {2, 5, true}, {1, 0, false}};
    EXPECT_FALSE(Kestrava::PlanArmyTutorial(none, slots, 8).on);
    EXPECT_FALSE(Kestrava::PlanArmyTutorial(owned, slots, 1).on) << "no slot frees 9 stars";
}

class ArmyWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // While the tutorial runs, the window ignores taps it did not ask for. The other tests
        // need free taps, so it is off here, and the tutorial's own test turns it on again before
        // opening the window.
        Kestrava::GameData::Save::Current()->Progress().disableTutorial = true;
    }
    // Slots: knights (4), chieftains (4), footmen (3), orcs (3) = 14 stars of 15; owned besides: archers (2)
    // and peasants (1).
    void FourStacksAndTwoWaiting() {
        auto& hero = Hero();
        // The order decides the indices the tests use: these four take slots 0 to 3 and places 0
        // to 3, the archers get place 4 and the peasants place 5.
        for (const char* kind : {"Knight", "Chieftain", "Footman", "Orc"})
            hero.AddCreatures(CreatureMetadata::Find(kind), 3);
        hero.AddCreatures(CreatureMetadata::Find("Archer"), 12);
        hero.AddCreatures(CreatureMetadata::Find("Peasant"), 12);
        // Adding creatures also equips them where slots and stars allow it. The archers would make
        // 14 + 2 = 16 stars and stay out, but the peasants fit with 15, so they are taken out
        // again to leave the fifth slot empty.
        for (int slot = 0; slot < hero.SlotCount(); ++slot)
            if (auto stack = hero.GetEquippedArmy(slot); stack && stack->Creature->className == "Peasant")
                hero.SetEquippedArmy(slot, nullptr);
        ASSERT_EQ(hero.AvailableArmy().size(), 6u);
    }
    static std::string Text(const engine::Ref<engine::TextMesh>& label) {
        // A missing label or component gives "(none)", so the comparison fails with a readable
        // text instead of a crash.
        auto* own = label ? label->object()->GetComponent<VoTech::VoTextMesh>() : nullptr;
        return own ? own->text() : "(none)";
    }
    int Equipped() {
        int n = 0;
        for (int slot = 0; slot < Hero().SlotCount(); ++slot) n += Hero().GetEquippedArmy(slot) ? 1 : 0;
        return n;
    }
    // The button at a place's middle on the screen (one pixel a world unit, y down from the top).
    std::string TapLine(int after, const VoTech::VoButtonBase* button) {
        const engine::Vec3 p = button->transform().position();
        // The touch area is given relative to the button's position, so its middle is that
        // position plus the area's corner plus half its size.
        const engine::Vec2 c{p.x + button->TouchArea.x + button->TouchArea.width / 2,
                             p.y + button->TouchArea.y + button->TouchArea.height / 2};
        // The world's origin lies at the pixel (683, 384), and y is turned over. A button whose
        // middle is at (100, 50) is tapped at 783, 334.
        return At(after, "tap " + std::to_string(static_cast<int>(683 + c.x)) + " " +
                             std::to_string(static_cast<int>(384 - c.y)));
    }
};

TEST_F(ArmyWindowTest, ItShowsTheSlotsThePlacesTheStarsAndTheCounts) {
    FourStacksAndTwoWaiting();
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    EXPECT_EQ(Text(window->starCount), "14/15");
    ASSERT_EQ(window->stackPlaces().size(), 10u);
    ASSERT_EQ(window->armySlots().size(), 5u);
    const auto& archers = *window->stackPlaces()[4];
    // The expected text comes from the rule function tested above, with the maximum this hero may
    // field, so the test does not depend on the hero's numbers.
    EXPECT_EQ(Text(archers.count),
              Kestrava::ArmyCountLabel(12, CreatureMetadata::Find("Archer")->MaxCreaturesFor(Hero())));
    EXPECT_TRUE(archers.button->IsEnabled);
    EXPECT_FALSE(window->stackPlaces()[0]->button->IsEnabled) << "an equipped stack takes no tap";
    EXPECT_FALSE(window->stackPlaces()[6]->object()->activeSelf()) << "a place without a stack shows the lock";
    EXPECT_TRUE(window->armySlots()[0]->button->IsEnabled);
    EXPECT_FALSE(window->armySlots()[4]->button->IsEnabled) << "an empty slot";
    EXPECT_FALSE(window->page().canScrollDown);
    EXPECT_FALSE(Logged("error"));
}

TEST_F(ArmyWindowTest, SixteenStarsOfFifteenAreRefusedWithACardAndFifteenAreTaken) {
    FourStacksAndTwoWaiting();
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    window->stackPlaces()[4]->button->DoTap();  // the archers, level 2
    EXPECT_EQ(Equipped(), 4);
    ASSERT_NE(window->starsCard(), nullptr);
    auto* card = window->starsCard()->GetComponent<VoTech::InfoPopup>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title, "Too many stars");
    EXPECT_NE(card->description.find("16"), std::string::npos);
    EXPECT_NE(card->description.find("15"), std::string::npos);
    // The card has to stand in front of the window, and a smaller z is nearer.
    EXPECT_FLOAT_EQ(card->transform().position().z, Z - ArmyPopup::CardNearer);
    card->Close();
    // The card gets time to close before the window is tapped again.
    Frames(30);
    window->stackPlaces()[5]->button->DoTap();  // the peasants, level 1
    EXPECT_EQ(Equipped(), 5);
    EXPECT_EQ(Text(window->starCount), "15/15");
    EXPECT_FALSE(window->stackPlaces()[5]->button->IsEnabled);
}

TEST_F(ArmyWindowTest, ArrangingByTapsChangesTheSavedArmyAndTheLastStackStays) {
    auto& hero = Hero();
    hero.AddCreatures(CreatureMetadata::Find("Peasant"), 10);
    hero.AddCreatures(CreatureMetadata::Find("Archer"), 6);
    ASSERT_EQ(Equipped(), 2);
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    const engine::Ref<ArmyPopup> alive(window);
    // Both show the remove mark; tapping the first takes it out, and the last cannot be taken out.
    EXPECT_EQ(window->armySlots()[0]->removeIcon->opacity(), 1);
    EXPECT_EQ(window->armySlots()[1]->removeIcon->opacity(), 1);
    // The four taps are spread over frames: take out the peasants, try the last stack, put the
    // peasants back, press OK. The lines are built before the first tap, while the window is at
    // rest.
    PlayScript(TapLine(2, window->armySlots()[0]->button.get()) + TapLine(8, window->armySlots()[1]->button.get()) +
               TapLine(14, window->stackPlaces()[0]->button.get()) + TapLine(20, window->okButton.get()));
    // Ten frames play the first two taps but not the third, so this is the moment when one stack
    // is left and its remove mark must be hidden.
    Frames(10);
    EXPECT_EQ(Equipped(), 1);
    EXPECT_EQ(window->armySlots()[1]->removeIcon->opacity(), 0);
    EXPECT_FALSE(window->armySlots()[1]->button->IsEnabled);
    ASSERT_GE(FramesUntil([&] { return !alive; }, 120), 0);
    EXPECT_EQ(Equipped(), 2) << "the peasants went back into the first free slot";
    Frames(2);
    // Reloading replaces what is in memory with what was stored, so the checks after it show that
    // closing the window saved the change. The hero is fetched anew for them.
    Kestrava::GameData::Save::Reload();
    EXPECT_EQ(Hero().GetEquippedArmy(0)->Creature->className, "Peasant");
    EXPECT_EQ(Hero().GetEquippedArmy(1)->Creature->className, "Archer");
}

TEST_F(ArmyWindowTest, ThePadWalksToAStackAndPutsItIn) {
    auto& hero = Hero();
    hero.AddCreatures(CreatureMetadata::Find("Peasant"), 10);
    hero.AddCreatures(CreatureMetadata::Find("Archer"), 6);
    hero.SetEquippedArmy(1, nullptr);
    ASSERT_EQ(Equipped(), 1);
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    const engine::Ref<ArmyPopup> alive(window);
    // A short push takes over, hovering the first enabled button (the peasants' slot cannot be emptied: they are
    // the last stack, so the archers' place is the first); Act puts the archers in; Cancel closes the window.
    PlayScript(At(5, "axis MainY -1") + At(6, "axis MainY 0") + At(30, "pad Act") + At(50, "pad Cancel"));
    // Act has been played by now and Cancel, at 50, has not, so the window can still be read: the
    // peasants' 1 star and the archers' 2 make 3.
    Frames(40);
    EXPECT_EQ(Equipped(), 2);
    EXPECT_EQ(Text(window->starCount), "3/15");
    EXPECT_GE(FramesUntil([&] { return !alive; }, 120), 0);
    Frames(2);
    Kestrava::GameData::Save::Reload();
    EXPECT_EQ(Hero().GetEquippedArmy(1)->Creature->className, "Archer");
}

TEST_F(ArmyWindowTest, AHeroWithMoreStacksThanPlacesScrollsToEveryOne) {
    auto& hero = Hero();
    const char* kinds[] = {"Peasant", "Archer", "Scout", "Healer", "Footman", "Knight", "Orc",
                           "Wolf",    "Bandit", "Peon",  "Priest", "Brute",   "Digger", "Drummer"};
    for (const char* kind : kinds) hero.AddCreatures(CreatureMetadata::Find(kind), 2);
    ASSERT_EQ(hero.AvailableArmy().size(), 14u);
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    EXPECT_FALSE(window->scrollUpButton->IsEnabled);
    ASSERT_TRUE(window->scrollDownButton->IsEnabled);
    window->scrollDownButton->DoTap();
    EXPECT_EQ(window->page().first, 5);
    // The page starts at 5, so place 8 shows stack 5 + 8 = 13, the last of 14, and place 9 has
    // none left.
    EXPECT_EQ(window->StackAtPlace(8), 13) << "the last stack in the last row";
    EXPECT_EQ(window->StackAtPlace(9), -1);
    EXPECT_FALSE(window->stackPlaces()[9]->object()->activeSelf());
    EXPECT_FALSE(window->scrollDownButton->IsEnabled);
    // The last stack can be put in from the scrolled page.
    for (int slot = 1; slot < hero.SlotCount(); ++slot) hero.SetEquippedArmy(slot, nullptr);
    // The slots were changed on the hero, past the window. Scrolling away and back has it set up
    // its places again before the tap.
    window->scrollUpButton->DoTap();
    window->scrollDownButton->DoTap();
    window->stackPlaces()[8]->button->DoTap();
    EXPECT_TRUE(hero.IsArmyEquipped(hero.AvailableArmy()[13]));
}

TEST_F(ArmyWindowTest, TheTutorialAsksForTheRemovalAndThePlacementAndIsRecordedOnce) {
    auto& progress = Kestrava::GameData::Save::Current()->Progress();
    progress.disableTutorial = false;
    FourStacksAndTwoWaiting();
    Hero().AddCreatures(CreatureMetadata::Find("Wolf"), 4);  // the fifth slot: 15 stars
    ASSERT_EQ(Equipped(), 5);
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    ASSERT_TRUE(window->tutorial());
    // The archers (2) need 15 + 2 - 15 = 2 stars: the wolves (1) free too few, the footmen (3) are the first
    // of the lowest that free enough.
    EXPECT_EQ(window->tutorialPlace(), 4);
    EXPECT_EQ(window->tutorialRemove(), 2);
    ASSERT_NE(window->tutorialArrow(), nullptr);
    // Each of these three taps is out of turn: closing, placing before the removal, and removing
    // the wrong slot.
    window->okButton->DoTap();
    window->stackPlaces()[4]->button->DoTap();
    window->armySlots()[0]->button->DoTap();
    EXPECT_EQ(Equipped(), 5) << "only the taps the tutorial asks for";
    window->armySlots()[2]->button->DoTap();
    EXPECT_EQ(Equipped(), 4);
    EXPECT_EQ(window->tutorialRemove(), -1);
    // Without the footmen the army has 12 stars, so the archers bring it to 14. This placement
    // ends the tutorial and records it.
    window->stackPlaces()[4]->button->DoTap();
    EXPECT_FALSE(window->tutorial());
    EXPECT_EQ(Equipped(), 5);
    EXPECT_TRUE(progress.completedTutorials.Contains(ArmyPopup::TutorialId));
}

// Each case is one layout, and the base fixture supplies the hero and the window helpers.
class ArmyLayoutTest : public ArmyWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ArmyLayoutTest, NothingIsCutOff) {
    // The layout is chosen before the window opens, so the window is built for that screen.
    UseLayout(GetParam());
    FourStacksAndTwoWaiting();
    ArmyPopup* window = Open<ArmyPopup>(Template);
    ASSERT_TRUE(Shown(window));
    ExpectNothingCutOff(*window, *camera());
    // The archers' 16 stars are used here to bring up the card, whose text has to fit as well.
    window->stackPlaces()[4]->button->DoTap();
    ASSERT_NE(window->starsCard(), nullptr);
    auto* card = window->starsCard()->GetComponent<VoTech::InfoPopup>();
    ASSERT_TRUE(Shown(card));
    ExpectNothingCutOff(*card, *camera());
}

// A parameterised test has no cases of its own; this line gives it one for each layout, named by
// LayoutName.
INSTANTIATE_TEST_SUITE_P(Screens, ArmyLayoutTest, LaidOutLayouts, LayoutName);

}  // namespace
}  // namespace campaigntest
