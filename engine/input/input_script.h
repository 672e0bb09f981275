// Scripted input: what a player would do, frame by frame, for headless runs and tests (`--input FILE`).
//
// One event a line; "#" starts a comment; blank lines are skipped. Frames are the engine's frame numbers
// (the first frame is 1). Positions are screen pixels from the top left (y down).
//
//   <frame> tap <x> <y> [finger]      down in that frame, held through the next, up in the one after
//   <frame> down <x> <y> [finger]     a finger goes down ...
//   <frame> move <x> <y> [finger]     ... moves (from the frame after its down on) ...
//   <frame> up <x> <y> [finger]       ... and comes up (from the frame after its down on)
//   <frame> cancel [finger]           the system takes the finger away (it reads Canceled)
//   <frame> hover <x> <y>             the mouse moves there with no button held (no touch)
//   <frame> key <name>                a key goes down in that frame and up in the next ("escape" or "back"
//                                     is the back key; letters, digits, "space", "return", "f1", ...)
//   <frame> pad <button>              a button of the scripted pad, down for one frame (Act, Cancel, Special,
//                                     SpecialUp, LShoulder, RShoulder, Select, LOptional, ROptional, Start)
//   <frame> axis <MainX|MainY> <value>  a stick of the scripted pad, held at -1..1 until changed
//   <frame> quit                      the run ends after that frame, as when the window is closed (a run
//                                     without --frames ends there; the events after it are never played)
//   <frame> wait <frames> <text>      the script's clock stops in that frame until a log line holding <text>
//                                     (the rest of the line's words, one space apart; a "#" starts a comment)
//                                     has been logged since the wait before it was over (or the script began),
//                                     whatever lines came between; the later lines' frames then count on from
//                                     the frame the text came in (they play as many frames later as it waited).
//                                     After <frames> frames of waiting it gives up with a logged error and
//                                     goes on, so a run never hangs on it
//   <frame> autoplay on|off           the program's own player takes the player's decisions over, or hands
//                                     them back (what that means is the program's: the handler it gives)
//
// Finger 0 plays the mouse (as on desktop, it makes the input mode MouseAndKeyboard); the other fingers are
// touches (mode Touch). Without a finger, "down" and "tap" take the lowest finger that is
// free, and "move", "up" and "cancel" the lowest finger that a "down" holds. A line that cannot be used is
// logged as an error naming the file and line, and left out; the rest of the script still plays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_types.h"

namespace engine {

struct ScriptedEvent {
    enum class Kind { Down, Move, Up, Cancel, Hover, KeyDown, KeyUp, PadDown, PadUp, Axis, Quit, Wait, Autoplay };
    std::int64_t frame = 1;
    Kind kind = Kind::Down;
    int line = 0;
    int finger = 0;
    Vec2 position;  // from the top left
    Key key = Key::None;
    PadButton button = PadButton::None;
    PadAxis axis = PadAxis::None;
    float value = 0;
    std::string text;        // what a wait waits for
    std::int64_t limit = 0;  // the frames a wait waits at most
    bool on = false;         // autoplay on or off
};

struct InputScript {
    std::string source;
    std::vector<ScriptedEvent> events;  // by frame; within a frame in the order written
    int errors = 0;                     // lines that were left out
    bool usesPad = false;
};

inline constexpr int kScriptFingers = 10;

// Errors are logged as "<source> line <n>: <what>".
InputScript ParseInputScript(std::string_view text, std::string source = "input script");
// Nothing (and a logged error) when the file cannot be read.
std::optional<InputScript> LoadInputScript(const std::string& path);

}  // namespace engine
