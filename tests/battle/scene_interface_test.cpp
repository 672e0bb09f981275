// The battle's interface operations on the forest mission with a set of bottom buttons and an interface
// camera: which buttons a decision enables, the rage button in duels, the settings cursor's button groups,
// the settings popup, the information popup and where tile bubbles stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/battle_scene_builder.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/rage_button.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/core/component_registry.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/settings/settings_popup.h"
#include "tests/battle/battle_fixture.h"
#include "ui/info_popup.h"

namespace {

using Kestrava::BattlePlayer;
using Kestrava::BattleScene;
using Kestrava::CreatureStack;

// A hero's side with a special button that can always be used.
// The object of a bubble the battle showed, or null.
engine::Object* Made(Kestrava::BattleTutorialMessage* bubble) { return bubble ? bubble->object() : nullptr; }

// Also counts how often its button is refreshed, so that a test can tell for which turns the
// presenter did so.
class SpecialSide final : public BattlePlayer {
public:
    bool hasSpecialButton() const override { return true; }
    bool isSpecialButtonAvailable() const override { return true; }
    void RefreshSpecialButton() override { ++refreshed; }
    int refreshed = 0;
};

// Keeps the builder's hook for the hero's side across each test, because the hook is static and a
// replacement would otherwise reach the tests that follow.
class SceneInterfaceTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::ComponentRegistry::Register<SpecialSide>("SpecialSide");
        BattleSceneBuilderHero = Kestrava::BattleSceneBuilder::createHeroPlayer;
    }
    // Runs after a failed assertion too, so the hook is put back however the test ended.
    void TearDown() override {
        Kestrava::BattleSceneBuilder::createHeroPlayer = BattleSceneBuilderHero;
        BattleTest::TearDown();
    }
    // The forest mission whose battle scene object has the bottom and top buttons, bubbles and cursors, with
    // an interface camera for the buttons' layer 5.
    BattleScene* LoadInterfaceMission(bool twoPlayer = false, bool specialHero = false) {
        // The replacement stays until TearDown: a later load in the same test gets the special
        // side again, even when it does not ask for it.
        if (specialHero)
            Kestrava::BattleSceneBuilder::createHeroPlayer = [](engine::Object& army) -> BattlePlayer* {
                return army.AddComponent<SpecialSide>();
            };
        const auto button = [](const char* name, const char* type) {
            return nlohmann::json{{"name", name}, {"layer", 5}, {"components", {{{"type", type}}}}};
        };
        // The authored scene is the starting point, and changes are served under its own path, so
        // the mission picks them up when it loads.
        nlohmann::json scene =
            nlohmann::json::parse(std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/Battle/BattleScene.json"));
        // Merges these keys into the first component and keeps its other values, so the battle
        // scene component must come first in the template. The references are paths by name and
        // must agree with the names of the children below.
        scene["components"][0].update(
            {{"twoPlayer", twoPlayer},
             {"specialButton", {{"ref", "BattleScene/Special"}}},
             {"waitButton", {{"ref", "BattleScene/Wait"}}},
             {"defenseButton", {{"ref", "BattleScene/Defense"}}},
             {"settingsButton", {{"ref", "BattleScene/Settings"}}},
             {"rageButton", {{"ref", "BattleScene/Rage"}}},
             {"rightTopButtons", {{"ref", "BattleScene/Right"}}},
             {"leftTopButtons", {{"ref", "BattleScene/Left"}}},
             {"infoPopupPrototype", "Popups/InfoPopup"},
             {"tutorialMessagePrototype",
              {{"object", {{"name", "Bubble"}, {"components", {{{"type", "BattleTutorialMessage"}}}}}}}}});
        // Replaces whatever children the template had. The two top groups are plain objects
        // without components, enough to follow their positions.
        scene["children"] = {button("Special", "ActionButton"),
                             button("Wait", "VoSpriteButton"),
                             button("Defense", "VoSpriteButton"),
                             button("Settings", "VoSpriteButton"),
                             button("Rage", "RageButton"),
                             {{"name", "Right"}, {"position", {600, 350, 50}}},
                             {{"name", "Left"}, {"position", {-600, 350, 50}}}};
        engine::Resources::Override("Battle/BattleScene", scene.dump());
        nlohmann::json mission = ForestMission();
        // The mask has one bit for each layer: layer 5 is 1 << 5 = 32, so this camera draws the
        // buttons and nothing from the other layers. It stands at x = 0, which the bubble test
        // relies on for its edges.
        mission["objects"].push_back({{"name", "Interface Camera"},
                                      {"position", {0, 0, -100}},
                                      {"components",
                                       {{{"type", "Camera"},
                                         {"orthographicSize", 384},
                                         {"cullingMask", 32},
                                         {"depth", 1},
                                         {"clearFlags", 1}}}}});
        // A mask of 1 leaves the main camera with layer 0, so the buttons belong to the interface
        // camera alone. The camera has to be the first component of its object.
        for (auto& root : mission["objects"])
            if (root["name"] == "Main Camera") root["components"][0]["cullingMask"] = 1;
        // A scene name of its own leaves the ordinary mission as it is.
        engine::Resources::Override("scenes/b1_mission_interface", mission.dump());
        Equip(0, "Peasant", 12);
        BattleScene* battle = LoadMission("b1_mission_interface");
        // The function returns a value, so it cannot use the ASSERT macros; a null battle skips
        // the waiting and is left for the caller to assert on.
        EXPECT_NE(battle, nullptr);
        if (battle) {
            EXPECT_GE(FramesUntil([&] { return battle->startUpPhase() == Kestrava::BattleStartUpPhase::TurnLoop; }), 0);
        }
        return battle;
    }
    // A button the scene does not have counts as not enabled, so the expectations of an enabled
    // one catch it.
    static bool Enabled(const engine::Ref<VoTech::VoButtonBase>& button) { return button && button->IsEnabled; }

    // The hook as it was before the test, put back in TearDown.
    std::function<BattlePlayer*(engine::Object&)> BattleSceneBuilderHero;
};

