// The items tutorial over its three screens: the map's arrow at the hero button, the hero window's at the new
// item's slot, the items window's at its row; only the pointed control takes taps meanwhile; and the cases in
// which it stays silent.
#include <gtest/gtest.h>

#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/story/items_tutorial.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/campaign/story/story_fixture.h"
#include "ui/alert_popup.h"

namespace storytest {
namespace {

using Kestrava::HeroScreen;
using Kestrava::ItemsScreen;
using Kestrava::ItemsTutorial;
using Kestrava::GameData::PlayerItemSlot;
using Kestrava::GameData::Save;
using VoTech::VoButtonBase;
using VoTech::VoSpriteButton;

// Runs the routines of the test.
class Runner final : public engine::Component {};

// Stands in for the hero window: it hands the tutorial its buttons and records what the tutorial
// does back, so a test can read the lock state and the slots opened without building the real
// window.
class FakeHeroScreen final : public HeroScreen {
public:
    VoButtonBase* okButton() override { return ok.get(); }
    VoButtonBase* armyButton() override { return army.get(); }
    // Builds a fresh list of plain pointers on each call, in the order of slots; a test sets that
    // order to control which slot comes first.
    std::vector<std::pair<PlayerItemSlot, VoButtonBase*>> slotButtons() override {
        std::vector<std::pair<PlayerItemSlot, VoButtonBase*>> out;
        for (auto& [kind, button] : slots) out.emplace_back(kind, button.get());
        return out;
    }
    void SetLocked(bool value) override { locked = value; }
    // Only records the slot. The vector shows both that nothing opened after a wrong tap and that
    // the right tap opened exactly one window.
    void OpenItemsWindow(PlayerItemSlot slot) override { opened.push_back(slot); }

    engine::Ref<VoSpriteButton> ok, army;
    std::vector<std::pair<PlayerItemSlot, engine::Ref<VoSpriteButton>>> slots;
    bool locked = false;
    std::vector<PlayerItemSlot> opened;
};

// The items window's counterpart: no lock and no record of calls, so its test judges the step by
// the buttons, the step's handle and the save.
class FakeItemsScreen final : public ItemsScreen {
public:
    VoButtonBase* okButton() override { return ok.get(); }
    std::vector<Row> rows() override { return list; }

    engine::Ref<VoSpriteButton> ok;
    std::vector<Row> list;
};

// Each test gets its own fixture object and so a fresh tutorial. Within a test the steps share
// that one object, which is how being under way carries from the map to the hero window and the
// items window.
class ItemsTutorialTest : public StoryTest {
protected:
    // The base set-up runs first, since the objects made after it need the engine it prepares.
    void SetUp() override {
        StoryTest::SetUp();
        runner = engine::Object::Create("Runner")->AddComponent<Runner>();
        hero = Button("HeroButton", -600, 300);
    }
    VoSpriteButton* Button(const std::string& name, float x = 0, float y = 0) {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetPosition({x, y, 0});
        return o->AddComponent<VoSpriteButton>();
    }
    // A tap on the button inside the next frame.
    void TapNext(VoSpriteButton* button) {
        // The tap is delivered by a component while a frame runs, not by a direct call, so the
        // button's own input check decides whether it counts. The single frame run here is the one
        // that takes the tap.
        auto* tap = engine::Object::Create("Tap")->AddComponent<shelltest::TapInFrame>();
        tap->button = engine::Ref<VoSpriteButton>(button);
        Frames(1);
    }
    // Appends to the current save's items, so with an empty bag the found item is at index 0. The
    // new mark is set by hand because the tutorial is due only for an item that has it.
    void FindItem(const char* name) {
        auto found = std::make_shared<Kestrava::GameData::PlayerItem>();
        found->Item = Kestrava::GameData::Item::Find(name);
        found->IsNew = true;
        Save::Current()->Player().Items().push_back(found);
    }
    // Counts the arrows in the scene at this moment, so 0 also covers an arrow that was shown and
    // then removed.
    std::size_t Arrows() { return eng().FindComponents<Kestrava::BattleTutorialMessageArrow>().size(); }
    // A tutorial already under way, as after the map's step.
    void PutUnderWay() {
        FindItem("WeaponBow");
        // The callback that would open the hero window does nothing here, so no popup is left to
        // wait for and the map's step can run through, leaving only its under way state for the
        // next step.
        engine::WaitHandle step = runner->StartRoutine(tutorial.MapStep(
            hero, [](bool) {}, [] {}));
        TapNext(hero);
        Frames(2);
        ASSERT_TRUE(tutorial.underWay());
    }

