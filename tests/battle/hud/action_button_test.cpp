// The special-action button: what it shows for the user's and the enemy's abilities, its selection and
// taps, and the cooldown and accent animations it hands back to the battle.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/battle/hud/hud_fixture.h"

namespace battletest {
namespace {

// A null handle from Refresh means the battle has nothing to wait for. The parts are hidden one by
// one while the inner content around them stays opaque.
TEST_F(HudTest, WithoutAnAbilityTheButtonIsEmptyAndDisabled) {
    special->SetAction(nullptr);
    EXPECT_TRUE(Refresh().null());
    EXPECT_FALSE(special->IsEnabled);
    EXPECT_FALSE(special->available());
    EXPECT_EQ(special->DisabledState, "button_ok_disabled");
    EXPECT_TRUE(Blank("Special/Icon"));
    EXPECT_EQ(Opacity("Special/Inner"), 1);
    for (const char* part : {"Special/Panel", "Special/Counter", "Special/Cooldown", "Special/Hourglass"})
        EXPECT_EQ(Opacity(part), 0) << part;
}

// What the user's button shows for an ability's charges, cooldown and availability.
struct Look {
    // The fields up to cooldownLeft are given to the ability; the ones after it are what the
    // button must show. Charges of -1 mean unlimited, and cooldownLeft is the share of the
    // cooldown still to run, from 0 to 1.
    const char* name;
    bool available;
    bool describesWhy;
    std::int32_t charges;
    float cooldownLeft;
    bool enabled;
    bool counter;
    bool gauge;
    bool panel;
};

// One button goes through the rows in turn, so each Refresh must also clear what the previous row
// left visible.
TEST_F(HudTest, TheUsersButtonShowsChargesAndCooldownAsTheirTableSays) {
    const Look looks[] = {
        // No charges left: the counter says 0 and the gauge hides even while a cooldown runs.
        {"no charges", false, false, 0, 0.5f, false, true, false, true},
        // Charges left but not usable now: no counter.
        {"charges, unusable", false, false, 2, 0, false, false, false, false},
        {"charges, usable", true, false, 2, 0, true, true, false, true},
        // Unlimited charges with a cooldown: hourglass and gauge, no counter.
        {"unlimited, cooling down", false, false, -1, 0.5f, false, false, true, true},
        {"unlimited, ready", true, false, -1, 0, true, false, false, false},
        // Unavailable but able to say why: the tap explains it.
        {"explains why", false, true, -1, 0, true, false, false, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        ability->available = look.available;
        ability->describesWhy = look.describesWhy;
        ability->charges = look.charges;
        ability->cooldownLeft = look.cooldownLeft;
        EXPECT_TRUE(Refresh().null());
        EXPECT_EQ(special->IsEnabled, look.enabled);
        // The button's own available() follows whether it takes taps, not the ability's flag: in
        // the last row the ability is unavailable but the button still answers true.
        EXPECT_EQ(special->available(), look.enabled);
        EXPECT_EQ(Opacity("Special/Counter"), look.counter ? 1 : 0);
        if (look.counter) {
            EXPECT_EQ(Find<VoTech::VoTextMesh>("Special/Counter")->text(), std::to_string(look.charges));
        }
        EXPECT_EQ(Opacity("Special/Cooldown"), look.gauge ? 1 : 0);
        EXPECT_EQ(Opacity("Special/Hourglass"), look.gauge ? 1 : 0);
        // The panel is the backing of the counter and the gauge, so it shows in the rows where
        // either of them does.
        EXPECT_EQ(Opacity("Special/Panel"), look.panel ? 1 : 0);
        EXPECT_TRUE(Plays("Special/Icon", "icon_star"));
        // An unusable ability keeps the ordinary look when disabled; the greyed one is for a
        // button with nothing to show.
        EXPECT_EQ(special->DisabledState, "button_ok");
    }
}

TEST_F(HudTest, TheGaugeIsCroppedToTheShareOfTheCooldownLeft) {
    ability->cooldownLeft = 0.25f;
    Refresh();
    // The crop and the height are read after a frame has passed since Refresh.
    Frames(1);
    // With a height of 0 the comparison below would hold whatever the crop was.
    ASSERT_GT(GaugeHeight(), 0);
    // The crop is taken from the top: with a quarter of the cooldown left, three quarters are cut
    // away, so a gauge 40 high would lose 30.
    EXPECT_EQ(CropTop(), static_cast<int>(std::floor(0.75f * GaugeHeight())));
}

TEST_F(HudTest, AnEnemysAbilityShowsNothingAndNeverTakesTaps) {
    ability->SetPlayer(enemy);
    // Charges, a running cooldown and a pending notice would all be visible on the user's own
    // button, so the blank result comes from the owner alone.
    ability->charges = 3;
    ability->cooldownLeft = 0.5f;
    ability->shouldNotify = true;
    ability->cooldownDelta = 0.25f;
    EXPECT_TRUE(Refresh().null());
    EXPECT_FALSE(special->IsEnabled);
    EXPECT_TRUE(Blank("Special/Icon"));
    for (const char* part : {"Special/Panel", "Special/Counter", "Special/Cooldown", "Special/Hourglass"})
        EXPECT_EQ(Opacity(part), 0) << part;
    // The notice is used up although nothing was played, so it cannot start an animation on a
    // later Refresh.
    EXPECT_FALSE(ability->shouldNotify);
    EXPECT_EQ(special->DisabledState, "button_ok_disabled");

    // In a duel of two people every ability is its player's own.
    special->SetUser(user, true);
    Refresh();
    EXPECT_TRUE(special->IsEnabled);
}

TEST_F(HudTest, DisabledOrLockedAbilitiesTakeNoTaps) {
    special->isDisabled = true;
    Refresh();
    EXPECT_FALSE(special->IsEnabled);
    // Disabling blocks the taps but keeps the normal frame, whereas a lock swaps the frame and
    // hides the inner content.
    EXPECT_TRUE(Plays("Special/Frame", "button_ok"));

    // Cleared first, so that the refusal below is due to the lock alone.
    special->isDisabled = false;
    ability->isLocked = true;
    Refresh();
    EXPECT_FALSE(special->IsEnabled);
    EXPECT_TRUE(Plays("Special/Frame", "button_back"));
    EXPECT_EQ(Opacity("Special/Inner"), 0);
}

TEST_F(HudTest, SelectionChangesTheFrameTheGlyphAndWhatATapMeans) {
    Refresh();
    // A tap is reported as select or unselect depending on the state it finds, and the report
    // lasts for that frame only.
    special->Tap();
    EXPECT_TRUE(special->fireSelect());
    EXPECT_FALSE(special->fireUnselect());
    Frames(1);
    EXPECT_FALSE(special->fireSelect());

    special->SetSelected(true);
    // The glyph changes within SetSelected itself, while the frame is checked only after the next
    // Refresh.
    EXPECT_EQ(Find<Kestrava::GamepadIcon>("Special/Glyph")->gamepadButton(), Kestrava::GamepadButton::Cancel);
    Refresh();
    EXPECT_TRUE(Plays("Special/Frame", "button_menu"));
    special->Tap();
    EXPECT_FALSE(special->fireSelect());
    EXPECT_TRUE(special->fireUnselect());

    special->SetSelected(false);
    EXPECT_EQ(Find<Kestrava::GamepadIcon>("Special/Glyph")->gamepadButton(), Kestrava::GamepadButton::Special);
    Refresh();
    EXPECT_TRUE(Plays("Special/Frame", "button_ok"));
}

// The delta is how far the cooldown has just advanced. The gauge moves over several frames and
// must end at the share that is left, here half.
TEST_F(HudTest, AnAdvancingCooldownAnimatesTheGaugeAndHandsOutItsWait) {
    ability->cooldownLeft = 0.5f;
    ability->shouldNotify = true;
    ability->cooldownDelta = 0.25f;
    const engine::WaitHandle yi = Refresh();
    ASSERT_FALSE(yi.null());
    // Refresh takes the notice as it starts the animation, which is why the second Refresh below
    // has nothing to play and returns a null handle.
    EXPECT_FALSE(ability->shouldNotify);
    EXPECT_FALSE(yi.finished());
    const int frames = FramesUntil([&] { return yi.finished(); });
    // 0.23 s at the fixture's frame time.
    EXPECT_GT(frames, 2);
    EXPECT_LT(frames, 60);
    EXPECT_EQ(CropTop(), static_cast<int>(std::floor(0.5f * GaugeHeight())));
    // The hourglass must be back at its resting angle once the wait is over.
    EXPECT_EQ(eng().activeScene().FindRoot("Special")->Find("Hourglass")->transform().localRotation(), 0);

    // Shown again without news: the gauge stands where it is at once.
    EXPECT_TRUE(Refresh().null());
}

// The ability has the same values as in the test above, so only the speed button makes the
// difference: the handle is still given out, but it ends within a frame and leaves the same crop.
TEST_F(HudTest, InSpeedModeTheCooldownAnimationsJumpToTheirEnd) {
    speed->SetSelected(true);
    ability->cooldownLeft = 0.5f;
    ability->shouldNotify = true;
    ability->cooldownDelta = 0.25f;
    const engine::WaitHandle yi = Refresh();
    ASSERT_FALSE(yi.null());
    EXPECT_LE(FramesUntil([&] { return yi.finished(); }), 1);
    EXPECT_EQ(CropTop(), static_cast<int>(std::floor(0.5f * GaugeHeight())));
}

TEST_F(HudTest, AnEndingCooldownFadesTheHourglassAndThePanelOfUnlimitedCharges) {
    // Nothing is left after an advance of a half, so this notice reports the end of the cooldown.
    // With unlimited charges there is no counter to keep the panel up, and it goes with the
    // hourglass.
    ability->cooldownLeft = 0;
    ability->shouldNotify = true;
    ability->cooldownDelta = 0.5f;
    const engine::WaitHandle yi = Refresh();
    ASSERT_FALSE(yi.null());
    ASSERT_GE(FramesUntil([&] { return yi.finished(); }), 0);
    EXPECT_EQ(Opacity("Special/Hourglass"), 0);
    EXPECT_EQ(Opacity("Special/Panel"), 0);
    EXPECT_EQ(Opacity("Special/Cooldown"), 0);
    // Game time must be running at its normal rate once the animation has ended.
    EXPECT_EQ(eng().time().timeScale, 1);
}

TEST_F(HudTest, ANoticeWithoutACooldownPlaysTheAccentUnlessNoChargesAreLeft) {
    // No cooldown values are set here, so the notice has only the accent to play.
    ability->shouldNotify = true;
    const engine::WaitHandle yi = Refresh();
    EXPECT_FALSE(yi.null());
    EXPECT_GE(FramesUntil([&] { return yi.finished(); }), 0);

    ability->charges = 0;
    ability->shouldNotify = true;
    const engine::WaitHandle none = Refresh();
    // Even with no accent to play, a notice yields a real handle instead of a null one. It is
    // finished by the next frame, so waiting on it costs next to nothing.
    EXPECT_FALSE(none.null());
    Frames(1);
    EXPECT_TRUE(none.finished());
}

}  // namespace
}  // namespace battletest
