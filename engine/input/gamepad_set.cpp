// Gamepads: slots, buttons and axes.
#include "engine/input/gamepad_set.h"

#include <algorithm>

namespace engine {

float Gamepad::GetAxis(PadAxis axis) const {
    auto i = static_cast<std::size_t>(axis);
    return (connected_ && i > 0 && i < kPadAxisCount) ? axes_[i] : 0.0f;
}

int GamepadSet::Connect(std::string name, std::string guid) {
    // Takes the lowest slot that is neither connected nor waiting to be. Two pads reported before
    // the same Sync thus get different slots, and a pad that is still disconnecting keeps its slot
    // until Sync has run.
    int slot = 0;
    while (slot < count() && (pads_[slot].connected_ || pads_[slot].connecting_)) ++slot;
    if (slot == count()) pads_.emplace_back();
    Gamepad& pad = pads_[slot];
    // Resets the whole slot, so no button or axis state of the pad that had it before carries
    // over.
    pad = Gamepad();
    pad.slot_ = slot;
    pad.name_ = std::move(name);
    pad.guid_ = std::move(guid);
    pad.connecting_ = true;
    pending_.push_back({slot, true});
    return slot;
}

void GamepadSet::Disconnect(int slot) {
    Gamepad* pad = Live(slot);
    if (!pad || pad->disconnecting_) return;
    // Only queued here: buttons held now read up in the Sync that also marks the pad disconnected.
    pad->buttons_.ReleaseAll();
    std::fill(std::begin(pad->pendingAxes_), std::end(pad->pendingAxes_), 0.0f);
    pad->disconnecting_ = true;
    pending_.push_back({slot, false});
}

void GamepadSet::Button(int slot, PadButton button, bool down) {
    Gamepad* pad = Live(slot);
    if (!pad || pad->disconnecting_ || button == PadButton::None) return;
    if (down) pad->buttons_.Press(static_cast<std::size_t>(button));
    else pad->buttons_.Release(static_cast<std::size_t>(button));
}

void GamepadSet::Axis(int slot, PadAxis axis, float value) {
    Gamepad* pad = Live(slot);
    auto i = static_cast<std::size_t>(axis);
    if (!pad || pad->disconnecting_ || i == 0 || i >= kPadAxisCount) return;
    pad->pendingAxes_[i] = std::clamp(value, -1.0f, 1.0f);
}

// Lets go of buttons only; the axes keep their last reported values.
void GamepadSet::ReleaseAll() {
    for (auto& pad : pads_) pad.buttons_.ReleaseAll();
}

std::vector<GamepadSet::Change> GamepadSet::Sync() {
    // Connecting comes first and disconnecting last, so a pad that did both since the last Sync
    // ends up disconnected, with both changes still in the returned list.
    for (auto& pad : pads_) {
        if (pad.connecting_) {
            pad.connecting_ = false;
            pad.connected_ = true;
        }
        pad.buttons_.Sync();
        std::copy(std::begin(pad.pendingAxes_), std::end(pad.pendingAxes_), std::begin(pad.axes_));
        if (pad.disconnecting_) {
            pad.disconnecting_ = false;
            pad.connected_ = false;
        }
    }
    return std::exchange(pending_, {});
}

const Gamepad* GamepadSet::pad(int slot) const { return slot >= 0 && slot < count() ? &pads_[slot] : nullptr; }

const Gamepad* GamepadSet::first() const {
    for (auto& pad : pads_)
        if (pad.connected_) return &pad;
    return nullptr;
}

// A pad waiting to connect counts too, so its buttons and axes can be reported before the Sync
// that makes it connected.
Gamepad* GamepadSet::Live(int slot) {
    if (slot < 0 || slot >= count()) return nullptr;
    Gamepad& pad = pads_[slot];
    return (pad.connected_ || pad.connecting_) ? &pad : nullptr;
}

}  // namespace engine
