// The battle and the game controller: the glyphs on the bottom buttons follow the input mode, and in a
// two-player battle each side plays with its own pad, which the duel cursor shows; and the development
// labels of the acting stack's action map.
#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/hud/battle_gamepad_cursor.h"
#include "framework/debug/vo_debug.h"
#include "framework/input/vo_input_manager.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {

bool BattleScene::gamepadMode() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    return input && input->mode() == VoTech::VoInputMode::Gamepad;
}

void BattleScene::ShowGamepadIconByMode() { ShowGamepadIcon(gamepadMode()); }

void BattleScene::SwitchDuelGamepad(const BattlePlayer* player) {
    if (!twoPlayer || !player) return;
    const int pad = player->playerSide() == PlayerSide::Player ? 0 : 1;
    if (GamepadManager* pads = GamepadManager::current()) pads->SwitchGamepad(pad);
    if (auto* duel = dynamic_cast<BattleGamepadCursorDuel*>(gamepadCursor_.get())) duel->SetPlayer(pad);
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current()) input->ForceHardwareChanged();
}

void BattleScene::DebugMap() {
    const Field* board = field();
    if (!board) return;
    for (const FieldTile* tile : board->tiles()) {
        const IntVector2 index = tile->index();
        if (!map_.InGrid(index)) continue;
        VoTech::VoDebug::DrawLabel(std::to_string(map_.at(index).value), tile->transform().position(), DebugMapColor);
    }
}

}  // namespace Kestrava
