// The names scene and template files use for the first campaign's components.
#include "battle/battle.h"
#include "battle/battle_scene_builder.h"
#include "campaign/campaign.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/battle_tutorials.h"
#include "content/tome1/battle/rage_counter_animation.h"
#include "content/tome1/battle/rage_popup.h"
#include "content/tome1/shell/comics_screens.h"
#include "content/tome1/shell/credits_popup.h"
#include "content/tome1/shell/loader_autosave_screen.h"
#include "content/tome1/shell/loader_book_screen.h"
#include "content/tome1/shell/loader_main.h"
#include "content/tome1/shell/main_menu_console_screen.h"
#include "content/tome1/shell/main_menu_screen.h"
#include "content/tome1/tome1.h"
#include "engine/core/component_registry.h"
#include "model/tome1/creature_kind_item_effects.h"
#include "model/tome1/tome1_player.h"
#include "shell/shell.h"

namespace Kestrava::Tome1 {

// Ties the name strings used in content to C++ classes, so it has to run before any scene or
// template that uses them is loaded. A class can be renamed freely in code, but a changed string
// needs the same change in the content that mentions it.
void RegisterTome1Components() {
    RegisterShellComponents();
    RegisterCampaignComponents();
    RegisterItemEffectComponents();
    engine::ComponentRegistry::Register<BattlePlayer>("Kestrava.Tome1.BattlePlayer");
    engine::ComponentRegistry::Register<RageCounterAnimation>("Kestrava.Tome1.RageCounterAnimation");
    // The window and its slot are separate components: the popup copies its slot prototype and
    // looks for a RagePopupSpell on the copy, so the window cannot fill its places without both.
    engine::ComponentRegistry::Register<UI::RagePopup>("Kestrava.Tome1.UI.RagePopup");
    engine::ComponentRegistry::Register<UI::RagePopupSpell>("Kestrava.Tome1.UI.RagePopupSpell");
    // Only the four concrete lessons get names; their common base, Tome1BattleTutorial, just lends
    // them helpers.
    engine::ComponentRegistry::Register<BattleTutorial1>("Kestrava.Tome1.BattleTutorial1");
    engine::ComponentRegistry::Register<BattleTutorial2>("Kestrava.Tome1.BattleTutorial2");
    engine::ComponentRegistry::Register<BattleTutorial3>("Kestrava.Tome1.BattleTutorial3");
    engine::ComponentRegistry::Register<BattleTutorial4>("Kestrava.Tome1.BattleTutorial4");
    // The first campaign's hero fights with rage and spells.
    BattleSceneBuilder::createHeroPlayer = [](engine::Object& army) -> Kestrava::BattlePlayer* {
        // Looked up each time the hook is called, not once at registration, so the side is made
        // for the player current at that moment. Without a current player the hook returns null.
        const GameData::Player* hero = GameData::Player::Current();
        return hero ? BattlePlayer::MakeHeroSide(army, *hero) : nullptr;
    };
    engine::ComponentRegistry::Register<LoaderMain>("Kestrava.Tome1.LoaderMain");
    engine::ComponentRegistry::Register<LoaderAutosaveScreen>("Kestrava.Tome1.LoaderAutosaveScreen");
    engine::ComponentRegistry::Register<LoaderBookScreen>("Kestrava.Tome1.LoaderBookScreen");
    // In this namespace the plain name means the first campaign's own class, not the
    // Kestrava::CreditsPopup it extends.
    engine::ComponentRegistry::Register<CreditsPopup>("Kestrava.Tome1.CreditsPopup");
    engine::ComponentRegistry::Register<ComicsScreen1>("Kestrava.Tome1.ComicsScreen1");
    engine::ComponentRegistry::Register<ComicsScreen2>("Kestrava.Tome1.ComicsScreen2");
    engine::ComponentRegistry::Register<MainMenuScreen>("Kestrava.Tome1.MainMenuScreen");
    engine::ComponentRegistry::Register<MainMenuConsoleScreen>("Kestrava.Tome1.MainMenuConsoleScreen");
}

}  // namespace Kestrava::Tome1
