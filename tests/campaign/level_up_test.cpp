// The first campaign's level-up window: its offer as plain values (the leadership a level brings, the
// lagging attribute's double step, the gains summed from the attribute table, a choice with nothing to offer
// left out), and the window built from its template: what it shows, the first tap taking exactly one level
// and storing the save, two pending levels taken in two windows, the continue button when nothing is
// offered, the pad, and every text inside its frame on both screens in both languages.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "campaign/windows/level_up_popup.h"
#include "campaign/windows/level_up_rules.h"
#include "engine/graphics/text_mesh.h"
#include "model/tome1/tome1_tables.h"
#include "render/buttons/vo_button_base.h"
#include "render/text/vo_text_mesh.h"
#include "tests/campaign/window_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::GameData::PlayerAttribute;
using Kestrava::Tome1::GameData::Player;
using Kestrava::Tome1::GameData::Tables;
using Kestrava::Tome1::UI::LevelUpOffer;
using Kestrava::Tome1::UI::LevelUpPopup;
using A = PlayerAttribute;

constexpr const char* Template = "Tome 1/Prefabs/LevelUpPopup";

// The gain is the next row's leadership less the current row's, with the level as the index: at
// level 10 that is 1300 - 1100 = 200. Past the end both indexes clamp to the last row, so 11 and
// 40 give 0 instead of reading beyond the table.
TEST(LevelUpRulesTest, TheLeadershipGainIsTheDifferenceOfTwoRowsClampedToTheTable) {
    const auto levels = Tables::Levels();
    const struct {
        int level, gain;
    } cases[] = {{1, 220 - 200}, {2, 260 - 220}, {10, 1300 - 1100}, {11, 0}, {40, 0}, {0, 200}};
    for (const auto& c : cases) EXPECT_EQ(Kestrava::Tome1::UI::LeadershipGain(levels, c.level), c.gain) << c.level;
    // An empty table has no row to clamp to, so it has to be caught before an index is formed.
    EXPECT_EQ(Kestrava::Tome1::UI::LeadershipGain({}, 3), 0);
}

