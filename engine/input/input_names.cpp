// The names of keys, pad buttons, axes, phases and modes.
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/input/input_types.h"

namespace engine {
namespace {

// The size check lets one index serve both texts. The casts to unsigned char are needed because
// std::tolower has undefined behaviour for negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The canonical name of every key, in enumeration order after None.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "none",     "a",        "b",         "c",     "d",     "e",         "f",      "g",         "h",
    "i",        "j",        "k",         "l",     "m",     "n",         "o",      "p",         "q",
    "r",        "s",        "t",         "u",     "v",     "w",         "x",      "y",         "z",
    "0",        "1",        "2",         "3",     "4",     "5",         "6",      "7",         "8",
    "9",        "escape",   "return",    "space", "tab",   "backspace", "delete", "insert",    "home",
    "end",      "pageup",   "pagedown",  "up",    "down",  "left",      "right",  "f1",        "f2",
    "f3",       "f4",       "f5",        "f6",    "f7",    "f8",        "f9",     "f10",       "f11",
    "f12",      "lshift",   "rshift",    "lctrl", "rctrl", "lalt",      "ralt",   "minus",     "equals",
    "lbracket", "rbracket", "semicolon", "quote", "comma", "period",    "slash",  "backslash", "backquote",
};

// Other spellings that are accepted when reading a name. KeyName does not use them, so "esc" is
// read as Key::Escape but written back as "escape".
constexpr std::array<std::pair<std::string_view, Key>, 4> kKeyAliases = {{
    {"back", Key::Escape},
    {"esc", Key::Escape},
    {"enter", Key::Return},
    {"del", Key::Delete},
}};

// Looked up by enumerator value, so the order must match PadButton. Too many entries fail to
// compile, but too few leave empty names at the end without an error.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {
    "None",      "Act",    "Cancel",    "Special",   "SpecialUp", "LShoulder",
    "RShoulder", "Select", "LOptional", "ROptional", "Start",
};

// Bound to the order of PadAxis in the same way: a new axis needs its name at the matching place.
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames = {"None", "MainX", "MainY"};

}  // namespace

// A value outside the table gives the same text as Key::None, so the result can be printed without
// checking the key first.
std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "none";
}

// The search starts at 1, so "none" is not accepted as a key and gives nullopt like an unknown
// name. Canonical names are tried before aliases: "Enter" matches nothing in the table and then
// becomes Key::Return through its alias.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (SameIgnoringCase(name, kKeyNames[i])) return static_cast<Key>(i);
    for (auto& [alias, key] : kKeyAliases)
        if (SameIgnoringCase(name, alias)) return key;
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    auto i = static_cast<std::size_t>(button);
    return i < kPadButtonNames.size() ? kPadButtonNames[i] : "None";
}

// Case is ignored and None is skipped: "lshoulder" matches entry 5, while "none" gives nullopt.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (std::size_t i = 1; i < kPadButtonNames.size(); ++i)
        if (SameIgnoringCase(name, kPadButtonNames[i])) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string_view PadAxisName(PadAxis axis) {
    auto i = static_cast<std::size_t>(axis);
    return i < kPadAxisNames.size() ? kPadAxisNames[i] : "None";
}

// As with the buttons, index 0 cannot be named: "mainy" gives the axis with value 2 and "None"
// gives nullopt.
std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (std::size_t i = 1; i < kPadAxisNames.size(); ++i)
        if (SameIgnoringCase(name, kPadAxisNames[i])) return static_cast<PadAxis>(i);
    return std::nullopt;
}

// The switch has no default, so compilers that check switches over enumerations can point out a
// phase without a name. A value outside the listed ones falls through to "?".
std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// "Unknown" is the name of a real mode, the one before any is set; "?" is kept for values that are
// no mode at all.
std::string_view InputModeName(InputMode mode) {
    switch (mode) {
        case InputMode::Unknown: return "Unknown";
        case InputMode::MouseAndKeyboard: return "MouseAndKeyboard";
        case InputMode::Touch: return "Touch";
        case InputMode::Gamepad: return "Gamepad";
    }
    return "?";
}

}  // namespace engine
