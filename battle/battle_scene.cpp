#include "battle/battle_scene.h"

#include <algorithm>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_player.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_button.h"
#include "battle/hud/help_state.h"
#include "battle/hud/rage_button.h"
#include "battle/input/move_to_tile_state.h"
#include "battle/input/waiting_for_player_action_state.h"
#include "battle/scene_scripts.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/creatures/creature_action.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"
#include "shell/loader.h"

namespace Kestrava {

namespace {

std::shared_ptr<VoTech::VoSpriteBundle> BundleAt(const std::string& path) {
    return path.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(path);
}

}  // namespace

bool BattleScene::StartBattle(std::string_view missionName) {
    previousScene = engine::Engine::current().activeScene().name();
    return Loader::LoadLevel(missionName) != nullptr;
}

bool BattleScene::ScriptRunner::MoveNext() {
    while (applicator && index < scripts.size()) {
        BattleSceneScriptBase* script = scripts[index++].get();
        if (!script) continue;
        engine::WaitHandle handle = applicator(script);
        if (handle.finished()) continue;
        current_ = std::move(handle);
        return true;
    }
    current_ = {};
    scripts.clear();
    applicator = nullptr;
    return false;
}

engine::Routine BattleScene::RunScripts(engine::WaitHandle (BattleSceneScriptBase::*hook)()) {
    ScriptRunner runner(scripts_, [hook](BattleSceneScriptBase* script) { return (script->*hook)(); });
    while (runner.MoveNext()) co_yield runner.current();
}

void BattleScene::Fields(engine::FieldSet& f) {
    f("twoPlayer", twoPlayer)("damageIndicatorPrototype", damageIndicatorPrototype)(
        "criticalDamageIndicatorPrototype", criticalDamageIndicatorPrototype)(
        "healingIndicatorPrototype", healingIndicatorPrototype)("missIndicatorPrototype", missIndicatorPrototype)(
        "evasionIndicatorPrototype", evasionIndicatorPrototype)(
        "creatureStackIndicationPrototype", creatureStackIndicationPrototype)(
        "creatureCountAnimationPrototype", creatureCountAnimationPrototype)(
        "creatureHitAnimationPrototype", creatureHitAnimationPrototype)("waitAnimation", waitAnimation)("defenseSpell", defenseSpell)(
        "unitInfoPopupPrototype", unitInfoPopupPrototype)("unitInfoFullPopupPrototype", unitInfoFullPopupPrototype)(
        "infoPopupPrototype", infoPopupPrototype)("chatPrototype", chatPrototype)(
        "tutorialMessagePrototype", tutorialMessagePrototype)(
        "tutorialMessageArrowPrototype", tutorialMessageArrowPrototype)(
        "tutorialMessageWaitPrototype", tutorialMessageWaitPrototype)(
        "tutorialMessageCenterPrototype", tutorialMessageCenterPrototype)("uiSpriteBundle", uiSpriteBundlePath_)(
        "abilitiesSpriteBundle", abilitiesSpriteBundlePath_)("preloadSpriteBundles", preloadSpriteBundles)(
        "preloadSounds", preloadSounds)("specialButton", specialButton)("waitButton", waitButton)(
        "defenseButton", defenseButton)("exitButton", exitButton)("rageButton", rageButton)("helpButton", helpButton)(
        "eyeButton", eyeButton)("speedButton", speedButton)("settingsButton", settingsButton)(
        "helpIconButtons", helpIconButtons)("rightTopButtons", rightTopButtons)("leftTopButtons", leftTopButtons)(
        "winPopupTemplate", winPopupTemplate);
    if (f.reading()) {
        if (!uiSpriteBundle) uiSpriteBundle = BundleAt(uiSpriteBundlePath_);
        if (!abilitiesSpriteBundle) abilitiesSpriteBundle = BundleAt(abilitiesSpriteBundlePath_);
    }
}

void BattleScene::Start() {
    binding_ = BattleSeam::Bind(*this);
    InstallDecisionStates();
    for (BattleStateBase* state : DecisionStates()) state->OnBattleStart(*this);
    StartRoutine(StartUp(), "StartUp");
}

void BattleScene::Update() {
    // Play time runs on while popups are open too.
    GameData::Save::Current()->Player().AdvancePlayTime(engine::Engine::current().time().deltaTime);
}

void BattleScene::InstallDecisionStates() {
    WaitingForPlayerActionState& player = WaitingForPlayerActionState::instance();
    if (!humanState) humanState = &player;
    if (!computerState) computerState = &AILogicState::instance();
    if (!moveState) moveState = &MoveToTileState::instance();
    if (!helpState) {
        helpState = &HelpState::instance();
        HelpState::instance().input = &player;
    }
}

std::vector<BattleStateBase*> BattleScene::DecisionStates() const {
    std::vector<BattleStateBase*> states;
    for (BattleStateBase* state : {humanState, computerState, static_cast<BattleStateBase*>(moveState), helpState})
        if (state && std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
    return states;
}

void BattleScene::DoDestroy() {
    engine::Engine::current().time().timeScale = 1;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) {
        for (auto it = preloadedSounds_.rbegin(); it != preloadedSounds_.rend(); ++it) sounds->ReleaseSound(*it);
        if (missSound_) sounds->ReleaseSound(missSound_);
    }
    preloadedSounds_.clear();
    missSound_.reset();
    rangeOutline_.Clear();
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
    // Whatever way the battle ended, saving goes on.
    if (savingSuspended_)
        if (GameData::SaveManager* saves = GameData::SaveManager::current()) saves->SetStoreEnabled(true);
    savingSuspended_ = false;
    binding_ = {};
}

float BattleScene::worldCameraSize() const {
    const engine::Camera* camera = worldCamera_.get();
    return camera ? camera->orthographicSize() : 0;
}

float BattleScene::interfaceCameraSize() const {
    const engine::Camera* camera = uiCamera_.get();
    return camera ? camera->orthographicSize() : 0;
}

bool BattleScene::speedMode() const {
    const HelpButton* button = speedButton.get();
    return button ? button->isSelected() : speedMode_;
}

bool BattleScene::eyeMode() const {
    const HelpButton* button = eyeButton.get();
    return button ? button->isSelected() : eyeMode_;
}

void BattleScene::SetSpeedMode(bool on) {
    speedMode_ = on;
    if (HelpButton* button = speedButton.get()) button->SetSelected(on);
    VoTech::VoPlayerPrefs::current()->SetInt(SpeedModeActiveKey, on ? 1 : 0);
}

void BattleScene::SetEyeMode(bool on) {
    eyeMode_ = on;
    if (HelpButton* button = eyeButton.get()) button->SetSelected(on);
    VoTech::VoPlayerPrefs::current()->SetInt(EyeModeActiveKey, on ? 1 : 0);
}

BattleScene::PlayedStep::PlayedStep(const BattleScene& scene) {
    engine::Engine::current().time().timeScale = scene.playedStepTimeScale();
}

BattleScene::PlayedStep::~PlayedStep() { engine::Engine::current().time().timeScale = 1; }

void BattleScene::StartTurnLoop() {
    phase_ = BattleStartUpPhase::TurnLoop;
    StartRoutine(Logic(), "Logic");
}

}  // namespace Kestrava
