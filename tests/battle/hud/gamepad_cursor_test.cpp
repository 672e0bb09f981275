// The battle's gamepad cursors: the field cursor's moves over tiles as a table (free moves, snaps, glides,
// returns, jumps while hidden), the duel form's player sprites, and the settings cursor's walk along the
// battle's settings buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/hud/battle_gamepad_cursor.h"
#include "model/board/field_tile.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/battle/hud/hud_fixture.h"
#include "ui/popup.h"

namespace battletest {
namespace {

using Kestrava::BattleGamepadCursor;
using Action = BattleGamepadCursor::Action;

// The fixture lays out a board small enough to work out by hand: tile i lies at x = 100 * i and y
// = 0. SetUp never shows the cursor, and the hidden-cursor test relies on that, because a hidden
// cursor lands on a new tile at once where a shown one glides to it.
class GamepadCursorTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadPlainScene();
        // Three tiles in a row 100 units apart; a footman stands on the last.
        for (int i = 0; i < 3; ++i) {
            engine::Object* o = engine::Object::Create("Tile " + std::to_string(i));
            o->transform().SetPosition({100.0f * static_cast<float>(i), 0, 50});
            tiles.push_back(o->AddComponent<Kestrava::FieldTile>());
        }
        footman = StackOf("Footman", 3);
        // The footman is put on the tile through this field. The table's snap onto tile 2 depends
        // on it: the creature is why the arrow is expected 78 units up and the pulse stopped.
        tiles[2]->creature = engine::Ref<Kestrava::CreatureStack>(footman);
        engine::Object* o = eng().Instantiate("GamepadCursor", {0, 0, 0});
        ASSERT_NE(o, nullptr);
        cursor = o->GetComponent<BattleGamepadCursor>();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // the cursor without checking it again.
        ASSERT_NE(cursor, nullptr);
        Frames(1);
    }
    // Measured from the cursor's own position, so the lift reads the same wherever the cursor is,
    // also in the middle of a glide.
    float ArrowHeight() const { return cursor->arrow->transform().position().y - cursor->position().y; }
    // Unlike the height, this is the arrow's depth in the scene, not relative to the cursor.
    float ArrowZ() const { return cursor->arrow->transform().position().z; }

    std::vector<Kestrava::FieldTile*> tiles;
    Kestrava::CreatureStack* footman = nullptr;
    BattleGamepadCursor* cursor = nullptr;
};

// One call to the cursor, the frames that follow, and what it shows then.
struct Move {
    // The table's rows fill these fields by position, so a field added or moved here has to be
    // added or moved in each row as well.
    const char* name;
    bool visible;
    Action action;
    // The point a glide starts from, whatever the cursor did before. The snap onto the creature
    // shows it: the row before ends at x = 100, p is 200, and the cursor is on tile 2 without a
    // single frame passing.
    engine::Vec2 p;
    int tile;  // -1: none
    // With 0 frames the row checks what the call itself did, including the first step of a glide.
    int frames;
    // After the frames:
    engine::Vec2 position;
    // A tile counts as snapped only once the cursor has landed on it, so this is none during a
    // glide and after a free move, even where onTile is true.
    int snapped;  // -1: none
    bool onTile;
    bool pulsing;
    float arrowHeight;
    bool gliding;
    // Differs from action when the cursor refuses the call: an IdleSnap during or after a return
    // leaves Return in place.
    Action action_after;
};

