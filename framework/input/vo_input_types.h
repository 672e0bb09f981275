// The small value types of the input manager: touch states, input modes, layer modes and the controller
// hardware id.
#pragma once

#include <cstdint>

namespace VoTech {

enum class VoTouchState { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The device the player used last.
enum class VoInputMode { Unknown = 0, MouseAndKeyboard = 1, Touch = 2, Gamepad = 3 };

// Accepted by CreateLayer; no mode changes anything.
enum class VoInputLayerMode { CancelAll = 0, LeaveGrabbed = 1 };

// A 128-bit id of controller hardware; all zero is none.
struct VoHardwareGuid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    constexpr bool operator==(const VoHardwareGuid&) const = default;
};

}  // namespace VoTech