    Runner* runner = nullptr;
    ItemsTutorial tutorial{engine::Template{"Battle/TutorialMessageArrow", nullptr, {}}};
    VoSpriteButton* hero = nullptr;
};

// Changes one condition at a time and puts it back before the next, so each refusal has a single
// cause: no item, an item not new, tutorials disabled, then "items" among the completed ones.
TEST_F(ItemsTutorialTest, ItStaysSilentWithTutorialsOffWhenDoneOrWithoutANewItem) {
    Save& save = *Save::Current();
    EXPECT_FALSE(ItemsTutorial::Due(save)) << "no item";
    FindItem("WeaponBow");
    save.Player().Items()[0]->IsNew = false;
    EXPECT_FALSE(ItemsTutorial::Due(save)) << "no new item";
    save.Player().Items()[0]->IsNew = true;
    EXPECT_TRUE(ItemsTutorial::Due(save));
    save.Progress().disableTutorial = true;
    EXPECT_FALSE(ItemsTutorial::Due(save));
    // An undue step comes back empty, so there is no routine to start and neither callback is
    // needed.
    EXPECT_FALSE(tutorial.MapStep(
        hero, [](bool) {}, [] {}));
    save.Progress().disableTutorial = false;
    save.Progress().completedTutorials.Add("items");
    EXPECT_FALSE(ItemsTutorial::Due(save));
    EXPECT_FALSE(tutorial.MapStep(
        hero, [](bool) {}, [] {}));
    EXPECT_EQ(Arrows(), 0u);
}

TEST_F(ItemsTutorialTest, TheMapPointsAtTheHeroButtonAndKeepsItsControlsOffUntilEveryWindowIsClosed) {
    FindItem("WeaponBow");
    std::vector<bool> controls;
    engine::Ref<engine::Object> window;
    // The callbacks capture locals by reference, so controls and window must outlive the routine.
    // A real popup is opened because the step waits for open windows before it gives the controls
    // back.
    engine::WaitHandle step = runner->StartRoutine(tutorial.MapStep(
        hero, [&](bool on) { controls.push_back(on); },
        [&] { window = engine::Ref<engine::Object>(VoTech::AlertPopup::Create(20, "The hero window")->object()); }));
    Frames(2);
    // The vector keeps every call in order: exactly {false} means switched off once and not yet on
    // again. After the window closes it must read {false, true}.
    EXPECT_EQ(controls, (std::vector<bool>{false}));
    EXPECT_EQ(Arrows(), 1u);
    EXPECT_TRUE(tutorial.underWay());
    TapNext(hero);
    Frames(5);
    ASSERT_TRUE(window) << "the tap opened the hero window";
    EXPECT_EQ(controls, (std::vector<bool>{false})) << "still off while the window is open";
    EXPECT_FALSE(step.finished());
    // Closing the popup is the only change between the two checks, so it is what lets the step
    // end.
    engine::Destroy(window.get());
    Frames(3);
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(step.finished());
}

TEST_F(ItemsTutorialTest, TheHeroWindowPointsAtTheItemsSlotAndNothingElseTakesTaps) {
    PutUnderWay();
    FakeHeroScreen screen;
    screen.ok = engine::Ref(Button("Ok"));
    screen.army = engine::Ref(Button("Army"));
    VoSpriteButton* weapon = Button("Weapon", 200, 0);
    VoSpriteButton* armor = Button("Armor", -200, 0);
    // Armor is listed first on purpose: a step that simply took the first slot would point at the
    // wrong button. The bow must lead to the Weapon slot.
    screen.slots = {{PlayerItemSlot::Armor, engine::Ref(armor)}, {PlayerItemSlot::Weapon, engine::Ref(weapon)}};
    engine::WaitHandle step = runner->StartRoutine(tutorial.HeroStep(screen));
    Frames(2);
    EXPECT_TRUE(screen.locked);
    EXPECT_EQ(Arrows(), 1u);
    TapNext(screen.ok.get());
    TapNext(screen.army.get());
    TapNext(armor);
    Frames(2);
    EXPECT_TRUE(screen.opened.empty());
    EXPECT_FALSE(screen.ok->fireAction || screen.army->fireAction || armor->fireAction) << "locked controls stay still";
    TapNext(weapon);
    Frames(2);
    EXPECT_EQ(screen.opened, (std::vector<PlayerItemSlot>{PlayerItemSlot::Weapon}));
    EXPECT_TRUE(step.finished());
    EXPECT_FALSE(screen.locked);
    EXPECT_TRUE(screen.ok->ShouldReceiveInput && screen.army->ShouldReceiveInput && armor->ShouldReceiveInput);
    EXPECT_TRUE(tutorial.underWay()) << "the items window goes on with it";
}

TEST_F(ItemsTutorialTest, AHeroWindowWithoutTheItemsSlotRestoresItsButtonsAndTheTutorialStaysUnderWay) {
    PutUnderWay();
    FakeHeroScreen screen;
    screen.ok = engine::Ref(Button("Ok"));
    // Only an Armor slot is offered, so the bow has no button to point at. The step must end
    // within one frame and without any tap.
    screen.slots = {{PlayerItemSlot::Armor, engine::Ref(Button("Armor"))}};
    engine::WaitHandle step = runner->StartRoutine(tutorial.HeroStep(screen));
    Frames(1);
    EXPECT_TRUE(step.finished());
    EXPECT_EQ(Arrows(), 0u);
    EXPECT_TRUE(screen.ok->ShouldReceiveInput);
    EXPECT_FALSE(screen.locked);
    EXPECT_TRUE(tutorial.underWay());
}

TEST_F(ItemsTutorialTest, ANewItemThatIsAlreadyWornEndsTheTutorialAtTheHeroWindow) {
    PutUnderWay();
    auto& player = Save::Current()->Player();
    // The item keeps its new mark, so being worn is the only reason left for the tutorial to end.
    player.SetEquippedItem(PlayerItemSlot::Weapon, Kestrava::GameData::Item::Find("WeaponBow"));
    FakeHeroScreen screen;
    // The call itself completes the tutorial and returns an empty routine; no frame runs and the
    // screen's null buttons are not needed.
    EXPECT_FALSE(tutorial.HeroStep(screen)) << "nothing to point at";
    EXPECT_FALSE(tutorial.underWay());
    EXPECT_TRUE(Save::Current()->Progress().completedTutorials.Contains("items"));
}

TEST_F(ItemsTutorialTest, TheItemsWindowPointsAtTheNewRowAndItsTapEndsTheTutorialAndStoresTheSave) {
    PutUnderWay();
    FakeItemsScreen screen;
    screen.ok = engine::Ref(Button("Ok"));
    const auto ref = [](VoSpriteButton* b) { return engine::Ref<VoButtonBase>(b); };
    // The old row comes first in the list, so the step has to choose by the row's flags and not by
    // position.
    ItemsScreen::Row old{false, true, ref(Button("OldItem")), ref(Button("OldIcon")), ref(Button("OldSell"))};
    ItemsScreen::Row fresh{true, false, ref(Button("NewItem", 100, -100)), ref(Button("NewIcon")),
                           ref(Button("NewSell"))};
    screen.list = {old, fresh};
    engine::WaitHandle step = runner->StartRoutine(tutorial.ItemsStep(screen));
    Frames(2);
    EXPECT_EQ(Arrows(), 1u);
    // Even the new row's own sell button is refused, as are the old row and the ok button; the
    // step is still waiting after all three.
    TapNext(static_cast<VoSpriteButton*>(fresh.sell.get()));
    TapNext(static_cast<VoSpriteButton*>(old.item.get()));
    TapNext(screen.ok.get());
    Frames(1);
    EXPECT_FALSE(step.finished()) << "only the new row answers";
    TapNext(static_cast<VoSpriteButton*>(fresh.icon.get()));
    Frames(2);
    EXPECT_TRUE(step.finished());
    EXPECT_FALSE(tutorial.underWay());
    EXPECT_TRUE(Save::Current()->Progress().completedTutorials.Contains("items"));
    // The live save was checked just above; this looks at the stored one, which would lack the
    // entry if the step only changed memory.
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Progress().completedTutorials.Contains("items")) << "the save was stored";
    EXPECT_TRUE(screen.ok->ShouldReceiveInput && old.sell->ShouldReceiveInput) << "every button answers again";
}

}  // namespace
}  // namespace storytest