// The rows run on one cursor and each starts from the state the last one left, so they cannot be
// reordered or run alone. For example, the snap from (10, 5) to (100, 0) has 90.14 units to go;
// the step in the call and one frame cover 41.67, or 0.462 of the way, which gives (51.6, 2.69).
TEST_F(GamepadCursorTest, TheFieldCursorMovesOverTheBoardAsItsTableSays) {
    // At 60 frames a second a glide covers 1250 / 60 ≈ 20.8 units a frame; its first step is taken in the call.
    const Move moves[] = {
        {"hidden, a snap lands at once",
         false,
         Action::Snap,
         {0, 0},
         1,
         0,
         {100, 0},
         1,
         true,
         true,
         0,
         false,
         Action::Snap},
        {"a free move off the board",
         true,
         Action::Move,
         {150, 80},
         -1,
         0,
         {150, 80},
         -1,
         false,
         false,
         0,
         false,
         Action::Move},
        {"a free move over a tile does not snap",
         true,
         Action::Move,
         {10, 5},
         0,
         0,
         {10, 5},
         -1,
         true,
         true,
         0,
         false,
         Action::Move},
        {"a snap from where it is glides",
         true,
         Action::Snap,
         {10, 5},
         1,
         1,
         {51.6f, 2.69f},
         -1,
         true,
         true,
         0,
         true,
         Action::Snap},
        {"and reaches the tile", true, Action::Snap, {10, 5}, 1, 6, {100, 0}, 1, true, true, 0, false, Action::Snap},
        {"a snap onto a creature lifts the arrow and stops the pulse",
         true,
         Action::Snap,
         {200, 0},
         2,
         0,
         {200, 0},
         2,
         true,
         false,
         78,
         false,
         Action::Snap},
        {"a return glides back",
         true,
         Action::Return,
         {200, 0},
         0,
         1,
         {158.3f, 0},
         -1,
         true,
         true,
         0,
         true,
         Action::Return},
        {"an idle snap during a return is ignored",
         true,
         Action::IdleSnap,
         {158.3f, 0},
         2,
         12,
         {0, 0},
         0,
         true,
         true,
         0,
         false,
         Action::Return},
        {"and after it, until another action",
         true,
         Action::IdleSnap,
         {0, 0},
         1,
         3,
         {0, 0},
         0,
         true,
         true,
         0,
         false,
         Action::Return},
        {"a snap ends the hold", true, Action::Snap, {0, 0}, 1, 0, {20.8f, 0}, -1, true, true, 0, true, Action::Snap},
        {"a snap mid-glide turns the glide to the new tile",
         true,
         Action::IdleSnap,
         {20.8f, 0},
         0,
         3,
         {0, 0},
         0,
         true,
         true,
         0,
         false,
         Action::IdleSnap},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Visibility is set before the move because it decides how a snap is carried out: the
        // first row lands within the call only because the cursor is hidden by then.
        cursor->Show(m.visible);
        cursor->SetPosition(m.p, m.tile < 0 ? nullptr : tiles[static_cast<std::size_t>(m.tile)], m.action);
        Frames(m.frames);
        // The tolerance covers the rounding in the table: two steps back from 200 give 158.33,
        // which the row writes as 158.3.
        EXPECT_NEAR(cursor->position().x, m.position.x, 0.2f);
        EXPECT_NEAR(cursor->position().y, m.position.y, 0.2f);
        EXPECT_EQ(cursor->snappedTile(), m.snapped < 0 ? nullptr : tiles[static_cast<std::size_t>(m.snapped)]);
        EXPECT_EQ(cursor->onTile(), m.onTile);
        EXPECT_EQ(cursor->isPulsing(), m.pulsing);
        EXPECT_NEAR(ArrowHeight(), m.arrowHeight, 1e-3f);
        EXPECT_EQ(cursor->gliding(), m.gliding);
        EXPECT_EQ(cursor->action(), m.action_after);
        // The depth depends on whether the cursor is over a tile, not on which one, so m.tile
        // serves here even in the rows where the cursor refuses that tile and stays on another.
        EXPECT_FLOAT_EQ(ArrowZ(), m.tile < 0 ? -0.1f : BattleGamepadCursor::ArrowTileZ);
        EXPECT_EQ(cursor->particlesOpacityController->opacity(), m.onTile ? 1 : 0);
    }
}

// After the step taken in the call about 179 of the 200 units remain, so the cursor can be at x =
// 200 only if hiding it completes the glide instead of dropping it.
TEST_F(GamepadCursorTest, HidingTheCursorEndsItsGlideOnTheTarget) {
    cursor->Show(true);
    cursor->SetPosition({0, 0}, tiles[2], Action::Snap);
    ASSERT_TRUE(cursor->gliding());
    cursor->Show(false);
    EXPECT_FALSE(cursor->gliding());
    EXPECT_EQ(cursor->snappedTile(), tiles[2]);
    EXPECT_FLOAT_EQ(cursor->position().x, 200);
    EXPECT_EQ(cursor->opacityController->opacity(), 0);
}

