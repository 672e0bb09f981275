// The battle's start-up: from the scene's first frame to the hand-over to the round and turn loop.
#include <string>

#include "battle/battle_hand_over.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/components/script_runner.h"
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

// The answer stays true while either manager is busy, so a wait on it ends only when textures and
// sounds have both finished. StartUp asks again once a frame.
bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

}  // namespace

// Without a save manager nothing happens and savingSuspended_ keeps its value. The flag is raised
// only after the store has been switched off, so it tells that this battle did so.
void BattleScene::SuspendSaving() {
    GameData::SaveManager* saves = GameData::SaveManager::current();
    if (!saves) return;
    // What is still queued is written now, not dropped; then nothing is written until the battle ends.
    saves->ClearPending();
    saves->SetStoreEnabled(false);
    savingSuspended_ = true;
}

// Both preload lists are walked from the back and empty names are passed over. A sound that could
// be requested is kept in preloadedSounds_, whereas a bundle is only told to preload and is not
// kept here.
void BattleScene::LoadResources() {
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    feedback_.LoadSounds();
    for (auto it = preloadSounds.rbegin(); it != preloadSounds.rend(); ++it)
        if (!it->empty())
            if (auto sound = sounds->RequestSound(*it)) preloadedSounds_.push_back(std::move(sound));
    for (auto it = preloadSpriteBundles.rbegin(); it != preloadSpriteBundles.rend(); ++it)
        if (!it->empty())
            if (auto bundle = VoTech::VoSpriteBundle::LoadPath(*it)) bundle->Preload();
}

// Collects every side's stacks, lets the board place them and then drops those it turned away.
// Without a board, or with one of no tiles, it returns before armiesPlaced is set, which is how
// StartUp learns that the battle cannot go on.
void BattleScene::LoadArmies() {
    Field* board = roster_.field.get();
    if (!board || board->tiles().empty()) {
        engine::Log::Error(std::string("battle: the scene has ") + (board ? "a board of no tiles" : "no board") +
                           ", so no army is placed");
        return;
    }
    if (engine::Object* objects = roster_.placeables.get()) board->AssignPlaceables(objects);
    roster_.total.Clear();
    for (const auto& player : roster_.players) {
        BattlePlayer* side = player.get();
        if (!side) continue;
        // A side that is neither Player nor Enemy still loads its army below but fills neither
        // role. If two sides share a role, the later one in the list holds it.
        if (side->playerSide() == PlayerSide::Player) roster_.userPlayer = side;
        else if (side->playerSide() == PlayerSide::Enemy) roster_.cpuPlayer = side;
        side->Initialize(hud_.rageButton.get());
        side->LoadArmy();
        // totalArmy is read only after LoadArmy has filled it.
        for (CreatureStack* stack : side->totalArmy()) roster_.total.Add(stack);
    }
    // The living start as a copy of the total. From here on the two lists hold their own handles,
    // so each has to be pruned by itself.
    roster_.alive = roster_.total;
    // This has to wait until the loop above has found the user's side.
    if (ActionButton* special = hud_.specialButton.get()) special->SetUser(roster_.userPlayer.get(), roster_.twoPlayer);
    // The board removes a stack that stands off it or has no place: it leaves every list here.
    board->AssignStacks();
    roster_.total.Prune();
    roster_.alive.Prune();
    for (const auto& player : roster_.players)
        if (BattlePlayer* side = player.get()) side->PruneArmies();
    // Runs after the board has placed the stacks and the lists are pruned, so a stack the board
    // removed is not initialised.
    for (CreatureStack* stack : roster_.total.stacks()) stacks_.InitializeCreature(stack);
    roster_.initiativeLine.Clear();
    roster_.armiesPlaced = true;
    std::string sides;
    for (const auto& player : roster_.players)
        if (player) sides += " " + std::to_string(player->totalArmy().size());
    engine::Log::Info("battle: armies placed, stacks per side:" + sides);
}

