// The battle's start-up: from the scene's first frame to the hand-over to the round and turn loop.
#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "battle/scene_scripts.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "framework/input/vo_input_manager.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"
#include "shell/game.h"
#include "shell/loader.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

namespace {

bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

}  // namespace

void BattleScene::SuspendSaving() {
    GameData::SaveManager* saves = GameData::SaveManager::current();
    if (!saves) return;
    // What is still queued is written now, not dropped; then nothing is written until the battle ends.
    saves->ClearPending();
    saves->SetStoreEnabled(false);
    savingSuspended_ = true;
}

void BattleScene::FindCameras() {
    const engine::Object* special = specialButton ? specialButton->object() : nullptr;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
        if (!worldCamera_ && camera->Culls(0)) worldCamera_ = camera;
        if (!uiCamera_ && special && camera->Culls(special->layer())) uiCamera_ = camera;
    }
    // Checked once here: what needs a missing camera does nothing.
    if (!worldCamera_) engine::Log::Error("battle: no camera shows the board's layer 0; the board's camera is missing");
    if (!uiCamera_)
        engine::Log::Error(special ? "battle: no camera shows the special button's layer " + std::to_string(special->layer()) +
                                         "; the interface camera is missing"
                                   : std::string("battle: the scene has no special button; the interface camera is missing"));
}

void BattleScene::LoadResources() {
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    missSound_ = sounds->RequestSound(MissSound);
    for (auto it = preloadSounds.rbegin(); it != preloadSounds.rend(); ++it)
        if (!it->empty())
            if (auto sound = sounds->RequestSound(*it)) preloadedSounds_.push_back(std::move(sound));
    for (auto it = preloadSpriteBundles.rbegin(); it != preloadSpriteBundles.rend(); ++it)
        if (!it->empty())
            if (auto bundle = VoTech::VoSpriteBundle::LoadPath(*it)) bundle->Preload();
}

