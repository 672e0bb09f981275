// BattleScene: the battle controller of a mission scene, the one component that carries battle decisions
// out. The scene's BattleSceneBuilder fills it before it starts (its board, players, placeables and ordered
// scene scripts). Its start-up routine (scene_startup.cpp) suspends save writing, finds the cameras, loads
// the battle's sounds and pictures, makes the gamepad cursors, starts the battle music, runs the scripts'
// configure hooks, has every side build its army and sets each stack up, runs the start hooks, waits for
// loading, lifts the curtain, shows the creature cards of kinds the hero meets for the first time, runs the
// show hooks and hands over to the round and turn loop (StartTurnLoop). Each frame the hero's play time
// grows. The feedback on the board, the effects and the stacks that enter or leave the battle are
// scene_feedback.cpp; the bottom buttons, cards, popups and tutorial bubbles scene_interface.cpp.
//
// When a side has no living stack, or the player leaves, the battle settles its result, pays the hero,
// leaves the result for the world-map event that started it, shows the end-of-battle window and returns to
// the scene it came from (battle_end.cpp).
//
// Scene fields: "twoPlayer", the indicator templates "damageIndicatorPrototype",
// "criticalDamageIndicatorPrototype", "healingIndicatorPrototype", "missIndicatorPrototype",
// "evasionIndicatorPrototype", "creatureStackIndicationPrototype" (the stacks' badge),
// "creatureCountAnimationPrototype", "creatureHitAnimationPrototype", "waitAnimation", the window templates
// "unitInfoPopupPrototype", "unitInfoFullPopupPrototype", "infoPopupPrototype", "chatPrototype", the tutorial
// bubbles "tutorialMessagePrototype", "tutorialMessageArrowPrototype", "tutorialMessageWaitPrototype",
// "tutorialMessageCenterPrototype", the bundles "uiSpriteBundle", "abilitiesSpriteBundle",
// "preloadSpriteBundles" (bundle paths), "preloadSounds" (sound aliases), the buttons "specialButton",
// "waitButton", "defenseButton", "exitButton", "rageButton", "helpButton", "eyeButton", "speedButton",
// "settingsButton", "helpIconButtons", the button groups "rightTopButtons", "leftTopButtons", and
// "winPopupTemplate" (the end-of-battle window's template, made when the battle ends).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/battle_player.h"
#include "battle/battle_state.h"
#include "battle/perimeter/range_perimeter.h"
#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "battle/rules/action_map.h"
#include "battle/rules/board_view.h"
#include "battle/rules/distances.h"
#include "battle/rules/initiative_line.h"
#include "battle/scene_scripts.h"
#include "battle/stack_roster.h"
#include "battle/tutorial/battle_tutorial_message_data.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "framework/singleton_behaviour.h"
#include "model/board/battle_seam.h"
#include "model/board/field.h"

namespace VoTech {
class VoButtonBase;
class VoInputLayer;
class VoSound;
class VoSpriteBundle;
class VoSpriteButton;
class InfoPopup;
class UnitInfoFullPopup;
class UnitInfoShortPopup;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class CreatureMetadata;
}
class ActionBase;
class ActionButton;
class Activatable;
class AnimationSequence;
class BattleGamepadCursor;
class BattlePlayer;
class BattleSettingsGamepadCursor;
class BattleTutorialMessage;
class BattleSceneScriptBase;
class HelpButton;
class RageButton;
class ChatBase;
class CreatureStack;
class FieldTile;
class IBattleSceneActor;
class Placeable;

// Where the start-up routine stands; the steps run in this order.
enum class BattleStartUpPhase : std::int32_t {
    NotStarted = 0,
    Preparing,       // saves, cameras, curtain, sounds and pictures, cursors, music, action map
    Configuring,     // the scripts' configure hooks
    PlacingArmies,   // placeables, sides, stacks on the board, stack set-up
    Starting,        // the scripts' start hooks
    Loading,         // the modes from the preferences; waiting for textures and sounds
    LiftingCurtain,  // badges and glyphs hidden; the curtain fades out
    FirstSight,      // story mode: the cards of kinds met for the first time
    Showing,         // the scripts' show hooks
    TurnLoop,        // handed over to the round and turn loop
};

