// The names scene and template files use for the campaign's components.
#include "battle/battle.h"
#include "campaign/campaign.h"
#include "campaign/events/battle_event.h"
#include "campaign/events/custom_event.h"
#include "campaign/events/dungeon_battle_event.h"
#include "campaign/events/fork_event.h"
#include "campaign/events/map_result_stage.h"
#include "campaign/events/message_event.h"
#include "campaign/map/map_bars.h"
#include "campaign/map/map_story_script.h"
#include "campaign/map/map_walk_driver.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "campaign/map/world_map_scene_builder.h"
#include "campaign/map/world_map_tome1.h"
#include "campaign/map/world_map_unit_rare.h"
#include "campaign/map/world_map_view.h"
#include "campaign/shop/shop_event.h"
#include "campaign/shop/shop_item_kinds.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_popup_slot.h"
#include "campaign/shop/shop_showcase.h"
#include "campaign/story/mission3_9_script.h"
#include "campaign/story/tome1_hero_windows.h"
#include "campaign/story/tome1_world_map_script.h"
#include "campaign/windows/windows.h"
#include "engine/core/component_registry.h"

namespace Kestrava {

// Ties each name to a C++ class through Register's template argument. The name is a plain string,
// independent of the class: renaming a class leaves the files' name as it was, while changing the
// string means changing each file that uses it. A new component needs its header above and a line
// here.
void RegisterCampaignComponents() {
    // Battle components have a registration of their own; called from here, it lets one call cover
    // both battle and campaign.
    RegisterBattleComponents();
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Node>("Node");
    ComponentRegistry::Register<NodeEvent>("NodeEvent");
    ComponentRegistry::Register<BattleEvent>("BattleEvent");
    ComponentRegistry::Register<DungeonBattleEvent>("DungeonBattleEvent");
    ComponentRegistry::Register<CustomEvent>("CustomEvent");
    ComponentRegistry::Register<MessageEvent>("MessageEvent");
    ComponentRegistry::Register<ForkEvent>("ForkEvent");
    ComponentRegistry::Register<MapResultStage>("MapResultStage");
    ComponentRegistry::Register<VisualScript>("VisualScript");
    ComponentRegistry::Register<FlagVisualScript>("FlagVisualScript");
    ComponentRegistry::Register<ParticleScript>("ParticleScript");
    ComponentRegistry::Register<TutorialVisualScript>("TutorialVisualScript");
    ComponentRegistry::Register<Road>("Road");
    ComponentRegistry::Register<WorldMapOpacityController>("WorldMapOpacityController");
    ComponentRegistry::Register<WorldMapHero>("WorldMapHero");
    // The view and the camera configuration in the next line work as a pair but sit on different
    // objects: the configuration finds the current view by itself and takes the map's size from
    // it.
    ComponentRegistry::Register<WorldMapView>("WorldMapView");
    ComponentRegistry::Register<WorldMapCameraConfiguration>("WorldMapCameraConfiguration");
    ComponentRegistry::Register<WorldMapGoldBar>("WorldMapGoldBar");
    ComponentRegistry::Register<WorldMapXPBar>("WorldMapXPBar");
    // Looks for a VoSprite on its own object as it wakes and switches itself off where there is
    // none.
    ComponentRegistry::Register<WorldMapUnitRare>("WorldMapUnitRare");
    ComponentRegistry::Register<WorldMapOverlay>("WorldMapOverlay");
    ComponentRegistry::Register<MapWalkDriver>("MapWalkDriver");
    // Inside this namespace the bare name means Kestrava::WorldMap. The first campaign's class is
    // also called WorldMap, so the next line gives it its full name; a scene that uses the short
    // one gets the map without the items tutorial's step.
    ComponentRegistry::Register<WorldMap>("WorldMap");
    ComponentRegistry::Register<Tome1::WorldMap>("Kestrava.Tome1.WorldMap");
    // The builder looks for WorldMapScriptTriggers on its own object, so a scene has to place the
    // two together; the second may be left out.
    ComponentRegistry::Register<WorldMapSceneBuilder>("WorldMapSceneBuilder");
    ComponentRegistry::Register<WorldMapScriptTriggers>("WorldMapScriptTriggers");
    // The story script without routines of its own, for maps that tell no story.
    ComponentRegistry::Register<MapStoryScript>("MapStoryScript");
    // The campaign's windows are registered by a function of their own, so their names are not
    // found in this list.
    RegisterCampaignWindows();
    // ShopEvent gathers its offers as ShopItem components, a type that has no line here; files
    // name one of the particular kinds instead.
    ComponentRegistry::Register<AttributeBonusShopItem>("AttributeBonusShopItem");
    ComponentRegistry::Register<CreatureAbilityShopItem>("CreatureAbilityShopItem");
    ComponentRegistry::Register<CreatureShopItem>("CreatureShopItem");
    ComponentRegistry::Register<PlayerItemShopItem>("PlayerItemShopItem");
    ComponentRegistry::Register<SpellShopItem>("SpellShopItem");
    ComponentRegistry::Register<VariableShopItem>("VariableShopItem");
    ComponentRegistry::Register<ShopEvent>("ShopEvent");
    // ShopEvent::Fire looks for this component on the very object it gets from the window
    // template; without it there the shop logs an error and sells nothing.
    ComponentRegistry::Register<ShopPopup>("ShopPopup");
    ComponentRegistry::Register<ShopPopupItemSlot>("ShopPopupItemSlot");
    ComponentRegistry::Register<ShopPopupItemSlotAmountAnimation>("ShopPopupItemSlotAmountAnimation");
    ComponentRegistry::Register<ShopShowcase>("ShopShowcase");
    ComponentRegistry::Register<Tome1::Mission3_9Script>("Kestrava.Tome1.Mission3_9Script");
    // Tome1::WorldMap casts the map's script to this class for its tutorial step. With the plain
    // MapStoryScript the cast fails and the step is left out.
    ComponentRegistry::Register<Tome1::WorldMapScript>("Kestrava.Tome1.WorldMapScript");
    // Names from Tome1 are written in full, with dots where C++ has double colons, here with the
    // UI namespace as well.
    ComponentRegistry::Register<Tome1::UI::HeroPopup>("Kestrava.Tome1.UI.HeroPopup");
    ComponentRegistry::Register<Tome1::UI::HeroItemsPopup>("Kestrava.Tome1.UI.HeroItemsPopup");
    ComponentRegistry::Register<Tome1::UI::ExtendedItemsPopup>("Kestrava.Tome1.UI.ExtendedItemsPopup");
}

}  // namespace Kestrava
