// The rage popup in a mission: one slot per place for the hero's spells and a locked mark on every place
// left, a spell the rage cannot pay for shown disabled and telling why when tapped, the pick and the close reported
// to their handlers, a pick a tutorial refuses keeping the popup open, and where each spell's place is.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/tutorial/battle_tutorial.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "framework/input/vo_input_manager.h"
#include "model/creatures/spell.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "tests/battle/battle_fixture.h"
#include "ui/alert_popup.h"

namespace {

using Kestrava::Spell;
using Kestrava::Tome1::UI::RagePopup;

// Refuses every pick at SpecialPopupEnd, and counts them.
class Refuser final : public Kestrava::IBattleTutorial {
public:
    // The refusal goes through the scene's skipPhase flag and not through the return value, which
    // is false for every phase. Phases other than SpecialPopupEnd leave the flag as it was.
    bool ProcessPhase(Kestrava::BattleScene& scene, Kestrava::BattleTutorialPhase phase) override {
        if (phase == Kestrava::BattleTutorialPhase::SpecialPopupEnd) {
            ++refused;
            scene.tutorials().skipPhase = true;
        }
        return false;
    }
    int refused = 0;
};

// Brings the battle to its first round, then makes the popup directly instead of tapping the rage
// button, so a test chooses the spells and the rage freely. What the popup reports goes into
// picked in order, and comparing the whole list also shows that nothing was reported twice.
class RagePopupTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Peasant", 10);
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
        side = dynamic_cast<Kestrava::Tome1::BattlePlayer*>(battle->userPlayer());
        ASSERT_NE(side, nullptr);
    }
    // The battle's copies of the spells of these names, for the hero's side.
    std::vector<engine::Ref<Spell>> Spells(std::initializer_list<const char*> names) {
        std::vector<engine::Ref<Spell>> out;
        for (const char* name : names) {
            // A spell that could not be made fails the test but still goes into the list as null,
            // so positions keep matching the names.
            Spell* spell = Spell::Create(name, side->object());
            EXPECT_NE(spell, nullptr) << name;
            if (spell) spell->SetPlayer(side);
            out.emplace_back(spell);
        }
        return out;
    }
    // The popup over these spells with this much rage, once it takes taps.
    RagePopup* Open(std::vector<engine::Ref<Spell>> spells, std::int32_t rage) {
        // The popup opens in the hero's turn: its spells are the acting side's.
        battle->roster().currentPlayer = side;
        // No frame runs between making the popup and filling in its fields, so the spells, the
        // rage and both handlers are in place before its first frame.
        engine::Object* made = eng().Instantiate(std::string(Kestrava::Tome1::BattlePlayer::RagePopupPath), {0, 0, 20});
        RagePopup* popup = made ? made->GetComponent<RagePopup>() : nullptr;
        EXPECT_NE(popup, nullptr);
        // The EXPECT above does not stop the function, and an ASSERT cannot be used where a value
        // is returned, so the null case leaves by hand.
        if (!popup) return nullptr;
        // The side and the popup each hold their own rage figure, so both get the same number: the
        // popup's is the one given to it for this window, the side's is what its spell checks and
        // payments work on.
        side->rage = rage;
        popup->spells = std::move(spells);
        popup->maxRage = side->maxRage;
        popup->currentRage = rage;
        popup->select = [this](RagePopup* p) {
            picked.push_back(p->selectedSpell ? p->selectedSpell->className : "none");
        };
        popup->close = [this](RagePopup*) { picked.push_back("closed"); };
        EXPECT_GE(FramesUntil([&] { return popup->isReady(); }), 0);
        // The battle goes on behind the popup and may have handed the turn on meanwhile.
        for (const auto& spell : popup->spells)
            if (spell) spell->SetPlayer(side);
        return popup;
    }
    // Counts only active children with the mark's name, so a mark that is present but switched off
    // does not count. Null places are passed over.
    static int LockedMarks(const RagePopup& popup) {
        int marks = 0;
        for (const auto& place : popup.spellContainers)
            for (std::size_t i = 0; place && i < place->childCount(); ++i)
                if (place->child(i)->activeSelf() && place->child(i)->name() == "LockedPrototype") ++marks;
        return marks;
    }

    Kestrava::BattleScene* battle = nullptr;
    Kestrava::Tome1::BattlePlayer* side = nullptr;
    std::vector<std::string> picked;
};

