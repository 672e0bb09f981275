// The battle and the game controller: the bottom buttons' glyphs follow the input mode once the opening is
// over; in a two-player battle every decision is made on the deciding side's own pad, which the duel
// cursor shows; and the action map's development labels.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "engine/core/resources.h"
#include "framework/debug/vo_debug.h"
#include "framework/input/vo_input_manager.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "render/opacity/opacity_controller.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;

// Defends with every stack and writes down, per decision, the deciding side and the pad then current.
class PadRecorder final : public Kestrava::BattleStateBase {
public:
    // Waits one frame before it reads anything, so the switch to the deciding side's pad and
    // cursor has taken effect. Then it records and chooses in one go, without another pause in
    // between.
    engine::Routine Logic() override {
        co_yield engine::NextFrame{};
        const Kestrava::BattlePlayer* side = scene->roster().currentPlayer.get();
        // A side of -1 stands for no current player.
        decisions.emplace_back(side ? static_cast<int>(side->playerSide()) : -1,
                               Kestrava::GamepadManager::current()->currentGamePadId());
        // A battle without the duel cursor adds nothing to cursorPlayers, so that list stays empty
        // there.
        if (auto* duel = dynamic_cast<Kestrava::BattleGamepadCursorDuel*>(scene->hud().gamepadCursor())) {
            int shown = -1;
            // Takes the index of a sprite at full opacity, or the last such index if there are
            // several; -1 remains when none is fully shown.
            for (std::size_t i = 0; i < duel->playerSprites.size(); ++i)
                if (const auto* c = duel->playerSprites[i].get(); c && c->opacity() == 1.0f)
                    shown = static_cast<int>(i);
            cursorPlayers.push_back(shown);
        }
        // Defending settles the decision without a target, so the turns move on and further
        // decisions follow.
        scene->decision().Choose(BattleScenePlayerAction::Defend);
    }
    // Pairs of side and pad, in the order in which they were decided.
    std::vector<std::pair<int, int>> decisions;
    // Runs parallel to decisions when the duel cursor is present: entry i belongs to decision i.
    std::vector<int> cursorPlayers;
};

class SceneGamepadTest : public battletest::BattleTest {
protected:
    static float GlyphOpacity(const engine::Object* button) {
        // A missing button or glyph yields -1, which matches neither 0 nor 1, so it cannot pass
        // for a hidden glyph.
        const auto* glyph = button ? button->GetComponentInChildren<Kestrava::GamepadIcon>(true) : nullptr;
        return glyph ? glyph->opacity() : -1.0f;
    }
    // The battle scene's template with `twoPlayer` set, in place of the authored one.
    static void ServeDuelBattle() {
        // Starts from the authored file and changes one field, so the rest of the battle is as in
        // the game. It must be called before the mission is loaded.
        nlohmann::json scene =
            nlohmann::json::parse(std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/Battle/BattleScene.json"));
        for (auto& component : scene["components"])
            if (component["type"] == "BattleScene") component["twoPlayer"] = true;
        engine::Resources::Override("Battle/BattleScene", scene.dump());
    }
};

TEST_F(SceneGamepadTest, TheButtonsGlyphsShowOnceTheOpeningIsOverOnlyInGamepadMode) {
    for (const auto mode : {VoTech::VoInputMode::Touch, VoTech::VoInputMode::Gamepad}) {
        const bool pad = mode == VoTech::VoInputMode::Gamepad;
        SCOPED_TRACE(pad ? "gamepad" : "touch");
        // Set before the mission loads, so the battle starts in this mode.
        VoTech::VoInputManager::current()->SetMode(mode);
        Equip(0, "Footman", 10);
        BattleScene* battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        // Round 1 begins after the opening, and before that the glyphs are not expected to show.
        ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
        EXPECT_EQ(Kestrava::BattleHudPresenter::gamepadMode(), pad);
        for (const engine::Object* button : {battle->hud().waitButton->object(), battle->hud().defenseButton->object(),
                                             battle->hud().settingsButton->object()})
            EXPECT_EQ(GlyphOpacity(button), pad ? 1.0f : 0.0f) << button->name();
        ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
        // The change of scene takes frames. Waiting for it makes the next pass load a new battle
        // instead of meeting the old one.
        ASSERT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
    }
}

TEST_F(SceneGamepadTest, InATwoPlayerBattleEachSideDecidesOnItsOwnPadShownByTheDuelCursor) {
    ServeDuelBattle();
    Equip(0, "Footman", 10);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->roster().twoPlayer);
    ASSERT_NE(dynamic_cast<Kestrava::BattleGamepadCursorDuel*>(battle->hud().gamepadCursor()), nullptr);
    PadRecorder both;
    // The battle is given just the address of this local object, so no frame may run once the
    // recorder has gone out of scope.
    battle->turns().humanState = &both;
    // Six decisions give both sides a chance to act; sawEnemy checks below that the second one
    // really did, since the loop would also pass with side 0 alone.
    ASSERT_GE(FramesUntil([&] { return both.decisions.size() >= 6; }), 0);
    bool sawEnemy = false;
    for (std::size_t i = 0; i < both.decisions.size(); ++i) {
        const auto [side, pad] = both.decisions[i];
        EXPECT_EQ(pad, side == 0 ? 0 : 1) << "decision " << i;
        // Stops before reading past the end if the duel cursor was missing at some decision.
        ASSERT_LT(i, both.cursorPlayers.size());
        EXPECT_EQ(both.cursorPlayers[i], pad) << "decision " << i;
        sawEnemy = sawEnemy || side == 1;
    }
    EXPECT_TRUE(sawEnemy) << "both sides decided";
}

