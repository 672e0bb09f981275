// The side colours.
#include "model/data/player_colors.h"

#include "engine/core/component_registry.h"

namespace Kestrava::GameData {

engine::Color32 PlayerColors::GetPlayerColor(std::int32_t playerIndex) const {
    // An emptied table has to leave here, because the fallback on the next line calls front(),
    // which is undefined on an empty vector.
    if (playerColors.empty()) return {};
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= playerColors.size()) return playerColors.front();
    return playerColors[static_cast<std::size_t>(playerIndex)];
}

engine::Color32 PlayerColors::Of(std::int32_t playerIndex) {
    if (const PlayerColors* colors = current()) return colors->GetPlayerColor(playerIndex);
    // Index 1 alone picks the second built-in colour; 0, 2 and -1 all give the first.
    return DefaultColors[playerIndex == 1 ? 1 : 0];
}

void RegisterGameDataComponents() { engine::ComponentRegistry::Register<PlayerColors>("PlayerColors"); }

}  // namespace Kestrava::GameData
