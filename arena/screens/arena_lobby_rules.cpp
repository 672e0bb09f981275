/*
 * Pure decisions and arithmetic for the lobby: the functions read the session, the hero or plain
 * numbers and return a scene, a flag, a size or a text, leaving it to the caller to act on it.
 */
#include "arena/screens/arena_lobby_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/localization/localization.h"
#include "model/data/player.h"

namespace Kestrava::Arena::Lobby {

Opening OpeningOf(const GameData::ArenaSession* session) {
    if (!session) return Opening::MainMenu;
    return session->State() == GameData::ArenaSessionState::InPlay ? Opening::Stay : Opening::Finish;
}

std::string_view ExitScene(Exit exit) { return exit == Exit::MainMenu ? MainMenuScene : FinishScene; }

// The smaller of the two slot counts bounds the loop, so neither the hero's slots nor the arena's
// are overrun.
bool CanStart(const GameData::Player& hero) {
    const std::int32_t slots = std::min(hero.SlotCount(), GameData::ArenaSession::SlotCount);
    for (std::int32_t slot = 0; slot < slots; ++slot)
        if (const GameData::Player::ArmyRef stack = hero.GetEquippedArmy(slot);
            stack && stack->Creature && stack->Count > 0)
            return true;
    return false;
}

// Sizes 5 and 4 give a ratio of 0.8 and a scale of 0.64. The negated comparison also turns a NaN
// into no scale.
std::optional<float> PanelScale(float originalSize, float currentSize) {
    if (!(originalSize > currentSize) || currentSize <= 0) return std::nullopt;
    const float tolerance = std::max(1e-6f * std::max(std::fabs(originalSize), std::fabs(currentSize)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (originalSize - currentSize < tolerance) return std::nullopt;
    const float ratio = currentSize / originalSize;
    return ratio * ratio;
}

float AnchorTop(float worldY, float areaY, float areaHeight, float worldScaleY) {
    return worldY + (areaHeight + areaY) * worldScaleY;
}

// With the anchor's top at 100 and a half-height of 350, the row stands at 100 + 250 * 0.4 = 200.
float ShopRowY(float anchorTop, float orthographicSize) {
    return std::nearbyint(anchorTop + (orthographicSize - anchorTop) * ShopRowRise);
}

std::string BattleTitle(std::int32_t wave) {
    return VoTech::Localization::GetMessageFormat("Arena.BattleTitle", std::to_string(wave + 1),
                                                  std::to_string(GameData::ArenaSession::WaveCount));
}

}  // namespace Kestrava::Arena::Lobby