TEST(LevelUpRulesTest, AnAttributeLaggingTheOtherByFourOrMoreRisesByTwo) {
    // The lead is signed, other less own: 5 - 1 = 4 gives the double step and 4 - 1 = 3 does not.
    // An attribute that is itself ahead, 5 against 1, still rises by one.
    const struct {
        int own, other, increment;
    } cases[] = {{1, 5, 2}, {0, 4, 2}, {1, 4, 1}, {5, 1, 1}, {3, 3, 1}, {0, 7, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Kestrava::Tome1::UI::LevelUpIncrement(c.own, c.other), c.increment) << c.own << " " << c.other;
}

TEST(LevelUpRulesTest, TheGainSumsTheNextEntriesOfTheAttributesRow) {
    const std::array<std::int32_t, 8> leadership{0, 20, 30, 40, 50, 60, 70, 80};
    // The sum starts one entry past the current level: level 0 with two steps gives 20 + 30 = 50.
    // Indexes outside the row add nothing, so two steps from level 6 give only the last entry, 80,
    // and level -3 gives 0.
    const struct {
        int level, increment, gain;
    } cases[] = {{0, 1, 20}, {0, 2, 50}, {3, 1, 50}, {6, 1, 80}, {6, 2, 80}, {7, 1, 0}, {-3, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Kestrava::Tome1::UI::AttributeGain(leadership, c.level, c.increment), c.gain) << c.level;
}

TEST(LevelUpRulesTest, AtLevelOneTheOfferIsAttackAndEnduranceWithTheLeadershipOfLevelTwo) {
    Player hero;
    hero.NewGame();
    const LevelUpOffer offer = Kestrava::Tome1::UI::MakeLevelUpOffer(hero);
    EXPECT_EQ(offer.newLevel, 2);
    EXPECT_EQ(offer.leadershipGain, Tables::Levels()[2].Leadership - Tables::Levels()[1].Leadership);
    // The assertion ends the test on an empty slot, so the checks below compare only choices that
    // are really offered.
    ASSERT_TRUE(offer.choices[0].offered && offer.choices[1].offered);
    EXPECT_EQ(offer.choices[0].attribute, A::Attack);
    EXPECT_EQ(offer.choices[1].attribute, A::Endurance);
    // A new hero has attack and endurance both at 0, so neither lags and the step is a single one.
    EXPECT_EQ(offer.choices[0].increment, 1);
    EXPECT_EQ(offer.choices[0].gain, 1);
}

TEST(LevelUpRulesTest, ALaggingAttributeIsOfferedTwoLevelsAndTheSumOfTheirGains) {
    Player hero;
    hero.NewGame();
    // Attack 1 against endurance 5 is a gap of exactly 4, the smallest that doubles the step. The
    // levels have to be set first, because the offer is worked out when it is made.
    hero.AttributeLevels.Set(A::Attack, 1);
    hero.AttributeLevels.Set(A::Endurance, 5);
    const LevelUpOffer offer = Kestrava::Tome1::UI::MakeLevelUpOffer(hero);
    EXPECT_EQ(offer.choices[0].attribute, A::Attack);
    EXPECT_EQ(offer.choices[0].increment, 2);
    // Row 1 is attack's. Two steps from level 1 reach levels 2 and 3, so those two entries are
    // summed and entry 1, which the hero already has, is not.
    EXPECT_EQ(offer.choices[0].gain, Tables::AttributeLevels()[1][2] + Tables::AttributeLevels()[1][3]);
    EXPECT_EQ(offer.choices[1].increment, 1);
}

TEST(LevelUpRulesTest, AChoiceWithNothingToOfferIsLeftOutAndNeverNamesAMissingAttribute) {
    Player hero;
    hero.NewGame();
    hero.AttributeLevels.Set(A::Attack, Tables::MaxAttributeLevel);
    // The count says how many of the two named attributes are candidates: with 1 the second is
    // passed over, and with 0 both are, whatever they name.
    const struct {
        int count;
        A first, second;
        bool firstOffered, secondOffered;
    } cases[] = {
        {2, A::Attack, A::Endurance, false, true},   // attack is at the top of its table
        {2, A::Wisdom, A::Spirit, false, true},      // the first campaign's hero has no wisdom
        {1, A::Spirit, A::Leadership, true, false},  // only one attribute was left
        {0, A::Leadership, A::Leadership, false, false},
    };
    for (const auto& c : cases) {
        const LevelUpOffer offer = Kestrava::Tome1::UI::MakeLevelUpOffer(hero, c.count, c.first, c.second);
        EXPECT_EQ(offer.choices[0].offered, c.firstOffered) << c.count;
        EXPECT_EQ(offer.choices[1].offered, c.secondOffered) << c.count;
        EXPECT_EQ(offer.anyOffered(), c.firstOffered || c.secondOffered);
        // A slot that is left out has to carry a gain of 0, so it holds no figure that could be
        // mistaken for an offer.
        for (const auto& choice : offer.choices) EXPECT_TRUE(choice.offered || choice.gain == 0);
    }
    // One attribute a level below its top rises by one, whatever it lags by.
    hero.AttributeLevels.Set(A::Endurance, Tables::MaxAttributeLevel - 1);
    // Knowledge at 0 trails endurance by the whole of MaxAttributeLevel - 1, enough for the double
    // step, while endurance has a single entry left above it.
    hero.AttributeLevels.Set(A::Knowledge, 0);
    const LevelUpOffer offer = Kestrava::Tome1::UI::MakeLevelUpOffer(hero, 2, A::Knowledge, A::Endurance);
    EXPECT_EQ(offer.choices[0].increment, 2);
    EXPECT_EQ(offer.choices[1].increment, 1);
}

class LevelUpWindowTest : public WindowTest {
protected:
    // The label refers to the engine's mesh, but the string is read from the VoTextMesh on the
    // same object. A missing label or component gives "(none)", so a comparison fails with a
    // readable value instead of dereferencing null.
    static std::string Text(const engine::Ref<engine::TextMesh>& label) {
        auto* own = label ? label->object()->GetComponent<VoTech::VoTextMesh>() : nullptr;
        return own ? own->text() : "(none)";
    }
    // Gives null for a slot that is not linked. The tests use the result at once, so they depend
    // on the template filling both slots.
    static VoTech::VoButtonBase* Choice(LevelUpPopup& window, int i) {
        auto& choice = i == 0 ? window.ability1 : window.ability2;
        return choice ? choice->button() : nullptr;
    }
};

TEST_F(LevelUpWindowTest, ItShowsTheNextLevelItsLeadershipAndTheTwoChoices) {
    LevelUpPopup* window = Open<LevelUpPopup>(Template);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Shown(window));
    EXPECT_EQ(Text(window->level), "2");
    EXPECT_EQ(Text(window->leadership), "Leadership +20");
    EXPECT_EQ(Text(window->ability1->title), "Attack");
    EXPECT_EQ(Text(window->ability1->value), "+1");
    EXPECT_EQ(Text(window->ability2->title), "Endurance");
    // "(none)" holds no line break, so a missing description fails this check too.
    EXPECT_NE(Text(window->ability1->description).find('\n'), std::string::npos) << "wrapped at 22 characters";
    EXPECT_FALSE(window->continueButton->IsEnabled) << "hidden while there is a choice";
    EXPECT_FALSE(Logged("error"));
}

TEST_F(LevelUpWindowTest, TheFirstTapTakesOneLevelStoresTheSaveAndClosesTheWindow) {
    Hero().AddXP(5000);
    ASSERT_GE(Hero().ShouldLevelUp(), 2);
    LevelUpPopup* window = Open<LevelUpPopup>(Template);
    ASSERT_TRUE(Shown(window));
    // Taken before the taps, while the window exists: the reference turns false once the window is
    // destroyed, which the raw pointer cannot tell.
    const engine::Ref<LevelUpPopup> alive(window);
    // No frame runs between the three taps, so the last two reach a window that has taken its
    // level but is not gone yet. At least two levels are pending, so a second one is there to be
    // taken by mistake; level 2 with endurance still 0 shows that it is not.
    Choice(*window, 0)->DoTap();
    Choice(*window, 1)->DoTap();
    Choice(*window, 0)->DoTap();
    EXPECT_EQ(Hero().level(), 2);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Attack), 1);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Endurance), 0);
    ASSERT_GE(FramesUntil([&] { return !alive; }, 120), 0);
    // The stored save holds the level.
    Frames(2);
    // Reloading puts the stored hero in place of the one in memory, so the checks below read what
    // was saved and not what the tap changed.
    Kestrava::GameData::Save::Reload();
    EXPECT_EQ(Hero().level(), 2);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Attack), 1);
}