void BattleScene::MakeGamepadCursors() {
    engine::Engine& eng = engine::Engine::current();
    const auto make = [&](std::string_view path) -> engine::Object* {
        engine::Object* copy = eng.Instantiate(path, {0, 0, 0});
        if (!copy) engine::Log::Error("battle: no gamepad cursor from \"" + std::string(path) + "\"");
        return copy;
    };
    if (engine::Object* copy = make(twoPlayer ? GamepadCursorDuelPath : GamepadCursorPath))
        gamepadCursor_ = copy->GetComponent<BattleGamepadCursor>();
    engine::Object* copy = make(GamepadSettingsCursorPath);
    BattleSettingsGamepadCursor* cursor = copy ? copy->GetComponent<BattleSettingsGamepadCursor>() : nullptr;
    gamepadSettingsCursor_ = cursor;
    if (!cursor) return;
    if (const HelpButton* eye = eyeButton.get()) cursor->Configure(eye->object()->layer());
    // An exit button that is no sprite button, and a button the scene lacks, are left out.
    for (VoTech::VoSpriteButton* button : {static_cast<VoTech::VoSpriteButton*>(settingsButton.get()),
                                           dynamic_cast<VoTech::VoSpriteButton*>(exitButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(speedButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(eyeButton.get()),
                                           static_cast<VoTech::VoSpriteButton*>(helpButton.get())})
        if (button) cursor->AddButton(button);
}

void BattleScene::LoadArmies() {
    Field* board = field_.get();
    if (!board || board->tiles().empty()) {
        engine::Log::Error(std::string("battle: the scene has ") + (board ? "a board of no tiles" : "no board") + ", so no army is placed");
        return;
    }
    if (engine::Object* objects = placeables_.get()) board->AssignPlaceables(objects);
    totalCreatures_.Clear();
    for (const auto& player : players_) {
        BattlePlayer* side = player.get();
        if (!side) continue;
        if (side->playerSide() == PlayerSide::Player) userPlayer_ = side;
        else if (side->playerSide() == PlayerSide::Enemy) cpuPlayer_ = side;
        side->Initialize(rageButton.get());
        side->LoadArmy();
        for (CreatureStack* stack : side->totalArmy()) totalCreatures_.Add(stack);
    }
    aliveCreatures_ = totalCreatures_;
    if (ActionButton* special = specialButton.get()) special->SetUser(userPlayer_.get(), twoPlayer);
    // The board removes a stack that stands off it or has no place: it leaves every list here.
    board->AssignStacks();
    totalCreatures_.Prune();
    aliveCreatures_.Prune();
    for (const auto& player : players_)
        if (BattlePlayer* side = player.get()) side->PruneArmies();
    for (CreatureStack* stack : totalCreatures_.stacks()) InitializeCreature(stack);
    initiativeLine_.Clear();
    armiesPlaced_ = true;
    std::string sides;
    for (const auto& player : players_)
        if (player) sides += " " + std::to_string(player->totalArmy().size());
    engine::Log::Info("battle: armies placed, stacks per side:" + sides);
}

engine::Routine BattleScene::ShowFirstSightCards() {
    if (!Game::IsStoryMode()) co_return;
    BattlePlayer* enemy = cpuPlayer_.get();
    if (!enemy) co_return;
    GameData::Save* save = GameData::Save::Current();
    // Checked handles: the cards take frames.
    const std::vector<CreatureStack*> stacks = enemy->totalArmy();
    const std::vector<engine::Ref<CreatureStack>> army(stacks.begin(), stacks.end());
    for (const engine::Ref<CreatureStack>& stack : army) {
        const Creature* creature = stack ? stack->creature() : nullptr;
        const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
        if (!kind) continue;
        bool owned = false;
        for (const auto& own : save->Player().AvailableArmy())
            if (own && own->Creature && own->Creature->className == kind->className) owned = true;
        auto& met = save->Progress().encounteredCreatures;
        if (owned || met.Contains(kind->className)) continue;
        met.Add(kind->className);
        // Unattended play has nobody to close the card.
        if (autoplay) continue;
        VoTech::UnitInfoShortPopup* shown = ShowUnitInfo(kind, stack.get());
        const engine::Ref<engine::Object> card(shown ? shown->object() : nullptr);
        while (card) co_yield engine::NextFrame{};
    }
}

engine::Routine BattleScene::StartUp() {
    phase_ = BattleStartUpPhase::Preparing;
    SuspendSaving();
    FindCameras();
    const engine::Ref<Loader> curtain(Loader::FinishLoading());
    LoadResources();
    MakeGamepadCursors();
    VoTech::VoSoundManager::current()->PlayMusic(Music, true);
    if (const Field* board = field_.get()) {
        mapWidth_ = board->tilesWidth();
        mapHeight_ = board->tilesHeight();
    }
    map_.Resize(mapWidth_, mapHeight_);
    touchLayer_ = VoTech::VoInputManager::current()->groundLayer();

    phase_ = BattleStartUpPhase::Configuring;
    co_yield RunScripts(&BattleSceneScriptBase::DoConfigure);
    phase_ = BattleStartUpPhase::PlacingArmies;
    LoadArmies();
    if (!armiesPlaced_) {
        // Nothing can be fought without a board: the mission is left at once, and no result (no defeat) is
        // recorded for the map.
        engine::Log::Error("battle: the mission has no board to fight on; it is left without a result");
        if (Loader* loader = curtain.get()) co_yield loader->Hide();
        LoadPreviousScene();
        co_return;
    }
    phase_ = BattleStartUpPhase::Starting;
    co_yield RunScripts(&BattleSceneScriptBase::DoStart);

    phase_ = BattleStartUpPhase::Loading;
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    eyeMode_ = prefs->GetInt(EyeModeActiveKey, 0) != 0;
    speedMode_ = prefs->GetInt(SpeedModeActiveKey, 0) != 0;
    if (HelpButton* button = eyeButton.get()) button->SetSelected(eyeMode_);
    if (HelpButton* button = speedButton.get()) button->SetSelected(speedMode_);
    if (VoTech::VoSpriteButton* button = settingsButton.get())
        button->TapHandler = [self = engine::Ref<BattleScene>(this)](VoTech::VoButtonBase*) {
            if (BattleScene* battle = self.get()) battle->OnButtonSettingsTap();
        };
    co_yield engine::NextFrame{};
    VoTech::VoTextureManager::current()->UnloadUnusedTextures();
    while (StillLoading()) co_yield engine::NextFrame{};

    phase_ = BattleStartUpPhase::LiftingCurtain;
    HideIndication();
    ShowGamepadIcon(false);
    if (Loader* loader = curtain.get()) co_yield loader->Hide();

    phase_ = BattleStartUpPhase::FirstSight;
    co_yield ShowFirstSightCards();
    phase_ = BattleStartUpPhase::Showing;
    co_yield RunScripts(&BattleSceneScriptBase::DoShow);
    StartTurnLoop();
}

}  // namespace Kestrava