class BattleScene final : public VoTech::SingletonBehaviour<BattleScene>, public IBattleScene {
public:
    static constexpr std::string_view EyeModeActiveKey = "EyeModeActive";
    static constexpr std::string_view SpeedModeActiveKey = "SpeedModeActive";
    // Help topics of the hint mode and the help icon buttons.
    static constexpr std::int32_t HelpSpecialAction = 0;
    static constexpr std::int32_t HelpWait = 1;
    static constexpr std::int32_t HelpDefense = 2;
    static constexpr std::int32_t HelpRage = 3;
    static constexpr std::int32_t HelpMana = 4;
    static constexpr std::int32_t HelpCourage = 5;
    static constexpr float WinXPFactor = BattleResult::WinXPFactor;
    static constexpr float LoseXPFactor = BattleResult::LoseXPFactor;
    static constexpr std::string_view MissSound = "ui_miss";
    static constexpr std::string_view Music = "Music/Battle";
    // The engine's time scale during a played step while the speed mode is on.
    static constexpr float SpeedModeTimeScale = 1.7f;
    // The gamepad cursors' templates.
    static constexpr std::string_view GamepadCursorDuelPath = "GamepadCursorDuel";
    static constexpr std::string_view GamepadCursorPath = "GamepadCursor";
    static constexpr std::string_view GamepadSettingsCursorPath = "GamepadSettingsCursor";
    // The depth of the popups the battle opens, and of the top button groups while the settings cursor shows
    // and otherwise.
    static constexpr float PopupZ = 20;
    static constexpr std::string_view MainMenuScene = "mainmenu";
    // How many Skip answers in a row one stack's turn takes before the battle ends that turn itself.
    static constexpr std::int32_t MaxSkipsInARow = 10;
    static constexpr float TopButtonsCursorZ = -30;
    static constexpr float TopButtonsZ = 50;

    // The hand-over from the scene that starts a battle; kept across scene loads.
    static inline std::string previousScene;
    static inline std::string missionNode;
    static inline std::string missionEvent;
    static inline std::string checkpoint;
    // Unattended play: the computer player decides for every side, the hero's included.
    static inline bool autoplay = false;
    // Remembers the active scene in previousScene and loads the mission through the curtain (the caller sets
    // the mission fields first). False when the curtain could not be made.
    static bool StartBattle(std::string_view missionName);

    // Calls one hook on every scene script in turn and hands out each handle that is still to be waited on;
    // a hook that hands out nothing costs no frame.
    struct ScriptRunner {
        using Applicator = std::function<engine::WaitHandle(BattleSceneScriptBase*)>;
        ScriptRunner(std::vector<engine::Ref<BattleSceneScriptBase>> scripts, Applicator applicator)
            : scripts(std::move(scripts)), applicator(std::move(applicator)) {}
        // False once every script has been asked.
        bool MoveNext();
        const engine::WaitHandle& current() const { return current_; }

        std::vector<engine::Ref<BattleSceneScriptBase>> scripts;
        Applicator applicator;
        std::size_t index = 0;

        // Calls `applicator` with the argument on every present script in order (a hook that returns
        // nothing); nothing without an applicator. In battle/components/script_runner.h.
        template <class T>
        static void Run(const std::vector<engine::Ref<BattleSceneScriptBase>>& scripts,
                        const std::function<void(BattleSceneScriptBase*, std::type_identity_t<T>)>& applicator, T argument);

