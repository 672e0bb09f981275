// The arena's screens: the lobby (ArenaScreen, scene "arena") with its shop row (ArenaShop and its
// ArenaShopItemSlot cards) and the waves' pools (ArenaPools), and the finish screen (ArenaFinishScreen with its
// ArenaRecordLine rows, scene "arena_finish").
#pragma once

namespace Kestrava {

// The names scene and template files use for the arena's screen components.
void RegisterArenaComponents();

}  // namespace Kestrava
