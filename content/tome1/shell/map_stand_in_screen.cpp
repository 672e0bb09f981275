/*
 * Builds the screen from the current save in one pass, Open, and then leaves the work to two
 * buttons. Open lets the followers join, stores the save, fills the labels and wires the buttons
 * before the curtain lifts. NextMission works out the battle on offer from the save each time it
 * is asked, so the label, the button's state and the tap agree without a stored choice. Both ways
 * out share leaving_, which lets one scene change through.
 */
#include "content/tome1/shell/map_stand_in_screen.h"

#include "battle/battle_hand_over.h"
#include "battle/battle_scene.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_manager.h"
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

using Kestrava::GameData::Json;
using Kestrava::GameData::ProductsManager;
using Kestrava::GameData::Save;
using VoTech::Localization;

bool StillLoading() {
    return VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading();
}

}  // namespace

void MapStandInMission::Fields(engine::FieldSet& f) { f("scene", scene)("node", node)("event", event)("title", title); }

void MapStandInJoin::Fields(engine::FieldSet& f) {
    f("creature", creature)("count", count)("node", node)("event", event)("achievement", achievement);
}

void MapStandInScreen::Fields(engine::FieldSet& f) {
    f("heroLabel", heroLabel)("armyLabel", armyLabel)("missionLabel", missionLabel)("battleButton", battleButton)(
        "menuButton", menuButton)("missions", missions)("joins", joins);
}

// Needs a current save, as does ArmyText; both read the hero directly from it.
std::string MapStandInScreen::HeroText() {
    const auto& hero = Save::Current()->Player();
    return Localization::GetMessageFormat("MapStandIn.Hero", hero.level(), hero.gold(), hero.xp());
}

std::string MapStandInScreen::ArmyText() {
    const auto& hero = Save::Current()->Player();
    std::string lines;
    for (std::int32_t slot = 0; slot < hero.SlotCount(); ++slot) {
        const auto army = hero.GetEquippedArmy(slot);
        // Empty slots and armies with no creatures left are passed over, so they leave no blank
        // line.
        if (!army || !army->Creature || army->Count <= 0) continue;
        // The break goes in front of each line but the first, so the text has no trailing break
        // and stays empty when no army was found.
        if (!lines.empty()) lines += "\n";
        lines += Localization::GetMessageFormat("MapStandIn.ArmyLine", army->Creature->title(), army->Count);
    }
    return lines.empty() ? Localization::GetMessage("MapStandIn.NoArmy") : lines;
}

// The scene name is resolved for the current product first, so the answer depends on which book is
// current.
bool MapStandInScreen::IsMissionBuilt(const MapStandInMission& mission) {
    return !mission.scene.empty() && engine::Resources::Exists("scenes/" + ProductsManager::ResolveSceneName(mission.scene));
}

// A victory is any entry in the event's notifications with a true "win"; later defeats don't
// cancel it. A missing event or a list that isn't an array counts as not won.
bool MapStandInScreen::IsMissionWon(const MapStandInMission& mission) {
    Save* save = Save::Current();
    const Json* event = save ? save->WorldMap().FindEvent(mission.node, mission.event) : nullptr;
    if (!event) return false;
    const auto notifications = event->find("notifications");
    if (notifications == event->end() || !notifications->is_array()) return false;
    for (const Json& notification : *notifications)
        if (Kestrava::GameData::ReadBool(notification, "win")) return true;
    return false;
}

// With A won, B without a scene and C not won, the result is C; once C is won it is still C, as
// the last one built. The pointer leads into missions, so it holds only while that list is
// unchanged.
const MapStandInMission* MapStandInScreen::NextMission() const {
    const MapStandInMission* last = nullptr;
    for (const MapStandInMission& mission : missions) {
        if (!IsMissionBuilt(mission)) continue;
        if (!IsMissionWon(mission)) return &mission;
        last = &mission;
    }
    return last;
}