TEST_F(RagePopupTest, SpellsBeyondThePlacesAreNotShownAndEmptyPlacesAreLocked) {
    // Six spells for five places: every place is taken, so no mark is left, and the last spell
    // gets no slot.
    RagePopup* six = Open(Spells({"FireArrow", "Haste", "Blessing", "Curse", "StoneSkin", "Inspiration"}), 40);
    ASSERT_NE(six, nullptr);
    ASSERT_EQ(six->spellContainers.size(), 5u);
    EXPECT_EQ(six->spellSlots().size(), 5u);
    EXPECT_EQ(LockedMarks(*six), 0);
    engine::Vec3 at;
    // A spell without a place gives false, and the position passed in still reads 0.
    EXPECT_FALSE(six->GetSpellPosition(six->spells[5].get(), at)) << "the sixth has no place";
    EXPECT_EQ(at.x, 0);
    ASSERT_TRUE(six->GetSpellPosition(six->spells[1].get(), at));
    EXPECT_FLOAT_EQ(at.x, six->spellContainers[1]->transform().position().x);
    // A spell's position has the x of its place and lies 50 below it in y.
    EXPECT_FLOAT_EQ(at.y, six->spellContainers[1]->transform().position().y - 50);
    // The first popup is destroyed and given two frames to go before the second one is opened.
    engine::Destroy(six->object());
    Frames(2);

    RagePopup* three = Open(Spells({"FireArrow", "Haste", "Blessing"}), 40);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->spellSlots().size(), 3u);
    // Five places less three spells leaves two marks.
    EXPECT_EQ(LockedMarks(*three), 2);
    const std::string rage = three->rageValue->text();
    EXPECT_NE(rage.find("40"), std::string::npos) << rage;
    EXPECT_NE(rage.find("(max " + std::to_string(side->maxRage) + ")"), std::string::npos) << rage;
}

TEST_F(RagePopupTest, ASpellTheRageCannotPayForIsShownDisabledSaysWhyWhenTappedAndAnotherCanBePicked) {
    auto spells = Spells({"FireArrow", "Haste"});
    const std::int32_t cheap = std::min(spells[0]->GetCost(), spells[1]->GetCost());
    const std::int32_t dear = std::max(spells[0]->GetCost(), spells[1]->GetCost());
    // The test needs two different prices: with equal ones, rage for the cheap spell would pay for
    // the other too and nothing would be refused.
    ASSERT_LT(cheap, dear);
    RagePopup* popup = Open(spells, cheap);
    ASSERT_NE(popup, nullptr);
    for (const auto& slot : popup->spellSlots()) {
        // The rage equals the cheap price exactly, so this also checks that a spell costing all
        // the rage there is can still be picked.
        const bool pays = slot->spell->GetCost() <= cheap;
        EXPECT_EQ(slot->unavailable(), !pays) << slot->spell->className;
        EXPECT_EQ(slot->icon->color().r < 1, !pays) << "the disabled look greys the icon";
        EXPECT_EQ(slot->cost->text(), std::to_string(slot->spell->GetCost()));
    }
    for (const auto& slot : popup->spellSlots())
        if (slot->spell->GetCost() == dear) popup->OnSpellTap(slot->button.get());
    Frames(2);
    EXPECT_TRUE(picked.empty()) << "the dear spell is refused";
    auto* reason = eng().FindComponent<VoTech::AlertPopup>();
    ASSERT_NE(reason, nullptr) << "and the player is told why";
    EXPECT_TRUE(Logged("Not enough rage")) << "the refusal names the rage it lacks";
    EXPECT_FALSE(popup->isReady()) << "the window waits for the message";
    // The message is closed only once it is ready, and the popup takes taps again only after that.
    ASSERT_GE(FramesUntil([&] { return reason->isReady(); }), 0);
    reason->Close();
    ASSERT_GE(FramesUntil([&] { return popup->isReady(); }), 0);

    // The reference turns false once the window is destroyed, which the plain popup pointer cannot
    // tell.
    const engine::Ref<engine::Object> window(popup->object());
    std::string chosen;
    for (const auto& slot : popup->spellSlots())
        if (slot->spell->GetCost() == cheap) {
            chosen = slot->spell->className;
            popup->OnSpellTap(slot->button.get());
        }
    // Only the cheap spell is in the list, so the refused tap on the dear one reported nothing,
    // then or later.
    EXPECT_EQ(picked, (std::vector<std::string>{chosen}));
    EXPECT_GE(FramesUntil([&] { return !window; }, 60), 0) << "the popup closes";
}