// The middle call is a free move, which does not replace the snap target, so the cursor still
// counts tile 1 as its target. The table's first row is the opposite case, a hidden snap to a new
// target.
TEST_F(GamepadCursorTest, AHiddenCursorGlidesToTheTileItAlreadyTargets) {
    cursor->SetPosition({0, 0}, tiles[1], Action::Snap);  // hidden: lands at once
    cursor->SetPosition({0, 0}, tiles[0], Action::Move);  // moved away freely
    cursor->SetPosition({0, 0}, tiles[1], Action::Snap);  // the same target: a glide, even hidden
    EXPECT_TRUE(cursor->gliding());
}

TEST_F(GamepadCursorTest, WithoutAReturnSpeedAReturnLandsOnTheTileAtOnce) {
    cursor->returnSpeed = 0;
    cursor->Show(true);
    cursor->SetPosition({0, 0}, tiles[0], Action::Snap);
    cursor->SetPosition({0, 0}, tiles[1], Action::Return);
    EXPECT_FLOAT_EQ(cursor->position().x, 100);
    EXPECT_EQ(cursor->snappedTile(), tiles[1]);
    // A return over time still reads Return after landing, which makes the cursor ignore idle
    // snaps. A return that lands at once reads Snap instead.
    EXPECT_EQ(cursor->action(), Action::Snap);
    EXPECT_FALSE(cursor->gliding());
}

// The step in the call and nine frames make ten steps of 20.83 units, enough for the 200 to tile
// 2. Slowed to a tenth by the time scale, the glide would have covered only about 21.
TEST_F(GamepadCursorTest, TheGlideRunsOnUnscaledTime) {
    eng().time().timeScale = 0.1f;
    cursor->Show(true);
    cursor->SetPosition({0, 0}, tiles[0], Action::Snap);
    cursor->SetPosition({0, 0}, tiles[2], Action::Snap);
    Frames(9);
    EXPECT_FLOAT_EQ(cursor->position().x, 200);
    eng().time().timeScale = 1;
}

TEST_F(GamepadCursorTest, TheDuelCursorShowsTheActingPlayersSprites) {
    engine::Object* o = eng().Instantiate("GamepadCursorDuel", {0, 0, 0});
    auto* duel = o->GetComponent<Kestrava::BattleGamepadCursorDuel>();
    ASSERT_NE(duel, nullptr);
    ASSERT_EQ(duel->playerSprites.size(), 2u);
    duel->SetPlayer(1);
    EXPECT_EQ(duel->playerSprites[0]->opacity(), 0);
    EXPECT_EQ(duel->playerSprites[1]->opacity(), 1);
    // Two sprites make 0 and 1 the valid players. Any other index must leave the shown sprite as
    // it was, and 2 is the first one past the end.
    duel->SetPlayer(2);
    EXPECT_TRUE(Logged("BattleGamepadCursorDuel: Invalid player index!"));
    EXPECT_EQ(duel->playerSprites[1]->opacity(), 1);
    duel->SetPlayer(-1);
    EXPECT_EQ(duel->playerSprites[0]->opacity(), 0);
}

// Here the cursor moves over the buttons of the real battle screen template, so the tests also
// depend on that template's layout and object paths.
class SettingsCursorTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadPlainScene();
        hud = eng().Instantiate("Battle/BattleHud", {0, 0, 0});
        engine::Object* o = eng().Instantiate("GamepadSettingsCursor", {0, 0, 0});
        cursor = o ? o->GetComponent<Kestrava::BattleSettingsGamepadCursor>() : nullptr;
        ASSERT_NE(cursor, nullptr);
        // The order the battle hands them over in.
        for (const char* path :
             {"RightTop/Settings", "RightTop/Exit", "LeftTop/Speed", "LeftTop/Eye", "LeftTop/Help"}) {
            // The vector keeps the order given to the cursor, so buttons[i] in the tests is the
            // i-th stop of a walk to the left.
            buttons.push_back(hud->Find(path)->GetComponent<VoTech::VoSpriteButton>());
            cursor->AddButton(buttons.back());
        }
        Frames(2);
    }
    engine::Object* hud = nullptr;
    Kestrava::BattleSettingsGamepadCursor* cursor = nullptr;
    std::vector<VoTech::VoSpriteButton*> buttons;
};

