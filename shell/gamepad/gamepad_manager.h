// GamepadManager: the process-wide owner of the pads and the current pad, made when the loader scene starts.
// It holds two dummy pads. As an input plug-in it would sync every pad once per input synchronisation; the
// game does not register it, so the dummy pads are never synced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/global_singleton.h"
#include "framework/input/vo_input_manager.h"
#include "shell/gamepad/gamepad.h"

namespace Kestrava {

class GamepadManager final : public VoTech::GlobalSingleton<GamepadManager>, public VoTech::IVoInputPlugin {
public:
    bool isActive() const { return isActive_; }
    const std::vector<std::unique_ptr<Gamepad>>& gamepads() const { return gamepads_; }
    std::int32_t currentGamePadId() const { return currentGamePadId_; }
    // The pad at currentGamePadId; null when there is none there.
    Gamepad* currentGamepad() const { return GetGamepad(currentGamePadId_); }
    // The pad at an index; null (no pad) for an index outside the list.
    Gamepad* GetGamepad(std::int32_t index) const;
    // Makes the pad at the index current; an index outside the list is refused (logged) and changes nothing.
    bool SwitchGamepad(std::int32_t index);
    // Every pad is connected (true for no pads).
    bool IsAllPlayersAssigned() const;

    void Sync(VoTech::VoInputManager& manager) override;

    // Tests: the pads in place of the dummies.
    void SetGamepads(std::vector<std::unique_ptr<Gamepad>> pads);

protected:
    void DoAwake() override;

private:
    friend class VoTech::GlobalSingleton<GamepadManager>;
    GamepadManager() = default;

    bool isActive_ = false;
    std::vector<std::unique_ptr<Gamepad>> gamepads_;
    std::int32_t currentGamePadId_ = 0;
    engine::Connection plugin_;  // synchronised with the input manager's frame
};

}  // namespace Kestrava