TEST_F(SceneInterfaceTest, ADecisionEnablesTheButtonsOfTheSideThatMayAct) {
    struct Case {
        const char* name;
        bool twoPlayer;
        bool heroActs;
        bool instant;
        bool waiting;
        bool wait, defense, rageEnabled;
    };
    // Waiting is offered for an ordinary turn of a stack that has not waited yet, so it is missing
    // in the second and third rows while defending stays. The computer's turn in a one-player
    // battle enables none of the three, but the same side in a duel is a player's and gets them
    // all.
    const Case cases[] = {
        {"the hero's stack", false, true, false, false, true, true, true},
        {"the hero's stack that waits", false, true, false, true, false, true, true},
        {"an extra turn", false, true, true, false, false, true, true},
        {"the computer's stack", false, false, false, false, false, false, false},
        {"the other player's stack in a duel", true, false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        // Each case needs a new battle, as twoPlayer is read from the template. The hero always
        // gets the special side here, whatever the row.
        BattleScene* battle = LoadInterfaceMission(c.twoPlayer, true);
        ASSERT_NE(battle, nullptr) << c.name;
        ASSERT_NE(battle->hud().specialButton.get(), nullptr);
        ASSERT_NE(battle->hud().uiCamera(), nullptr) << c.name;
        BattlePlayer* side = c.heroActs ? battle->userPlayer() : battle->cpuPlayer();
        CreatureStack* stack = side->totalArmy().front();
        stack->isWaiting = c.waiting;
        // Stands for an extra turn of the same stack. It is a local object, and the roster may
        // point at it for part of this pass.
        Kestrava::InstantCreatureActor extra(stack, stack);
        // Starts from disabled buttons, so whatever is enabled below comes from the call under
        // test.
        battle->hud().DisableBottomButtons();
        // Sets by hand what a turn would set: the side, its stack and the actor. They have to be
        // in place before the buttons are enabled, since the choice is made from them.
        battle->roster().currentPlayer = side;
        battle->roster().currentStack = stack;
        battle->roster().currentActor = c.instant ? static_cast<Kestrava::IBattleSceneActor*>(&extra) : stack;
        battle->hud().EnableBottomButtons();
        EXPECT_EQ(Enabled(battle->hud().waitButton), c.wait) << c.name;
        EXPECT_EQ(Enabled(battle->hud().defenseButton), c.defense) << c.name;
        // The settings button goes with the defense button in these cases, so it shares that
        // column.
        EXPECT_EQ(battle->hud().settingsButton->IsEnabled, c.defense) << c.name;
        // The special button is expected to be enabled in every row, the computer's included.
        EXPECT_FALSE(battle->hud().specialButton->isDisabled) << c.name;
        EXPECT_EQ(battle->hud().rageButton->enabled(), c.rageEnabled) << c.name;
        // Being enabled and being available are separate. In the duel row the button is enabled,
        // yet not available, because the current player is not the hero's side.
        EXPECT_EQ(battle->hud().rageButton->availableNow(), side == battle->userPlayer())
            << c.name << ": given the current player";

        battle->hud().DisableBottomButtons();
        EXPECT_FALSE(Enabled(battle->hud().waitButton)) << c.name;
        EXPECT_FALSE(Enabled(battle->hud().defenseButton)) << c.name;
        EXPECT_FALSE(battle->hud().settingsButton->IsEnabled) << c.name;
        EXPECT_TRUE(battle->hud().specialButton->isDisabled) << c.name;
        EXPECT_FALSE(battle->hud().rageButton->enabled()) << c.name;
        // The actor may be the local one above, which ends with this pass; the roster must let go
        // of it before the scene is torn down.
        battle->roster().currentActor = nullptr;
        // Leaves the battle, so the next row loads its own from the new template.
        LoadPlainScene();
    }
}

TEST_F(SceneInterfaceTest, InADuelTheRageButtonShowsForTheSideWithASpecialButtonOnly) {
    BattleScene* battle = LoadInterfaceMission(true, true);
    ASSERT_NE(battle, nullptr);
    // Makes sure the replaced hook was really used, and gives access to the counter.
    auto* hero = dynamic_cast<SpecialSide*>(battle->userPlayer());
    ASSERT_NE(hero, nullptr);
    // The hero's side comes twice, so the button has to reappear after it was hidden for the other
    // side.
    for (BattlePlayer* side : {battle->userPlayer(), battle->cpuPlayer(), battle->userPlayer()}) {
        battle->roster().currentPlayer = side;
        battle->hud().EnableBottomButtons();
        EXPECT_EQ(battle->hud().rageButton->visible(), side == hero);
    }
    // One refresh for each of the hero's two turns. The other side's turn adds none, and neither
    // did the loading.
    EXPECT_EQ(hero->refreshed, 2);
}

TEST_F(SceneInterfaceTest, TheSettingsCursorMovesTheTopButtonsInFrontAndBack) {
    BattleScene* battle = LoadInterfaceMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->hud().gamepadSettingsCursor(), nullptr);
    ASSERT_NE(battle->hud().gamepadCursor(), nullptr);
    // The special, wait, defense and rage buttons do not belong to this row, and a missing
    // settings-row button must not leave an empty entry.
    ASSERT_EQ(battle->hud().gamepadSettingsCursor()->buttons().size(), 1u)
        << "the only settings-row button the scene has";
    EXPECT_EQ(battle->hud().gamepadSettingsCursor()->buttons()[0].get(), battle->hud().settingsButton.get());
    battle->hud().ShowSettingsGamepadCursor(true);
    EXPECT_TRUE(battle->hud().gamepadSettingsCursor()->visible());
    // Only z moves; x and y stay at the 600 and 350 given in the template.
    EXPECT_EQ(battle->hud().rightTopButtons->transform().position(),
              (engine::Vec3{600, 350, Kestrava::BattleHudPresenter::TopButtonsCursorZ}));
    EXPECT_EQ(battle->hud().leftTopButtons->transform().position().z, Kestrava::BattleHudPresenter::TopButtonsCursorZ);
    battle->hud().ShowSettingsGamepadCursor(false);
    EXPECT_FALSE(battle->hud().gamepadSettingsCursor()->visible());
    EXPECT_EQ(battle->hud().leftTopButtons->transform().position(),
              (engine::Vec3{-600, 350, Kestrava::BattleHudPresenter::TopButtonsZ}));
}

