#include "content/tome1/shell/map_stand_in_screen.h"

#include "battle/battle_scene.h"
#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/books/products_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/text/text_mesh.h"
#include "render/textures/texture_manager.h"
#include "shell/loader.h"

namespace Kestrava::Tome1 {

namespace {

using Kestrava::GameData::ProductsManager;
using VoTech::Localization;

bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

}  // namespace

void MapStandInScreen::Fields(engine::FieldSet& f) {
    f("heroLabel", heroLabel)("armyLabel", armyLabel)("battleButton", battleButton)("menuButton", menuButton)(
        "firstMission", firstMission)("firstMissionNode", firstMissionNode)("firstMissionEvent", firstMissionEvent);
}

std::string MapStandInScreen::HeroText() {
    const auto& hero = Kestrava::GameData::Save::Current()->Player();
    return Localization::GetMessageFormat("MapStandIn.Hero", hero.level(), hero.gold(), hero.xp());
}

std::string MapStandInScreen::ArmyText() {
    const auto& hero = Kestrava::GameData::Save::Current()->Player();
    std::string lines;
    for (std::int32_t slot = 0; slot < hero.SlotCount(); ++slot) {
        const auto army = hero.GetEquippedArmy(slot);
        if (!army || !army->Creature || army->Count <= 0) continue;
        if (!lines.empty()) lines += "\n";
        lines += Localization::GetMessageFormat("MapStandIn.ArmyLine", army->Creature->title(), army->Count);
    }
    return lines.empty() ? Localization::GetMessage("MapStandIn.NoArmy") : lines;
}

bool MapStandInScreen::isBattleAvailable() const {
    return !firstMission.empty() && engine::Resources::Exists("scenes/" + ProductsManager::ResolveSceneName(firstMission));
}

void MapStandInScreen::Start() { StartRoutine(Open(), "Open"); }

void MapStandInScreen::OnDestroy() {
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

void MapStandInScreen::Leave(const std::string& level) {
    if (leaving_) return;
    if (Loader::LoadLevel(level)) leaving_ = true;
}

void MapStandInScreen::StartFirstBattle() {
    if (leaving_) return;
    BattleScene::missionNode = firstMissionNode;
    BattleScene::missionEvent = firstMissionEvent;
    BattleScene::checkpoint.clear();
    if (BattleScene::StartBattle(firstMission)) leaving_ = true;
}

engine::Routine MapStandInScreen::Open() {
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    Kestrava::GameData::SaveManager::current()->SetStoreEnabled(true);
    // What a battle left in the save (the hero's pay, its result for the map) is kept from here on.
    if (Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current()) save->Store();
    VoTech::VoSoundManager::current()->PlayMusic(ProductsManager::CurrentProduct().MusicTheme, true);
    if (VoTech::VoTextMesh* label = heroLabel.get()) label->SetText(HeroText());
    if (VoTech::VoTextMesh* label = armyLabel.get()) label->SetText(ArmyText());
    const engine::Ref<MapStandInScreen> self(this);
    if (VoTech::VoSpriteButton* button = battleButton.get()) {
        const bool available = isBattleAvailable();
        button->IsEnabled = available;
        button->ChangeState(available ? VoTech::VoButtonState::Normal : VoTech::VoButtonState::Disabled);
        button->TapHandler = [self](VoTech::VoButtonBase*) {
            if (MapStandInScreen* screen = self.get()) screen->StartFirstBattle();
        };
    }
    if (VoTech::VoSpriteButton* button = menuButton.get())
        button->TapHandler = [self](VoTech::VoButtonBase*) {
            if (MapStandInScreen* screen = self.get()) screen->Leave("mainmenu");
        };
    co_yield engine::NextFrame{};
    VoTech::VoTextureManager::current()->UnloadUnusedTextures();
    while (StillLoading()) co_yield engine::NextFrame{};
    if (Loader* loader = curtain.get()) co_yield loader->Hide();
}

}  // namespace Kestrava::Tome1
