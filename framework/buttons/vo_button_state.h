// The shown states of a button and the messages that announce them to the components of the button's object.
#pragma once

#include <cstdint>
#include <string_view>

namespace VoTech {

enum class VoButtonState : std::int32_t { Unknown = 0, Normal = 1, Pressed = 2, Disabled = 3, Hover = 4 };

// "OnButtonStateNormal" and the others; empty for Unknown, which announces nothing.
constexpr std::string_view ButtonStateMessage(VoButtonState state) {
    switch (state) {
        case VoButtonState::Normal: return "OnButtonStateNormal";
        case VoButtonState::Pressed: return "OnButtonStatePressed";
        case VoButtonState::Disabled: return "OnButtonStateDisabled";
        case VoButtonState::Hover: return "OnButtonStateHover";
        case VoButtonState::Unknown: break;
    }
    return {};
}

// Keeping a button pressed shows Pressed in place of Normal and Hover.
constexpr VoButtonState ApplyKeepPressed(VoButtonState state, bool keepPressed) {
    if (keepPressed && (state == VoButtonState::Normal || state == VoButtonState::Hover)) return VoButtonState::Pressed;
    return state;
}

}  // namespace VoTech
