#include "shell/gamepad/gamepad_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace Kestrava {

void GamepadManager::DoAwake() {
    gamepads_.clear();
    gamepads_.push_back(std::make_unique<DummyGamepad>());
    gamepads_.push_back(std::make_unique<DummyGamepad>());
    isActive_ = true;
}

Gamepad* GamepadManager::GetGamepad(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gamepads_.size()) return nullptr;
    return gamepads_[static_cast<std::size_t>(index)].get();
}

bool GamepadManager::SwitchGamepad(std::int32_t index) {
    if (!GetGamepad(index)) {
        engine::Log::Warning("gamepads: no pad " + std::to_string(index) + " of " + std::to_string(gamepads_.size()));
        return false;
    }
    currentGamePadId_ = index;
    return true;
}

bool GamepadManager::IsAllPlayersAssigned() const {
    return std::all_of(gamepads_.begin(), gamepads_.end(), [](const auto& pad) { return pad->isConnected(); });
}

void GamepadManager::Sync(VoTech::VoInputManager& /*manager*/) {
    if (!isActive_) return;
    for (const auto& pad : gamepads_) pad->Sync();
}

void GamepadManager::SetGamepads(std::vector<std::unique_ptr<Gamepad>> pads) {
    gamepads_ = std::move(pads);
    currentGamePadId_ = 0;
}

}  // namespace Kestrava