    private:
        engine::WaitHandle current_;
    };
    // Runs the routine each script hands back for a hook with an argument, one script after the other
    // (battle/components/script_runner.h).
    template <class T>
    class ScriptRunner2;

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // The running battle as the board and the stacks see it.
    Field* field() const override { return field_.get(); }
    engine::Template badgeTemplate() const override { return creatureStackIndicationPrototype; }
    IBattlePlayer* currentPlayer() const override { return currentPlayer_.get(); }
    std::int32_t currentRound() const override { return currentRound_; }
    std::int32_t actionNumber() const override { return actionNumber_; }
    float worldCameraSize() const override;
    float interfaceCameraSize() const override;

    // Feedback on the board (scene_feedback.cpp).
    void ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical, engine::Object* customIndicator,
                          AnimationSequence* sequence) override;
    // A floating number from `indicator` over the stack; a copy without a FieldTileIndicator is destroyed and
    // nothing shows. The copy, or null.
    static engine::Object* ShowDamageNumber(CreatureStack* stack, std::int32_t value, const engine::Template& indicator);
    void ShowDamage(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                    AnimationSequence* sequence) override;
    void ShowDamageAndDead(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t deadFrom,
                           std::int32_t deadTo, bool critical, AnimationSequence* sequence) override;
    void ShowHealing(CreatureStack* stack, std::int32_t from, std::int32_t value, AnimationSequence* sequence) override;
    void ShowHealingStack(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t value,
                          AnimationSequence* sequence) override;
    void ShowStackCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence);
    void ShowMiss(CreatureStack* stack, AnimationSequence* sequence) override;
    void ShowEvasion(CreatureStack* stack, AnimationSequence* sequence) override;
    // Badges and bars.
    void ShowIndication();
    void HideIndication();
    bool indicationVisible() const { return indicationVisible_; }
    void ShowBars();
    void HideBars();
    void SetOrderIndication();
    void ClearDamageBars();
    void OnCreatureDamage(CreatureStack* receiver, ActionBase* action, CreatureStack* dealer, bool critical,
                          AnimationSequence* sequence) override;

    // Effects.
    CreatureStackEffect* AddEffect(ICreatureStackEffectBuilder* builder, IBattlePlayer* player, CreatureStack* target,
                                   std::int32_t count) override;
    void RemoveEffect(CreatureStackEffect* effect) override { RemoveEffectFromStack(effect); }
    // False when the effect is not in its stack's list.
    bool RemoveEffectFromStack(CreatureStackEffect* effect);
    bool RemoveCastedEffects(CreatureStack* stack);
    bool RemoveEffects(CreatureStack* stack, const std::function<bool(CreatureStackEffect*)>& filter);

    // Stacks and objects entering and leaving the battle.
    void InitializeCreature(CreatureStack* stack);
    void SetCreatureDead(CreatureStack* stack) override;
    void SetCreatureAlive(CreatureStack* stack) override;
    // A new stack of `count` (at least 1) copies of the creature template for the player on the tile; null,
    // with the reason logged, when one of them is missing or the tile is taken.
    // A side that is none of the battle's players is refused like a missing one.
    CreatureStack* InstantiateCreature(const engine::Template& creature, IBattlePlayer* player, FieldTile* tile,
                                       std::int32_t count) override;
    // Puts an actor that appeared during the round into the current round's line, where its initiative
    // places it against the acting stack.
    void PlaceInLine(IBattleSceneActor* actor) { initiativeLine_.PlaceInLine(actor, currentStack.get()); }
    void AppendActor(std::unique_ptr<IBattleSceneActor> actor) override { initiativeLine_.Append(std::move(actor)); }
    CreatureStack* actingStack() const override { return currentStack.get(); }
    engine::Object* controllerObject() const override { return object(); }

    // The interface around the board (scene_interface.cpp).
    // Before a decision: the buttons of the side that may act. A handle the loop waits on, or none.
    engine::WaitHandle EnableBottomButtons();
    void DisableBottomButtons();
    void ShowGamepadIcon(bool show);
    // The glyphs show while the input mode is Gamepad (scene_gamepad.cpp).
    static bool gamepadMode();
    void ShowGamepadIconByMode();
    // Two-player battles: the side's own pad becomes current (0 for the player's side, 1 for the other), the
    // duel cursor shows that side and the input hardware is read again. Nothing in a one-player battle.
    void SwitchDuelGamepad(const BattlePlayer* player);
    // Development aid for the computer player: labels every tile with its action-map value in yellow
    // through the debug overlay (VoDebug::ClearLabels takes them away).
    static constexpr engine::Color DebugMapColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    void DebugMap();
    void ShowSettingsGamepadCursor(bool show);
    // The settings button: the settings window, whose main-menu button leaves through LeaveToMainMenu.
    void OnButtonSettingsTap();
    // Leaves the battle as its exit button does (the exit's rules and hooks), then loads the main menu.
    void LeaveToMainMenu();
    ChatBase* OpenChat();
    // The short and the full creature card of a kind, for the stack when one is given; null without a
    // template (logged) or a kind.
    VoTech::UnitInfoShortPopup* ShowUnitInfo(const GameData::CreatureMetadata* creature, CreatureStack* stack = nullptr);
    VoTech::UnitInfoFullPopup* ShowUnitInfoFull(const GameData::CreatureMetadata* creature, CreatureStack* stack = nullptr);
    VoTech::InfoPopup* ShowInfo(const std::string& title, const std::string& text,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle, const std::string& iconSprite);
    // Tutorial bubbles showing `data`: at a position, at depth zMagical + 10, under `follow` when given; or
    // over a tile, following the tile's stack when `follow` is set. The bubble, or null (a template that
    // makes no bubble is logged).
    BattleTutorialMessage* ShowTutorialMessageLocalized(const engine::Template& prototype, engine::Vec3 position,
                                                        const BattleTutorialMessageData& data, engine::Transform* follow,
                                                        float zMagical);
    BattleTutorialMessage* ShowTutorialMessageLocalized(FieldTile* tile, const BattleTutorialMessageData& data, bool follow);
    BattleTutorialMessage* ShowTutorialMessageArrowLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                             bool follow);
    BattleTutorialMessage* ShowTutorialMessageWaitLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                            bool follow);
    BattleTutorialMessage* ShowTutorialMessageCenterLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                              bool follow);
    // Where a bubble over the tile stands: above it, carried to the interface, kept 200 units from both
    // edges of the view. Nothing without both cameras.
    std::optional<engine::Vec3> TutorialMessagePosition(FieldTile* tile) const;

    // The speed and eye modes: the buttons' selected states (the battle's own while a scene has no such
    // button), kept in the player preferences.
    bool speedMode() const;
    bool eyeMode() const;
    void SetSpeedMode(bool on);
    void SetEyeMode(bool on);
    // The time scale of a played step: 1.7 in speed mode, else 1. A played step sets it while it runs and
    // gives 1 back when it ends (also when it is abandoned): see PlayedStep.
    float playedStepTimeScale() const { return speedMode() ? SpeedModeTimeScale : 1.0f; }
    class PlayedStep {
    public:
        explicit PlayedStep(const BattleScene& scene);
        ~PlayedStep();
        PlayedStep(const PlayedStep&) = delete;
        PlayedStep& operator=(const PlayedStep&) = delete;
    };

    // Filled by the scene's set-up.
    void SetField(Field* field) { field_ = field; }
    void SetPlaceables(engine::Object* placeables) { placeables_ = placeables; }
    engine::Object* placeables() const { return placeables_.get(); }
    std::vector<engine::Ref<BattlePlayer>>& players() { return players_; }
    std::vector<engine::Ref<BattleSceneScriptBase>>& scripts() { return scripts_; }

    // State.
    BattleStartUpPhase startUpPhase() const { return phase_; }
    // Every stack of the battle (the players' armies in player order, then those made during it) and the
    // living ones.
    std::vector<CreatureStack*> totalCreatures() const { return totalCreatures_.stacks(); }
    std::vector<CreatureStack*> aliveCreatures() const { return aliveCreatures_.stacks(); }
    std::vector<CreatureStack*> AliveStacks() const override { return aliveCreatures_.stacks(); }
    InitiativeLine& initiativeLine() { return initiativeLine_; }
    // Whether the start has put the armies on the board.
    bool armiesPlaced() const { return armiesPlaced_; }
    BattlePlayer* userPlayer() const { return userPlayer_.get(); }
    BattlePlayer* cpuPlayer() const { return cpuPlayer_.get(); }
    engine::Camera* worldCamera() const { return worldCamera_.get(); }
    engine::Camera* uiCamera() const { return uiCamera_.get(); }
    VoTech::VoInputLayer* touchLayer() const { return touchLayer_; }
    // The acting stack's action map, a grid of the board's size.
    ActionMap& map() { return map_; }
    int mapWidth() const { return mapWidth_; }
    int mapHeight() const { return mapHeight_; }
    BattleGamepadCursor* gamepadCursor() const { return gamepadCursor_.get(); }
    BattleSettingsGamepadCursor* gamepadSettingsCursor() const { return gamepadSettingsCursor_.get(); }
    // Who acts now (set by the round and turn loop).
    BattlePlayer* currentBattlePlayer() const { return currentPlayer_.get(); }
    void SetCurrentPlayer(BattlePlayer* player) { currentPlayer_ = player; }
    IBattleSceneActor* currentActor = nullptr;
    engine::Ref<CreatureStack> currentStack;
    // Set once the opening pause is over: the field camera moves to the battle view.
    bool zoomIn = false;

    // Authored.
    bool twoPlayer = false;
    engine::Template damageIndicatorPrototype;
    engine::Template criticalDamageIndicatorPrototype;
    engine::Template healingIndicatorPrototype;
    engine::Template missIndicatorPrototype;
    engine::Template evasionIndicatorPrototype;
    engine::Template creatureStackIndicationPrototype;
    engine::Template creatureCountAnimationPrototype;
    engine::Template creatureHitAnimationPrototype;
    engine::Template waitAnimation;
    engine::Template unitInfoPopupPrototype;
    engine::Template unitInfoFullPopupPrototype;
    engine::Template infoPopupPrototype;
    engine::Template chatPrototype;
    engine::Template tutorialMessagePrototype;
    engine::Template tutorialMessageArrowPrototype;
    engine::Template tutorialMessageWaitPrototype;
    engine::Template tutorialMessageCenterPrototype;
    std::shared_ptr<VoTech::VoSpriteBundle> uiSpriteBundle;
    std::shared_ptr<VoTech::VoSpriteBundle> abilitiesSpriteBundle;
    std::vector<std::string> preloadSpriteBundles;
    std::vector<std::string> preloadSounds;
    engine::Ref<ActionButton> specialButton;
    engine::Ref<VoTech::VoButtonBase> waitButton;
    engine::Ref<VoTech::VoButtonBase> defenseButton;
    engine::Ref<VoTech::VoButtonBase> exitButton;
    engine::Ref<RageButton> rageButton;
    engine::Ref<HelpButton> helpButton;
    engine::Ref<HelpButton> eyeButton;
    engine::Ref<HelpButton> speedButton;
    engine::Ref<VoTech::VoSpriteButton> settingsButton;
    std::vector<engine::Ref<VoTech::VoButtonBase>> helpIconButtons;
    engine::Ref<engine::Object> rightTopButtons;
    engine::Ref<engine::Object> leftTopButtons;

    // The end of the battle (battle_end.cpp).
    // The winner, if there is one yet: the computer's side when the hero's side has no living stack (also
    // when neither has), else the hero's when the computer's has none, else a winner set by SetWinner. Stacks
    // count for the side they started with.
    BattlePlayer* CheckWinConditions() const;
    // The end: the result settled (by the scene scripts or the default rules), the hero paid, the result left
    // for the world-map event, the win or lose hooks, then the end-of-battle window (or the return). Runs once.
    engine::Routine Win(BattlePlayer* winner);
    // The player leaves: in the first round without gold, experience or hooks (a defeat is still left for the
    // world-map event), later as a full defeat.
    void Exit();
    // Fills the result by the default rules.
    void ConfigureBattleResultDefault();
    std::int32_t CalculateXP(float factor) const;
    std::int32_t CalculateKillCost(const BattlePlayer* player, float factor, std::int32_t step, std::int32_t minGold) const;
    std::int32_t GetRewardGold() const;
    // The scene a script asked for, else the one the battle came from, else the world map; through the curtain.
    void LoadPreviousScene();
    void AddReward(const BattleReward& reward) override { rewards_.push_back(reward); }
    void SetWinner(BattlePlayer* player);
    bool hasEnded() const { return ended_; }

    engine::Template winPopupTemplate;
    // The end-of-battle window once the battle has made it.
    engine::Ref<BattleEndPopup> winPopup;
    // Set by scene scripts: the scene to load after the battle; no healing part in the window (and no
    // healing charge); no window at all.
    std::string sceneToReturn;
    bool hideHealing = false;
    bool hideWinPopup = false;

    // ---- The round and turn loop (turn_loop.cpp), the decisions and action steps (decisions.cpp) and the
    // distances on the board (scene_distances.cpp). ----

    // The loop: the opening, then round after round until a side has no living stack.
    engine::Routine Logic();
    static std::int32_t CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b);
    void MakeInitiativeLine();
    void UpdateInitiativeLine();
    // Runs a decision state as a routine of the battle; with `newTurn` set, the state first hears of the new
    // actor and the flag is cleared.
    engine::WaitHandle ProcessState(BattleStateBase* state);
    engine::WaitHandle ProcessState(BattleStateBase* state, bool& newTurn);
    // Every living stack looks its default way.
    void RealignStacks();
    // The end of the battle: a side has won, or the player left it. The loop stops and the end runs once:
    // endRoutine when one is set, else the battle's own (Win, or Exit when the player left).
    void EndBattle(BattlePlayer* winner, bool left);
    std::function<engine::Routine(BattlePlayer* winner, bool left)> endRoutine;
    bool battleEnded() const { return battleEnded_; }

    // The outline of the selected action's reach: the person's choosing state shows it for its action
    // (ShowFor) and clears it when its run ends.
    RangePerimeter& rangeOutline() { return rangeOutline_; }

    // The decision makers: the player's input, the computer player (the battle's own unless one is set
    // before it starts), the walk of a stack and the hint mode.
    BattleStateBase* humanState = nullptr;
    BattleStateBase* computerState = nullptr;
    MoveStateBase* moveState = nullptr;
    BattleStateBase* helpState = nullptr;
    // Those not set by the scene's owner: the player's input, the computer player, the walk and the hint mode.
    void InstallDecisionStates();
    // Each decision maker once.
    std::vector<BattleStateBase*> DecisionStates() const;
    // A running tutorial, and the flag with which it skips the current phase.
    IBattleTutorial* tutorial = nullptr;
    bool skipPhase = false;
    // Makes the battle own the tutorial the mission's set-up made, and run it.
    void SetTutorial(std::unique_ptr<IBattleTutorial> made) {
        ownedTutorial_ = std::move(made);
        tutorial = ownedTutorial_.get();
    }

    // The pending decision and the action steps.
    BattleScenePlayerAction playerAction = BattleScenePlayerAction::None;
    engine::Ref<FieldTile> targetTile;
    engine::Ref<ActionBase> currentAction;
    // The action of the retaliation being played, else none.
    engine::Ref<ActionBase> retaliation;
    engine::Ref<ActionBase> defenseSpell;
    engine::Routine ProcessDecision();
    // A Skip answer: the turn goes on later, unless the stack has answered Skip MaxSkipsInARow times in a row.
    void CountSkip();
    engine::Routine ActionCreatureAction();
    engine::Routine ActionRetaliate(CreatureStack* target);
    engine::Routine ActionMoveStack(CreatureStack* stack, FieldTile* target, bool useActionPoints);
    void AddMoveStackAction(CreatureStack* stack, FieldTile* target, bool useActionPoints) override;
    engine::Routine ActionDefenseStance(CreatureStack* stack, bool force);
    void AddDefenseStanceAction(CreatureStack* stack, bool force);
    // The activations of the objects on the stack's tile, one after another; none without an object there.
    engine::Routine CheckTileActions(CreatureStack* stack, AnimationSequence* sequence);
    engine::Routine ActivateFirstObject(Activatable* activatable, CreatureStack* stack, AnimationSequence* sequence);
    // Has the sequence wait for the activations on the stack's tile, run as a routine of the battle (a stack
    // that stops, is teleported or appears on a tile).
    void AnimateTileActions(CreatureStack* stack, AnimationSequence* sequence) override;
    // Every tile loses its accent and border.
    void ClearAccents();
    engine::Routine KillAll();
    engine::Routine Kill(CreatureStack* stack);

    // The distances on the board, and the acting stack's action map (map()).
    void CalculateActionMap(std::int32_t pointsLeft);
    bool TrimPath(std::int32_t& x, std::int32_t& y, std::int32_t pointsLeft);
    std::unique_ptr<UtilityMap> AcquireUtilityMap();
    void ReleaseUtilityMap(std::unique_ptr<UtilityMap> utilityMap);
    void MarkDistance(UtilityMap& utilityMap, std::int32_t x, std::int32_t y, bool passThroughImpassable);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool passThroughImpassable);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, IntVector2& prev, bool passThroughImpassable);
    std::int32_t GetDistance(IntVector2 a, IntVector2 b, std::vector<IntVector2>& path, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t& xBefore,
                             std::int32_t& yBefore, std::vector<IntVector2>* path, bool passThroughImpassable);
    std::int32_t GetDistance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t trimDistance,
                             std::int32_t& xTrimmed, std::int32_t& yTrimmed, bool passThroughImpassable);