// Shows one card after another for the enemy kinds the hero neither owns nor has met. For an army
// of kinds A, A and B, where B is owned, one card appears: the first A is recorded as met, which
// silences the second.
engine::Routine BattleScene::ShowFirstSightCards() {
    if (!Game::IsStoryMode()) co_return;
    BattlePlayer* enemy = roster_.cpuPlayer.get();
    if (!enemy) co_return;
    GameData::Save* save = GameData::Save::Current();
    // Checked handles: the cards take frames.
    const std::vector<CreatureStack*> stacks = enemy->totalArmy();
    const std::vector<engine::Ref<CreatureStack>> army(stacks.begin(), stacks.end());
    for (const engine::Ref<CreatureStack>& stack : army) {
        // The handle is tested here, in the loop, because a stack may have gone while an earlier
        // card was open.
        const Creature* creature = stack ? stack->creature() : nullptr;
        const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
        if (!kind) continue;
        // Kinds are compared by class name. An owned kind is skipped without being added to
        // encounteredCreatures.
        bool owned = false;
        for (const auto& own : save->Player().AvailableArmy())
            if (own && own->Creature && own->Creature->className == kind->className) owned = true;
        auto& met = save->Progress().encounteredCreatures;
        if (owned || met.Contains(kind->className)) continue;
        // Recorded before the autoplay check, so a kind met in unattended play counts as met as
        // well.
        met.Add(kind->className);
        // Unattended play has nobody to close the card.
        if (BattleHandOver::autoplay()) continue;
        VoTech::UnitInfoShortPopup* shown = hud_.ShowUnitInfo(kind, stack.get());
        // The wait ends when the card's object is gone. If no popup was made, the handle is empty
        // and the loop goes straight on to the next stack.
        const engine::Ref<engine::Object> card(shown ? shown->object() : nullptr);
        while (card) co_yield engine::NextFrame{};
    }
}

// Runs the start-up as one routine, setting phase_ before each stage so that it names the stage in
// progress. The curtain stays down until armies, scripts and loading are done; the cards and the
// DoShow hook then play in view.
engine::Routine BattleScene::StartUp() {
    phase_ = BattleStartUpPhase::Preparing;
    // Comes before any resource, script or army work, so that all of it runs with the store
    // already off.
    SuspendSaving();
    hud_.FindCameras();
    // The loader is held through a checked handle across many frames, so it is tested again before
    // each Hide.
    const engine::Ref<Loader> curtain(Loader::FinishLoading());
    LoadResources();
    hud_.MakeGamepadCursors();
    VoTech::VoSoundManager::current()->PlayMusic(Music, true);
    search_.SizeToBoard();
    hud_.SetTouchLayer(VoTech::VoInputManager::current()->groundLayer());

    phase_ = BattleStartUpPhase::Configuring;
    // DoConfigure runs before the armies are built, so a script can still change what LoadArmies
    // reads. DoStart, further down, finds the stacks already placed.
    co_yield BattleScriptRunner::RunHook(roster_.scripts, &BattleSceneScriptBase::DoConfigure);
    phase_ = BattleStartUpPhase::PlacingArmies;
    LoadArmies();
    if (!roster_.armiesPlaced) {
        // Nothing can be fought without a board: the mission is left at once, and no result (no defeat) is
        // recorded for the map.
        engine::Log::Error("battle: the mission has no board to fight on; it is left without a result");
        if (Loader* loader = curtain.get()) co_yield loader->Hide();
        BattleHandOver::Return(outcome_.sceneToReturn);
        co_return;
    }
    phase_ = BattleStartUpPhase::Starting;
    co_yield BattleScriptRunner::RunHook(roster_.scripts, &BattleSceneScriptBase::DoStart);

    phase_ = BattleStartUpPhase::Loading;
    hud_.LoadModes();
    // The handler holds the scene through a checked handle: a tap that arrives after the scene is
    // gone does nothing.
    if (VoTech::VoSpriteButton* button = hud_.settingsButton.get())
        button->TapHandler = [self = engine::Ref<BattleScene>(this)](VoTech::VoButtonBase*) {
            if (BattleScene* battle = self.get()) battle->hud().OnButtonSettingsTap();
        };
    co_yield engine::NextFrame{};
    // Unloading happens behind the curtain, and the wait after it keeps the curtain down until
    // loading has settled.
    VoTech::VoTextureManager::current()->UnloadUnusedTextures();
    while (StillLoading()) co_yield engine::NextFrame{};

    phase_ = BattleStartUpPhase::LiftingCurtain;
    // The indication and the gamepad icon stay hidden through the cards and DoShow; the turn
    // loop's opening brings them back.
    feedback_.HideIndication();
    hud_.ShowGamepadIcon(false);
    if (Loader* loader = curtain.get()) co_yield loader->Hide();

    phase_ = BattleStartUpPhase::FirstSight;
    co_yield ShowFirstSightCards();
    phase_ = BattleStartUpPhase::Showing;
    co_yield BattleScriptRunner::RunHook(roster_.scripts, &BattleSceneScriptBase::DoShow);
    phase_ = BattleStartUpPhase::TurnLoop;
    // The loop runs as a routine of its own and is not waited for, so StartUp ends here and phase_
    // stays at TurnLoop.
    StartRoutine(turns_.Logic(), "Logic");
}

}  // namespace Kestrava