// The settings button opens the settings; their main-menu button leaves through the battle's own exit (its
// rules and hooks) and only then goes to the main menu.
TEST_F(SceneInterfaceTest, LeavingThroughTheSettingsGoesThroughTheBattlesExit) {
    BattleScene* battle = LoadInterfaceMission();
    ASSERT_NE(battle, nullptr);
    // The handler is attached in the course of the start-up, so calling it earlier would call an
    // empty function.
    ASSERT_GE(FramesUntil(
                  [&] { return battle->hud().settingsButton && battle->hud().settingsButton->TapHandler != nullptr; }),
              0);
    battle->hud().settingsButton->TapHandler(battle->hud().settingsButton.get());
    auto* settings = eng().FindComponent<Kestrava::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    // The popup fills itself over some frames, and its main-menu button can be used after that.
    ASSERT_GE(FramesUntil([&] { return settings->isReady(); }), 0);
    ASSERT_NE(settings->mainMenuButton, nullptr);
    settings->mainMenuButton->Tap();
    // No frame has run since the tap: the popup is finished, the battle ended and the return scene
    // chosen within the tap itself. Just the actual return takes frames, which is why it alone is
    // waited for.
    EXPECT_TRUE(settings->isFinished());
    EXPECT_TRUE(battle->turns().battleEnded());
    EXPECT_TRUE(Logged("the player left"));
    EXPECT_EQ(battle->outcome().sceneToReturn, "mainmenu");
    EXPECT_GE(FramesUntil([&] { return Logged("battle: returning to mainmenu"); }), 0);
}