TEST_F(RagePopupTest, AfterACastEverySpellIsRefusedUntilTheNextRound) {
    auto spells = Spells({"FireArrow", "Haste"});
    // The cast comes before Open, which then sets the rage to 40 whatever the spell cost. Both
    // spells are therefore refused because of the cast and not for want of rage.
    side->ConsumeSpell(spells[0].get());
    RagePopup* popup = Open(spells, 40);
    ASSERT_NE(popup, nullptr);
    for (const auto& slot : popup->spellSlots()) {
        EXPECT_TRUE(slot->unavailable()) << slot->spell->className;
        popup->OnSpellTap(slot->button.get());
    }
    Frames(2);
    EXPECT_TRUE(picked.empty());
    auto* reason = eng().FindComponent<VoTech::AlertPopup>();
    ASSERT_NE(reason, nullptr);
    ASSERT_GE(FramesUntil([&] { return reason->isReady(); }), 0);
    reason->Close();
    ASSERT_GE(FramesUntil([&] { return popup->isReady(); }), 0);
    // The close is tapped only after the message has gone and the popup is ready again.
    popup->OnButtonCloseTap(popup->closeButton.get());
    EXPECT_EQ(picked, (std::vector<std::string>{"closed"}));
}

TEST_F(RagePopupTest, APickTheTutorialRefusesKeepsThePopupOpenForAnother) {
    Refuser refuser;
    battle->tutorials().tutorial = &refuser;
    RagePopup* popup = Open(Spells({"FireArrow"}), 40);
    ASSERT_NE(popup, nullptr);
    popup->OnSpellTap(popup->spellSlots().front()->button.get());
    // A refused pick leaves the popup ready again within 30 frames, with its selection cleared and
    // the select handler not called.
    ASSERT_GE(FramesUntil([&] { return popup->isReady(); }, 30), 0);
    EXPECT_EQ(refuser.refused, 1);
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(popup->selectedSpell);
    // The scene holds a plain pointer to the local refuser. Clearing it lets the same tap go
    // through this time.
    battle->tutorials().tutorial = nullptr;
    popup->OnSpellTap(popup->spellSlots().front()->button.get());
    EXPECT_EQ(picked, (std::vector<std::string>{"FireArrow"}));
}

// A pad whose buttons go down as the test says.
class PressedPad final : public Kestrava::Gamepad {
public:
    bool isConnected() const override { return true; }
    bool GetButton(Kestrava::GamepadButton b, const VoTech::VoInputLayer*) const override { return b == down; }
    // Held and just pressed are the same here: both stay true for as long as down is set, so Press
    // must clear it after one frame or the button would count as pressed again in the next.
    bool GetButtonDown(Kestrava::GamepadButton b, const VoTech::VoInputLayer*) const override { return b == down; }
    // Only the main horizontal axis answers with x; the others rest at 0.
    float GetAxis(Kestrava::GamepadAxis axis, const VoTech::VoInputLayer*) const override {
        return axis == Kestrava::GamepadAxis::MainX ? x : 0;
    }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return down != Kestrava::GamepadButton::None; }
    Kestrava::GamepadButton down = Kestrava::GamepadButton::None;
    float x = 0;
};

