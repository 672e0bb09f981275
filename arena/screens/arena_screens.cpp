/*
 * Registers the component types of the arena's lobby, shop row, finish screen and battle under
 * their names, so that scene and template files can refer to them.
 */
#include "arena/screens/arena_screens.h"

#include "arena/arena_pools.h"
#include "arena/battle/arena_battle_script.h"
#include "arena/screens/arena_finish_screen.h"
#include "arena/screens/arena_finish_showcase.h"
#include "arena/screens/arena_screen.h"
#include "arena/screens/arena_shop_row.h"
#include "engine/core/component_registry.h"

namespace Kestrava {

void RegisterArenaComponents() {
    // The string is what the files carry: renaming a class must leave it alone, or the files have
    // to change too.
    engine::ComponentRegistry::Register<ArenaShop>("ArenaShop");
    engine::ComponentRegistry::Register<ArenaShopItemSlot>("ArenaShopItemSlot");
    engine::ComponentRegistry::Register<ArenaPools>("ArenaPools");
    engine::ComponentRegistry::Register<ArenaScreen>("ArenaScreen");
    engine::ComponentRegistry::Register<ArenaRecordLine>("ArenaRecordLine");
    engine::ComponentRegistry::Register<ArenaFinishScreen>("ArenaFinishScreen");
    engine::ComponentRegistry::Register<ArenaFinishShowcase>("ArenaFinishShowcase");
    // The battle part registers its own types, so one call here covers the whole arena.
    Arena::RegisterArenaBattleComponents();
}

}  // namespace Kestrava
