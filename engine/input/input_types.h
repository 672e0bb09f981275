// The small value types of input: touch phases, key codes, gamepad buttons and axes, input modes, touches.
//
// Screen positions are in pixels with the origin at the lower left corner of the screen and y pointing up,
// the way the cameras' screen-to-world conversion takes them. Backends and scripts that count from the top
// left convert with Input::FromTopLeft.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// The device the player used last.
enum class InputMode { Unknown = 0, MouseAndKeyboard = 1, Touch = 2, Gamepad = 3 };

// Keys by code. Escape is the back key (the Android back button reports as Escape too).
enum class Key : std::uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    Backslash,
    Backquote,
    Count
};
inline constexpr Key kBackKey = Key::Escape;
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Gamepad buttons, numbered as the game's own pad enumeration numbers them.
enum class PadButton : std::uint8_t {
    None = 0,
    Act = 1,        // the south face button
    Cancel = 2,     // east
    Special = 3,    // west
    SpecialUp = 4,  // north
    LShoulder = 5,
    RShoulder = 6,
    Select = 7,
    LOptional = 8,  // the left trigger
    ROptional = 9,  // the right trigger
    Start = 10,
};
inline constexpr std::size_t kPadButtonCount = 11;

// Gamepad axes in -1..1: x to the right, y up.
enum class PadAxis : std::uint8_t { None = 0, MainX = 1, MainY = 2 };
inline constexpr std::size_t kPadAxisCount = 3;

// One finger in the frame's touch list.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // where it is now
    Vec2 startPosition;  // where it began
    Vec2 deltaPosition;  // how far it went since the previous frame
};

// Names as scripts and logs write them. Lookups ignore case; key names also take a few aliases ("back",
// "esc", "enter").
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);
std::string_view InputModeName(InputMode mode);

}  // namespace engine