TEST_F(SceneInterfaceTest, TheSettingsOpenedInBattleOfferNoDifficultyAndInfoShowsWhatItIsGiven) {
    BattleScene* battle = LoadInterfaceMission();
    ASSERT_NE(battle, nullptr);
    battle->hud().OnButtonSettingsTap();
    auto* settings = eng().FindComponent<Kestrava::SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    // The battle switches the difficulty off on the popup it opens, so it cannot be changed in the
    // middle of a fight.
    EXPECT_TRUE(settings->disableDifficulty);
    EXPECT_EQ(settings->transform().position().z, Kestrava::BattleHudPresenter::PopupZ);

    VoTech::InfoPopup* info = battle->hud().ShowInfo("Wolves", "They bite.", nullptr, "wolf");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title, "Wolves");
    EXPECT_EQ(info->description, "They bite.");
    EXPECT_EQ(info->iconSprite, "wolf");
    EXPECT_TRUE(info->object()->activeSelf());
    // Without a template the call logs once and returns null, so callers have to expect a null
    // result.
    EXPECT_EQ(battle->hud().OpenChat(), nullptr) << "the mission has no dialogue box";
    EXPECT_EQ(CountLogged("no dialogue box template"), 1);
}

TEST_F(SceneInterfaceTest, ATileBubbleKeepsTwoHundredUnitsFromEitherEdgeOfTheView) {
    BattleScene* battle = LoadInterfaceMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->hud().worldCamera(), nullptr);
    ASSERT_NE(battle->hud().uiCamera(), nullptr);
    Kestrava::Field* board = battle->field();
    Kestrava::FieldTile *left = nullptr, *right = nullptr, *middle = nullptr;
    // Looks for the outermost tiles by their world position, not by index, and skips the places of
    // the board that hold no tile. The middle one is the tile nearest to x = 0, far enough from
    // both edges for its bubble to be left where it is.
    for (int y = 0; y < board->tilesHeight(); ++y)
        for (int x = 0; x < board->tilesWidth(); ++x) {
            Kestrava::FieldTile* tile = board->GetTileAtIndex(x, y);
            if (!tile) continue;
            const float at = tile->transform().position().x;
            if (!left || at < left->transform().position().x) left = tile;
            if (!right || at > right->transform().position().x) right = tile;
            if (!middle || std::abs(at) < std::abs(middle->transform().position().x)) middle = tile;
        }
    ASSERT_TRUE(left && right && middle);
    const engine::Camera* ui = battle->hud().uiCamera();
    // Half the width of the view in world units. With the size of 384 and a view of 4 to 3 this
    // would be 512, so bubbles would keep between 200 - 512 = -312 and 512 - 200 = 312.
    const float half = ui->aspect() * ui->orthographicSize();
    // Carries a point above a tile from the world camera's view into the interface camera's: first
    // to the screen, then back to world units there. The two cameras differ in place and may
    // differ in size, so the tile's own coordinates could not be compared with a bubble's.
    const auto carried = [&](Kestrava::FieldTile* tile, float height) {
        const engine::Vec3 at = tile->transform().position();
        return ui->ScreenToWorldPoint(battle->hud().worldCamera()->WorldToScreenPoint({at.x, at.y + height, at.z}));
    };
    // Without this the left bubble would not need to be moved, and the check after it would prove
    // nothing about the limit.
    ASSERT_LT(carried(left, 50).x - 200, -half) << "the board's left column lies within 200 units of the edge";
    EXPECT_FLOAT_EQ(battle->tutorials().TutorialMessagePosition(left)->x, 200 - half);
    EXPECT_FLOAT_EQ(battle->tutorials().TutorialMessagePosition(right)->x, half - 200);
    const engine::Vec3 free = *battle->tutorials().TutorialMessagePosition(middle);
    // Away from the edges the bubble stands exactly where the point 50 units above the tile is
    // carried.
    EXPECT_FLOAT_EQ(free.x, carried(middle, 50).x);
    EXPECT_FLOAT_EQ(free.y, carried(middle, 50).y);

    // Over a stack the bubble stands above its picture, and follows it when asked to.
    CreatureStack* peasants = battle->userPlayer()->totalArmy().front();
    const Kestrava::BattleTutorialMessageData text{"Tutorial.Test", "", "Stand fast"};
    // With true the bubble becomes a child of the stack's object, and so moves when the stack
    // does.
    engine::Object* bubble = Made(battle->tutorials().ShowTutorialMessageLocalized(peasants->tile(), text, true));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->parent(), peasants->object());
    // Over a stack the height comes from its picture plus 10 units, in place of the 50 used over
    // an empty tile.
    const engine::Vec3 above = carried(peasants->tile(), peasants->creature()->visualHeight + 10);
    // Compared with a small tolerance, since the position passes through the parent's transform
    // and picks up rounding.
    EXPECT_NEAR(bubble->transform().position().y, above.y, 1e-3);
    EXPECT_FLOAT_EQ(bubble->transform().position().z, 10);
    engine::Object* still = Made(battle->tutorials().ShowTutorialMessageLocalized(peasants->tile(), text, false));
    ASSERT_NE(still, nullptr);
    // With false the bubble has no parent, so it stays where it was put even if the stack walks
    // away.
    EXPECT_EQ(still->parent(), nullptr);
}

}  // namespace