private:
    // The loop's parts (turn_loop.cpp).
    engine::Routine Round();
    engine::Routine ActorTurn();
    engine::Routine Turn();
    engine::Routine DecisionLoop();
    engine::Routine EffectsPass(CreatureStack* stack, bool beforeTurn);
    engine::Routine RunTurnScripts(bool start, CreatureStack* stack);
    // Reports the phase to the tutorial and waits while it asks to.
    engine::Routine Phase(BattleTutorialPhase phase);
    // Ends the stack's turn: all its points spent, out of the line, finished.
    void EndTurn();
    void RemoveAndFinishActor();
    // The stacks alive now, in the order of the armies.
    std::vector<CreatureStack*> LivingStacks() const;
    // The decision state of the side.
    BattleStateBase* DecisionStateFor(const BattlePlayer* player) const;

    // The decisions' parts (decisions.cpp).
    engine::Routine Move();
    engine::Routine WaitTurn();
    engine::Routine Defend();
    engine::Routine Action();
    engine::Routine Activate();
    engine::Routine RunActionQueue();
    void EndTurnBeforeAction();
    void SelectDefaultAction();
    // What a step that acts for another stack replaces, and puts back when it ends.
    struct KeptTurn {
        engine::Ref<CreatureStack> stack;
        engine::Ref<FieldTile> tile;
        engine::Ref<BattlePlayer> player;
        engine::Ref<ActionBase> action;
        IBattleSceneActor* actor = nullptr;
    };
    // Makes the stack the acting one, with its side and the target tile.
    KeptTurn MakeCurrent(CreatureStack* stack, FieldTile* target);
    void Restore(const KeptTurn& kept);

    BoardDistances distances();

    std::deque<engine::Routine> actionQueue_;
    std::unique_ptr<IBattleTutorial> ownedTutorial_;
    bool newTurn_ = false;
    bool logicEndTurn_ = false;
    bool logicEndBattle_ = false;
    bool battleEnded_ = false;
    bool noDecisionStateLogged_ = false;
    // The stack whose decisions answered Skip last, and how many times in a row.
    engine::Ref<CreatureStack> skippingStack_;
    std::int32_t skipsInARow_ = 0;
    FieldBoardView boardView_;
    UtilityMapPool utilityMaps_;
    RangePerimeter rangeOutline_;

