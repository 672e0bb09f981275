// BattleScene: the battle scene's fields, the wiring of its parts as the scene starts and ends, and the play
// time that runs on while the battle lasts.
#include "battle/battle_scene.h"

#include "battle/battle_player.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "battle/scene_scripts.h"
#include "battle/stack_builders.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/creatures/creature_action.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"

namespace Kestrava {

// Binds one flat set of field names on the scene to members spread over its parts: the roster,
// feedback, turns, tutorials, HUD and outcome. A part can move a member freely as long as its name
// here stays the same, since the name is what ties it to the scene's data.
void BattleScene::Fields(engine::FieldSet& f) {
    BattleFeedbackTemplates& shown = feedback_.templates;
    BattleHudPresenter& hud = hud_;
    f("twoPlayer", roster_.twoPlayer)("damageIndicatorPrototype", shown.damageIndicatorPrototype)(
        "criticalDamageIndicatorPrototype", shown.criticalDamageIndicatorPrototype)(
        "healingIndicatorPrototype", shown.healingIndicatorPrototype)("missIndicatorPrototype",
                                                                      shown.missIndicatorPrototype)(
        "evasionIndicatorPrototype", shown.evasionIndicatorPrototype)("creatureStackIndicationPrototype",
                                                                      shown.creatureStackIndicationPrototype)(
        "creatureCountAnimationPrototype", shown.creatureCountAnimationPrototype)(
        "creatureHitAnimationPrototype", shown.creatureHitAnimationPrototype)("waitAnimation", turns_.waitAnimation)(
        "defenseSpell", turns_.defenseSpell)("unitInfoPopupPrototype", hud.unitInfoPopupPrototype)(
        "unitInfoFullPopupPrototype", hud.unitInfoFullPopupPrototype)("infoPopupPrototype", hud.infoPopupPrototype)(
        "chatPrototype", hud.chatPrototype)("tutorialMessagePrototype", tutorials_.tutorialMessagePrototype)(
        "tutorialMessageArrowPrototype", tutorials_.tutorialMessageArrowPrototype)(
        "tutorialMessageWaitPrototype", tutorials_.tutorialMessageWaitPrototype)(
        "tutorialMessageCenterPrototype", tutorials_.tutorialMessageCenterPrototype)(
        "uiSpriteBundle", hud.uiSpriteBundlePath)("abilitiesSpriteBundle", hud.abilitiesSpriteBundlePath)(
        "preloadSpriteBundles", preloadSpriteBundles)("preloadSounds", preloadSounds)(
        "specialButton", hud.specialButton)("waitButton", hud.waitButton)("defenseButton", hud.defenseButton)(
        "exitButton", hud.exitButton)("rageButton", hud.rageButton)("helpButton", hud.helpButton)(
        "eyeButton", hud.eyeButton)("speedButton", hud.speedButton)("settingsButton", hud.settingsButton)(
        "helpIconButtons", hud.helpIconButtons)("rightTopButtons", hud.rightTopButtons)(
        "leftTopButtons", hud.leftTopButtons)("nextPlayerIndicator", hud.nextPlayerIndicator)(
        "winPopupTemplate", outcome_.winPopupTemplate);
    // The bundle paths are among the fields above, so loading has to wait until they have been
    // read. When the fields are visited for another purpose, nothing is loaded.
    if (f.reading()) hud.LoadBundles();
}

// The order matters: the seam is bound before the parts start work, and the decision states are
// installed before the loop below tells each of them that the battle starts. The rest of the
// set-up is left to the StartUp routine.
void BattleScene::Start() {
    binding_ = BattleSeam::Bind(seam_);
    turns_.InstallDecisionStates();
    // The callback holds a checked handle instead of a plain pointer, so a call after the scene is
    // gone does nothing.
    hud_.leaveToMainMenu = [self = engine::Ref<BattleScene>(this)] {
        if (BattleScene* battle = self.get()) battle->outcome().LeaveToMainMenu();
    };
    for (BattleStateBase* state : turns_.DecisionStates()) state->OnBattleStart(*this);
    StartRoutine(StartUp(), "StartUp");
}

void BattleScene::Update() {
    // Play time runs on while popups are open too.
    GameData::Save::Current()->Player().AdvancePlayTime(engine::Engine::current().time().deltaTime);
}

// Undoes what the scene changed outside itself. The time scale belongs to the engine and not to
// the scene, so without the reset a changed battle speed would carry over into whatever runs next.
void BattleScene::DoDestroy() {
    engine::Engine::current().time().timeScale = 1;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) {
        // Sounds are released in the reverse of the order they are listed in. The list is cleared
        // afterwards even when there is no sound manager, so no sound can be released twice.
        for (auto it = preloadedSounds_.rbegin(); it != preloadedSounds_.rend(); ++it) sounds->ReleaseSound(*it);
    }
    preloadedSounds_.clear();
    feedback_.ReleaseSounds();
    turns_.Clear();
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
    // Whatever way the battle ended, saving goes on.
    if (savingSuspended_)
        if (GameData::SaveManager* saves = GameData::SaveManager::current()) saves->SetStoreEnabled(true);
    // Saving is turned back on above only if this battle had suspended it, so a stop made
    // elsewhere is left alone; dropping the flag keeps that from happening a second time.
    savingSuspended_ = false;
    // Let go last, so the binding is still held while the feedback and the turns are cleared.
    binding_ = {};
}

}  // namespace Kestrava