TEST_F(SettingsCursorTest, ItWalksTheButtonsOnTheScreenWithoutWrapping) {
    // The row is horizontal: 1 steps right and 3 steps left, while 0 and 2 lead to no button.
    EXPECT_EQ(cursor->GetNextButton(0), nullptr);
    EXPECT_EQ(cursor->GetNextButton(2), nullptr);
    EXPECT_EQ(cursor->GetNextButton(1), buttons[0]);  // nothing snapped yet: the first
    // Given a button, SetPosition snaps straight to it; without one, it walks from the snapped
    // button in the given direction.
    cursor->SetPosition(0, buttons[0]);
    EXPECT_EQ(cursor->snappedButton(), buttons[0]);
    // Right of the settings button there is nothing: it stays.
    cursor->SetPosition(1);
    EXPECT_EQ(cursor->snappedButton(), buttons[0]);
    // Walking left visits them right to left on the screen, and stops at the last.
    float x = buttons[0]->transform().position().x;
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        cursor->SetPosition(3);
        ASSERT_EQ(cursor->snappedButton(), buttons[i]);
        EXPECT_LT(buttons[i]->transform().position().x, x);
        x = buttons[i]->transform().position().x;
        // The arrow sits 45 units below the middle of whichever button is snapped, so it has to
        // move with each step.
        EXPECT_FLOAT_EQ(cursor->arrow->transform().position().y, buttons[i]->transform().position().y - 45);
    }
    cursor->SetPosition(3);
    EXPECT_EQ(cursor->snappedButton(), buttons.back());
    // And right again, back along them.
    cursor->SetPosition(1);
    EXPECT_EQ(cursor->snappedButton(), buttons[3]);
}

// The skip must work both ways: left from button 0 lands on 2, and right from 2 lands on 0 again.
TEST_F(SettingsCursorTest, AButtonThatTakesNoInputIsSkipped) {
    buttons[1]->IsEnabled = false;
    cursor->SetPosition(0, buttons[0]);
    cursor->SetPosition(3);
    EXPECT_EQ(cursor->snappedButton(), buttons[2]);
    cursor->SetPosition(1);
    EXPECT_EQ(cursor->snappedButton(), buttons[0]);
}

// Snapping while hidden only remembers the button. The hover comes with Show, follows each step
// while the cursor is shown, and is taken back when it hides.
TEST_F(SettingsCursorTest, ShownItHoversItsButtonAndDimsTheFieldBehindItself) {
    cursor->SetPosition(0, buttons[2]);
    EXPECT_FALSE(buttons[2]->isHover());
    cursor->Show(true);
    EXPECT_TRUE(buttons[2]->isHover());
    EXPECT_EQ(cursor->opacityController->opacity(), 1);
    const auto stack = VoTech::Popup::fadeStack();
    ASSERT_FALSE(stack.empty());
    // The last entry is the cursor itself, so it was put on top of whatever was in the stack
    // before.
    EXPECT_EQ(stack.back(), cursor->object());
    cursor->SetPosition(3);
    EXPECT_FALSE(buttons[2]->isHover());
    EXPECT_TRUE(buttons[3]->isHover());
    cursor->Show(false);
    EXPECT_FALSE(buttons[3]->isHover());
    // The whole stack is searched, because an entry left anywhere in it, not just on top, would
    // mean the cursor did not take itself off.
    for (engine::Object* o : VoTech::Popup::fadeStack()) EXPECT_NE(o, cursor->object());
}

}  // namespace
}  // namespace battletest