class RagePopupPadTest : public RagePopupTest {
protected:
    void SetUp() override {
        RagePopupTest::SetUp();
        std::vector<std::unique_ptr<Kestrava::Gamepad>> pads;
        auto made = std::make_unique<PressedPad>();
        // The plain pointer is taken before the pad is moved into the list. The manager owns the
        // pad from then on, and pad may be used only until TearDown empties the manager's list.
        pad = made.get();
        pads.push_back(std::move(made));
        Kestrava::GamepadManager::current()->SetGamepads(std::move(pads));
        VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Gamepad);
    }
    void TearDown() override {
        // The pads and the input mode belong to shared managers, so both are put back before the
        // battle is taken down.
        Kestrava::GamepadManager::current()->SetGamepads({});
        VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Unknown);
        RagePopupTest::TearDown();
    }
    void Press(Kestrava::GamepadButton button) {
        pad->down = button;
        Frames(1);
        pad->down = Kestrava::GamepadButton::None;
        Frames(1);
    }
    // Gives the hovered spell's name, "close" for the close button, an empty string when nothing
    // is hovered or there is no navigator, and "?" for a button that is none of these.
    static std::string Hovered(const RagePopup& popup) {
        const Kestrava::GamepadUINavigator* navigator = popup.gamepadNavigator.get();
        const VoTech::VoSpriteButton* b = navigator ? navigator->currentHoveredItem().button.get() : nullptr;
        if (!b) return "";
        for (const auto& slot : popup.spellSlots())
            if (slot->button.get() == b) return slot->spell->className;
        return b == popup.closeButton.get() ? "close" : "?";
    }

    PressedPad* pad = nullptr;
};

TEST_F(RagePopupPadTest, ThePadWalksTheSpellsBeforeTheCloseButtonAndActPicksTheHoveredOne) {
    auto spells = Spells({"FireArrow", "Haste"});
    // The cheaper first: the rage pays for it and not for the other.
    if (spells[0]->GetCost() > spells[1]->GetCost()) std::swap(spells[0], spells[1]);
    ASSERT_LT(spells[0]->GetCost(), spells[1]->GetCost());
    const std::string cheap = spells[0]->className;
    // Open gets a copy of the list, so spells can still be read below for the names in their
    // order.
    RagePopup* popup = Open(spells, spells[0]->GetCost());
    ASSERT_NE(popup, nullptr);
    Kestrava::GamepadUINavigator* navigator = popup->gamepadNavigator.get();
    ASSERT_NE(navigator, nullptr);
    // The spells in their places' order, then the close button.
    ASSERT_EQ(navigator->items().size(), 3u);
    EXPECT_EQ(navigator->items()[2].button.get(), popup->closeButton.get());
    ASSERT_GE(FramesUntil([&] { return navigator->driving(); }, 60), 0);
    EXPECT_EQ(Hovered(*popup), cheap);
    // To the right the dear spell, shown disabled but there to be asked about, then the close button.
    const auto step = [&](float x) {
        pad->x = x;
        Frames(1);
        pad->x = 0;
        Frames(1);
    };
    step(1);
    EXPECT_EQ(Hovered(*popup), spells[1]->className);
    step(1);
    EXPECT_EQ(Hovered(*popup), "close");
    // Two steps back from the close button pass the dear spell and end on the cheap one.
    step(-1);
    step(-1);
    EXPECT_EQ(Hovered(*popup), cheap);
    Press(Kestrava::GamepadButton::Act);
    EXPECT_EQ(picked, (std::vector<std::string>{cheap}));
}

TEST_F(RagePopupPadTest, CancelClosesThePopup) {
    RagePopup* popup = Open(Spells({"FireArrow"}), 0);
    ASSERT_NE(popup, nullptr);
    // The navigator is looked up afresh on each frame, since it may not be there yet, and the pad
    // is used only once it is driving.
    ASSERT_GE(FramesUntil([&] { return popup->gamepadNavigator && popup->gamepadNavigator->driving(); }, 60), 0);
    // Nothing to pay with: the spell is hovered all the same (Act would say why), and Cancel closes.
    EXPECT_EQ(Hovered(*popup), "FireArrow");
    Press(Kestrava::GamepadButton::Cancel);
    EXPECT_EQ(picked, (std::vector<std::string>{"closed"}));
}

}  // namespace