TEST_F(SceneGamepadTest, AOnePlayerBattleLeavesTheCurrentPadAlone) {
    Equip(0, "Footman", 10);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    PadRecorder human;
    PadRecorder computer;
    battle->turns().humanState = &human;
    // The computer's decisions are recorded in place of its own logic, so both kinds of turn can
    // be compared in one battle.
    battle->turns().computerState = &computer;
    ASSERT_GE(FramesUntil([&] { return !human.decisions.empty() && !computer.decisions.empty(); }), 0);
    for (const auto& [side, pad] : human.decisions) EXPECT_EQ(pad, 0);
    for (const auto& [side, pad] : computer.decisions) EXPECT_EQ(pad, 0) << "the computer's turns keep pad 0";
}

TEST_F(SceneGamepadTest, TheDebugMapLabelsEveryTileWithItsActionMapValueInYellow) {
    Equip(0, "Footman", 10);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    // The map is read for the acting stack, so there must be one, and its action must have begun.
    ASSERT_GE(FramesUntil(
                  [&] { return battle->roster().currentStack.get() != nullptr && battle->roster().actionNumber >= 1; }),
              0);
    // Older labels would shift the indices, and label i is taken below to belong to tile i.
    VoTech::VoDebug::ClearLabels();
    battle->search().DebugMap();
    const std::vector<Kestrava::FieldTile*> tiles = battle->field()->tiles();
    const auto& labels = VoTech::VoDebug::current()->labels();
    ASSERT_EQ(labels.size(), tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ASSERT_EQ(labels[i].content.size(), 1u);
        // The value is looked up by the tile's own index, not by its place in the list, so the two
        // orders may differ.
        EXPECT_EQ(labels[i].content[0].content, std::to_string(battle->search().map().at(tiles[i]->index()).value));
        EXPECT_EQ(labels[i].content[0].color, Kestrava::BattleBoardSearch::DebugMapColor);
        EXPECT_EQ(labels[i].position, tiles[i]->transform().position());
    }
    const Kestrava::FieldTile* own = battle->roster().currentStack->tile();
    // Stays false as well when the stack's tile is not in the field's list, so that case fails
    // too.
    bool ownLabelled = false;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] == own) ownLabelled = labels[i].content[0].content == "0";
    EXPECT_TRUE(ownLabelled) << "the acting stack's own tile is 0 steps away";
}

}  // namespace