protected:
    void DoDestroy() override;

private:
    // Start-up (scene_startup.cpp).
    engine::Routine StartUp();
    // Runs a phase hook of every script in order, waiting for each handle before calling the next.
    engine::Routine RunScripts(engine::WaitHandle (BattleSceneScriptBase::*hook)());
    void SuspendSaving();
    void FindCameras();
    void LoadResources();
    void MakeGamepadCursors();
    void LoadArmies();
    engine::Routine ShowFirstSightCards();
    // Where the round and turn loop starts, once the start-up is over.
    void StartTurnLoop();

    // Interface (scene_interface.cpp).
    VoTech::UnitInfoShortPopup* ShowUnitCard(const engine::Template& prototype, const GameData::CreatureMetadata* creature,
                                             CreatureStack* stack);
    BattleTutorialMessage* ShowTutorialMessageAtTileScreen(const engine::Template& prototype, FieldTile* tile,
                                                           const BattleTutorialMessageData& data, bool follow);
    static engine::Transform* FollowOf(FieldTile* tile, bool follow);

    // Feedback (scene_feedback.cpp).
    void PlayHitBar(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical, AnimationSequence* sequence);
    void PlayCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence);
    void ShowMark(CreatureStack* stack, const engine::Template& indicator);

    engine::Ref<Field> field_;
    engine::Ref<engine::Object> placeables_;
    std::vector<engine::Ref<BattlePlayer>> players_;
    std::vector<engine::Ref<BattleSceneScriptBase>> scripts_;
    engine::Ref<BattlePlayer> userPlayer_;
    engine::Ref<BattlePlayer> cpuPlayer_;
    engine::Ref<BattlePlayer> currentPlayer_;
    StackRoster totalCreatures_;
    StackRoster aliveCreatures_;
    InitiativeLine initiativeLine_;
    std::int32_t currentRound_ = 0;
    std::int32_t actionNumber_ = 0;
    engine::Ref<engine::Camera> worldCamera_;
    engine::Ref<engine::Camera> uiCamera_;
    VoTech::VoInputLayer* touchLayer_ = nullptr;
    ActionMap map_;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    engine::Ref<BattleGamepadCursor> gamepadCursor_;
    engine::Ref<BattleSettingsGamepadCursor> gamepadSettingsCursor_;
    std::shared_ptr<VoTech::VoSound> missSound_;
    std::vector<std::shared_ptr<VoTech::VoSound>> preloadedSounds_;
    std::string uiSpriteBundlePath_;
    std::string abilitiesSpriteBundlePath_;
    bool indicationVisible_ = true;
    bool speedMode_ = false;
    bool eyeMode_ = false;
    bool armiesPlaced_ = false;
    bool savingSuspended_ = false;
    BattleStartUpPhase phase_ = BattleStartUpPhase::NotStarted;
    engine::Connection binding_;

    // The end of the battle.
    // Runs the hooks of every script, one hook after the other, then loads the scene to return to.
    engine::Routine WaitAndExit(std::vector<engine::WaitHandle (BattleSceneScriptBase::*)()> hooks);
    void ShowWinPopup();
    std::vector<BattleReward> rewards_;
    engine::Ref<BattlePlayer> winner_;
    bool ended_ = false;
};

}  // namespace Kestrava
