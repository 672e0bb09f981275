/*
 * Answers questions about pad buttons and sticks from the engine's own pad state, and turns
 * activity on the current pad into input mode changes and window cancels. Each query looks the
 * engine pad up again by slot, so a pad that drops out simply reads as released and centred. A
 * query that names an input layer is also filtered through the input manager, while a null layer
 * skips that filter. DoAwake has to run before Sync has any effect, because it fills the pad list
 * and sets the flag Sync tests first.
 */
#include "shell/gamepad/gamepad_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "framework/input/vo_input_manager.h"

namespace Kestrava {

void GamepadManager::DoAwake() {
    gamepads_.clear();
    gamepads_.push_back(std::make_unique<EngineGamepad>(0));
    gamepads_.push_back(std::make_unique<EngineGamepad>(1));
    isActive_ = true;
    // Registration is tried just this once; with no input manager at this moment, plugin_ keeps
    // its default value.
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current()) plugin_ = input->RegisterPlugin(this);
}

namespace {

const engine::Gamepad* EnginePad(int slot) {
    const engine::Input* input = engine::Input::instance();
    // The slot is compared with padCount before pad(slot) is called: with one pad, slot 1 gives
    // null without asking for it.
    const engine::Gamepad* pad = input && slot < input->padCount() ? input->pad(slot) : nullptr;
    return pad && pad->connected() ? pad : nullptr;
}

// A press or the stick counts for a layer as a touch would: only while no full-screen layer stands above it.
// Without a layer (a question about the pad itself) it always counts.
bool ReachesLayer(const VoTech::VoInputLayer* layer) {
    if (!layer) return true;
    VoTech::VoInputManager* manager = VoTech::VoInputManager::current();
    return !manager || manager->CheckAcceptsKeyboardInput(layer);
}

}  // namespace

bool EngineGamepad::isConnected() const { return EnginePad(slot_) != nullptr; }

std::optional<std::string> EngineGamepad::GetButtonSprite(GamepadButton button) const {
    switch (button) {
        case GamepadButton::Act: return "pad_act";
        case GamepadButton::Cancel: return "pad_cancel";
        case GamepadButton::Special: return "pad_special";
        case GamepadButton::SpecialUp: return "pad_special_up";
        case GamepadButton::LShoulder: return "pad_lb";
        case GamepadButton::RShoulder: return "pad_rb";
        case GamepadButton::LOptional: return "pad_lt";
        case GamepadButton::ROptional: return "pad_rt";
        case GamepadButton::Select: return "pad_select";
        case GamepadButton::Start: return "pad_start";
        case GamepadButton::None: break;
    }
    // None and values outside the list end here, so a caller must handle a missing name.
    return std::nullopt;
}

bool EngineGamepad::GetButton(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const {
    const engine::Gamepad* pad = EnginePad(slot_);
    // The cast passes the number on unchanged, so both button enums must keep the same values in
    // step.
    return pad && ReachesLayer(currentLayer) && pad->GetButton(static_cast<engine::PadButton>(button));
}

bool EngineGamepad::GetButtonDown(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const {
    const engine::Gamepad* pad = EnginePad(slot_);
    return pad && ReachesLayer(currentLayer) && pad->GetButtonDown(static_cast<engine::PadButton>(button));
}

float EngineGamepad::GetAxis(GamepadAxis axis, const VoTech::VoInputLayer* currentLayer) const {
    const engine::Gamepad* pad = EnginePad(slot_);
    // A missing pad or a covered layer reads as 0, the same as a stick at rest.
    return pad && ReachesLayer(currentLayer) ? pad->GetAxis(static_cast<engine::PadAxis>(axis)) : 0.0f;
}

bool EngineGamepad::GetAnyButtonDown(const VoTech::VoInputLayer* currentLayer) const {
    const engine::Gamepad* pad = EnginePad(slot_);
    return pad && ReachesLayer(currentLayer) && pad->anyButtonDown();
}

Gamepad* GamepadManager::GetGamepad(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gamepads_.size()) return nullptr;
    // The list keeps ownership; the pointer dies when DoAwake or SetGamepads replaces the pads.
    return gamepads_[static_cast<std::size_t>(index)].get();
}

bool GamepadManager::SwitchGamepad(std::int32_t index) {
    // Only existence is tested, so a disconnected pad can become current; Sync then stops at its
    // own connection test.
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

void GamepadManager::Sync(VoTech::VoInputManager& manager) {
    if (!isActive_) return;
    for (const auto& pad : gamepads_) pad->Sync();
    // A button pressed or the stick pushed past half way on the current pad puts the game in pad mode.
    const Gamepad* pad = currentGamepad();
    if (!pad || !pad->isConnected()) return;
    // The pad's Cancel is the back key of the window on top.
    if (pad->GetButtonDown(GamepadButton::Cancel, nullptr)) manager.CancelTopWindow();
    const float x = pad->GetAxis(GamepadAxis::MainX, nullptr), y = pad->GetAxis(GamepadAxis::MainY, nullptr);
    // The squares drop the sign: -0.6 gives 0.36 and passes, 0.4 gives 0.16 and does not. The axes
    // are tested apart, so 0.4 on both is still too little.
    if (pad->GetAnyButtonDown(nullptr) || x * x >= 0.25f || y * y >= 0.25f)
        manager.SetMode(VoTech::VoInputMode::Gamepad);
}

void GamepadManager::SetGamepads(std::vector<std::unique_ptr<Gamepad>> pads) {
    gamepads_ = std::move(pads);
    // The old index could lie past the end of the new list, so the choice returns to the first
    // pad.
    currentGamePadId_ = 0;
}

}  // namespace Kestrava