TEST_F(LevelUpWindowTest, TwoPendingLevelsAreTakenInTwoWindowsTheSecondWithTheNextPair) {
    // The XP in row 2 ends level 2 and so also passes the threshold in row 1, which leaves a hero
    // at level 1 with two levels pending.
    Hero().AddXP(Tables::Levels()[2].XP);
    std::vector<std::pair<A, A>> offered;
    // The limit of 5 ends the loop if a tap takes no level, as the pending count would then stay
    // above 0.
    for (int taken = 0; Hero().ShouldLevelUp() > 0 && taken < 5; ++taken) {
        LevelUpPopup* window = Open<LevelUpPopup>(Template);
        ASSERT_TRUE(Shown(window));
        offered.emplace_back(window->offer().choices[0].attribute, window->offer().choices[1].attribute);
        const engine::Ref<LevelUpPopup> alive(window);
        Choice(*window, 1)->DoTap();
        ASSERT_GE(FramesUntil([&] { return !alive; }, 120), 0);
    }
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], std::make_pair(A::Attack, A::Endurance));
    EXPECT_EQ(offered[1], std::make_pair(A::Endurance, A::Knowledge));
    EXPECT_EQ(Hero().level(), 3);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Endurance), 1);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Knowledge), 1);
}

TEST_F(LevelUpWindowTest, WithNothingToOfferTheChoicesTakeNoTapAndContinueTakesTheLevel) {
    // Level 1 offers attack and endurance; both at the top of their tables.
    Hero().AttributeLevels.Set(A::Attack, Tables::MaxAttributeLevel);
    Hero().AttributeLevels.Set(A::Endurance, Tables::MaxAttributeLevel);
    Hero().AddXP(Tables::Levels()[1].XP);
    LevelUpPopup* window = Open<LevelUpPopup>(Template);
    ASSERT_TRUE(Shown(window));
    EXPECT_TRUE(Logged(std::string(LevelUpPopup::NoAttributesError)));
    EXPECT_FALSE(Choice(*window, 0)->IsEnabled);
    EXPECT_FALSE(Choice(*window, 1)->IsEnabled);
    // The tap goes straight to the button, so it is the disabled button that has to refuse it, and
    // the level stays at 1.
    Choice(*window, 0)->DoTap();
    EXPECT_EQ(Hero().level(), 1);
    ASSERT_TRUE(window->continueButton->IsEnabled);
    const engine::Ref<LevelUpPopup> alive(window);
    window->continueButton->DoTap();
    EXPECT_EQ(Hero().level(), 2);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Attack), Tables::MaxAttributeLevel);
    EXPECT_GE(FramesUntil([&] { return !alive; }, 120), 0);
}

TEST_F(LevelUpWindowTest, ThePadPicksTheHoveredChoice) {
    Hero().AddXP(Tables::Levels()[1].XP);
    LevelUpPopup* window = Open<LevelUpPopup>(Template);
    ASSERT_TRUE(Shown(window));
    const engine::Ref<LevelUpPopup> alive(window);
    // A push of the stick puts the game in pad mode and hovers the first choice; right moves to the second.
    PlayScript(At(2, "axis MainX 0.3") + At(4, "axis MainX 0") + At(20, "axis MainX 1") + At(30, "axis MainX 0") +
               At(40, "pad Act"));
    // The script's last entry is at frame 40, so 46 frames cover it and leave a few for the press
    // to be handled.
    Frames(46);
    EXPECT_EQ(Hero().level(), 2);
    EXPECT_EQ(Hero().AttributeLevels.Get(A::Endurance), 1) << "the second choice, right of the first";
    EXPECT_GE(FramesUntil([&] { return !alive; }, 120), 0);
}

class LevelUpLayoutTest : public LevelUpWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LevelUpLayoutTest, NothingIsCutOff) {
    UseLayout(GetParam());
    // The order matters: the levels raised in the second pass are not lowered again, so the pass
    // with choices to show has to come first.
    for (bool nothingLeft : {false, true}) {
        if (nothingLeft) {
            Hero().AttributeLevels.Set(A::Attack, Tables::MaxAttributeLevel);
            Hero().AttributeLevels.Set(A::Endurance, Tables::MaxAttributeLevel);
        }
        LevelUpPopup* window = Open<LevelUpPopup>(Template);
        ASSERT_TRUE(Shown(window));
        ExpectNothingCutOff(*window, *camera());
        window->Close();
        // Gives the closing window time to go before the next pass opens another.
        Frames(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelUpLayoutTest, LaidOutLayouts, LayoutName);

}  // namespace
}  // namespace campaigntest