void MapStandInScreen::JoinFollowers() const {
    Save* save = Save::Current();
    if (!save) return;
    for (const MapStandInJoin& join : joins) {
        // The enabled event is the sole record that a join is still due. Of two joins sharing a
        // node and event, the second is skipped once the first has happened.
        if (!save->WorldMap().IsEventEnabled(join.node, join.event)) continue;
        const auto* creature = Kestrava::GameData::CreatureMetadata::Find(join.creature);
        // Checked before anything is reported or switched off, so a join that fails here can
        // happen on a later visit.
        if (!creature) {
            engine::Log::Error("map: no creature \"" + join.creature + "\" can join the hero");
            continue;
        }
        if (!join.achievement.empty()) AchievementManager::ReportAchievement(join.achievement);
        save->Player().AddCreatures(creature, join.count);
        save->WorldMap().SetEventEnabled(join.node, join.event, false);
        engine::Log::Info("map: " + std::to_string(join.count) + " " + join.creature + " join the hero");
    }
}

void MapStandInScreen::Start() { StartRoutine(Open(), "Open"); }

void MapStandInScreen::OnDestroy() {
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

void MapStandInScreen::Leave(const std::string& level) {
    if (leaving_) return;
    // The flag is set only when the load was accepted; after a refusal the buttons still work.
    if (Loader::LoadLevel(level)) leaving_ = true;
}

void MapStandInScreen::StartNextBattle() {
    const MapStandInMission* mission = NextMission();
    if (leaving_ || !mission) return;
    // The battle's scene receives its mission through these shared fields, so they are filled
    // before StartBattle. Clearing the checkpoint keeps one from an earlier battle out of this
    // one.
    BattleHandOver::missionNode = mission->node;
    BattleHandOver::missionEvent = mission->event;
    BattleHandOver::checkpoint.clear();
    if (BattleHandOver::StartBattle(mission->scene)) leaving_ = true;
}

void MapStandInScreen::ShowNextMission() {
    const MapStandInMission* mission = NextMission();
    if (VoTech::VoTextMesh* label = missionLabel.get())
        label->SetText(mission ? Localization::GetMessageFormat("MapStandIn.Next", Localization::GetMessage(mission->title))
                               : Localization::GetMessage("MapStandIn.NoBattle"));
    if (VoTech::VoSpriteButton* button = battleButton.get()) {
        // The flag and the drawn state are set together, so the button looks the way it behaves.
        button->IsEnabled = mission != nullptr;
        button->ChangeState(mission ? VoTech::VoButtonState::Normal : VoTech::VoButtonState::Disabled);
    }
}

engine::Routine MapStandInScreen::Open() {
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    // Storing is switched on before the save is written below.
    Kestrava::GameData::SaveManager::current()->SetStoreEnabled(true);
    // Joining comes before the store, so the new creatures and their switched-off events are saved
    // together, and before ArmyText, so the label already counts them.
    JoinFollowers();
    // What a battle left in the save (the hero's pay, its result for the map) is kept from here on.
    if (Save* save = Save::Current()) save->Store();
    VoTech::VoSoundManager::current()->PlayMusic(ProductsManager::CurrentProduct().MusicTheme, true);
    if (VoTech::VoTextMesh* label = heroLabel.get()) label->SetText(HeroText());
    if (VoTech::VoTextMesh* label = armyLabel.get()) label->SetText(ArmyText());
    ShowNextMission();
    // The tap handlers look the screen up through this reference and do nothing once it is gone.
    const engine::Ref<MapStandInScreen> self(this);
    if (VoTech::VoSpriteButton* button = battleButton.get())
        button->TapHandler = [self](VoTech::VoButtonBase*) {
            if (MapStandInScreen* screen = self.get()) screen->StartNextBattle();
        };
    if (VoTech::VoSpriteButton* button = menuButton.get())
        button->TapHandler = [self](VoTech::VoButtonBase*) {
            if (MapStandInScreen* screen = self.get()) screen->Leave("mainmenu");
        };
    // One frame passes before unused textures are dropped; the curtain then stays until textures
    // and sounds have loaded.
    co_yield engine::NextFrame{};
    VoTech::VoTextureManager::current()->UnloadUnusedTextures();
    while (StillLoading()) co_yield engine::NextFrame{};
    if (Loader* loader = curtain.get()) co_yield loader->Hide();
}

}  // namespace Kestrava::Tome1
