// Gamepads: one slot per connected pad, with its buttons (held, down and up this frame) and axes by the
// names the game uses.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/input/button_edges.h"
#include "engine/input/input_types.h"

namespace engine {

class Gamepad {
public:
    int slot() const { return slot_; }
    bool connected() const { return connected_; }
    const std::string& name() const { return name_; }
    // Identifies the kind of hardware (the same model gives the same text).
    const std::string& guid() const { return guid_; }

    bool GetButton(PadButton button) const { return buttons_.held(static_cast<std::size_t>(button)); }
    bool GetButtonDown(PadButton button) const { return buttons_.down(static_cast<std::size_t>(button)); }
    bool GetButtonUp(PadButton button) const { return buttons_.up(static_cast<std::size_t>(button)); }
    bool anyButtonDown() const { return buttons_.anyDown(); }
    // -1..1; 0 for None and while disconnected.
    float GetAxis(PadAxis axis) const;

private:
    friend class GamepadSet;
    int slot_ = 0;
    bool connected_ = false;
    bool connecting_ = false;     // reported, takes effect at the next synchronisation
    bool disconnecting_ = false;  // likewise
    std::string name_;
    std::string guid_;
    ButtonEdges<kPadButtonCount> buttons_;
    float axes_[kPadAxisCount] = {};
    float pendingAxes_[kPadAxisCount] = {};
};

// The pads. Slots stay put while a pad is connected; a slot freed by a disconnection is taken by the next
// pad that connects.
class GamepadSet {
public:
    struct Change {
        int slot;
        bool connected;
    };

    // Reports a new pad; its slot, which reads connected from the next synchronisation.
    int Connect(std::string name, std::string guid);
    // Its buttons read released in the next synchronisation, and the pad reads disconnected.
    void Disconnect(int slot);
    void Button(int slot, PadButton button, bool down);
    void Axis(int slot, PadAxis axis, float value);
    void ReleaseAll();

    // Applies what was reported; returns the connections and disconnections it applied, in order.
    std::vector<Change> Sync();

    int count() const { return static_cast<int>(pads_.size()); }
    const Gamepad* pad(int slot) const;
    // The connected pad in the lowest slot, or null.
    const Gamepad* first() const;

private:
    Gamepad* Live(int slot);
    std::deque<Gamepad> pads_;  // a deque keeps pads where they are when slots are added
    std::vector<Change> pending_;
};

}  // namespace engine
