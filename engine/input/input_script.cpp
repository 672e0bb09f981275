// Scripted input: the parser, which also checks that the fingers' downs and ups fit together.
#include "engine/input/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

// Bounds both frame numbers and wait limits, which keeps sums such as frame + 3 far from
// overflowing 64 bits.
constexpr std::int64_t kMaxFrame = 1'000'000'000;

struct Command {
    int line;
    std::string text;  // the line as written, for errors
    std::int64_t frame;
    std::string verb;
    std::vector<std::string> args;
};

// Carriage returns count as blanks, so lines ending in CR LF leave no stray character on their
// last word. Runs of blanks give no empty words.
std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        // Blanks at the end of the text leave start at its end, and this check keeps that from
        // becoming an empty word.
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

template <class T>
bool Number(const std::string& text, T& out) {
    // The whole text must be used up: "12x" stops before the x and is rejected, as is "1.5" when a
    // whole number is read.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // std::from_chars also reads "inf" and "nan", which must not get through as positions or axis
    // values.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Turns commands into events, tracking each finger: who holds it and from which frame it is free again.
class Builder {
public:
    explicit Builder(InputScript& script) : script_(script) {}

    // Commands must come in ascending frame order, because the checks compare each one with the
    // finger state left by those before it. The verb is matched without regard to case, while
    // errors quote it as it was written.
    void Run(const Command& c) {
        const std::string verb = Lower(c.verb);
        if (verb == "tap" || verb == "down") Press(c, verb == "tap");
        else if (verb == "move" || verb == "up" || verb == "cancel") Follow(c, verb);
        else if (verb == "hover") Hover(c);
        else if (verb == "key") KeyPress(c);
        else if (verb == "pad") PadPress(c);
        else if (verb == "axis") PadAxisValue(c);
        else if (verb == "quit") Quit(c);
        else if (verb == "wait") Wait(c);
        else if (verb == "autoplay") Autoplay(c);
        else
            Fail(c, "unknown event \"" + c.verb +
                        "\" (tap, down, move, up, cancel, hover, key, pad, axis, quit, wait or autoplay)");
    }

    // Counts and logs the error but does not stop the parse, so one run shows the errors of all
    // lines.
    void Fail(const Command& c, const std::string& what) {
        ++script_.errors;
        Log::Error(script_.source + " line " + std::to_string(c.line) + ": " + what + " in \"" + c.text + "\"");
    }

private:
    // A "down" blocks the finger through held until its up or cancel. A tap never sets held: its
    // end is known at once, so it only moves freeFrom ahead.
    struct Finger {
        bool held = false;           // by a "down"
        std::int64_t downFrame = 0;  // when it went down
        std::int64_t freeFrom = 1;   // the first frame it may go down again
    };

    // Reads count coordinates (2, or 0 for cancel) and, if there is one argument more, a finger.
    // Without that argument finger stays empty and the caller picks one. On false the error has
    // already been reported.
    bool Position(const Command& c, std::size_t count, Vec2& at, std::optional<int>& finger) {
        if (c.args.size() < count || c.args.size() > count + 1) {
            Fail(c, count == 2 ? "expected <x> <y> and an optional finger" : "expected an optional finger only");
            return false;
        }
        if (count == 2 && (!Number(c.args[0], at.x) || !Number(c.args[1], at.y))) {
            Fail(c, "the position must be two numbers");
            return false;
        }
        if (c.args.size() == count + 1) {
            int f = -1;
            if (!Number(c.args[count], f) || f < 0 || f >= kScriptFingers) {
                Fail(c, "the finger must be a number from 0 to " + std::to_string(kScriptFingers - 1));
                return false;
            }
            finger = f;
        }
        return true;
    }

    void Press(const Command& c, bool tap) {
        Vec2 at;
        std::optional<int> finger;
        if (!Position(c, 2, at, finger)) return;
        // A tap in frame 10 comes up in frame 12, so its finger is free again from frame 13.
        auto free = [&](int f) { return !fingers_[f].held && fingers_[f].freeFrom <= c.frame; };
        if (finger && !free(*finger)) {
            Fail(c, "finger " + std::to_string(*finger) + " is still down in frame " + std::to_string(c.frame));
            return;
        }
        // The lowest free finger is taken: with all fingers free, taps in frames 10 and 11 overlap
        // and get fingers 0 and 1.
        if (!finger) {
            for (int f = 0; f < kScriptFingers && !finger; ++f)
                if (free(f)) finger = f;
            if (!finger) {
                Fail(c, "every finger is down");
                return;
            }
        }
        Finger& state = fingers_[*finger];
        Emit(c, ScriptedEvent::Kind::Down, c.frame, *finger, at);
        if (tap) {
            // The up is emitted ahead of time, possibly before events of earlier frames; the sort
            // at the end of ParseInputScript puts it in its place.
            Emit(c, ScriptedEvent::Kind::Up, c.frame + 2, *finger, at);
            state.freeFrom = c.frame + 3;
        } else {
            state.held = true;
            state.downFrame = c.frame;
        }
    }

    // Handles the verbs that need a finger already down. Without a number it takes the lowest held
    // finger; one that is down through a tap does not count, as the tap brings its own up.
    void Follow(const Command& c, const std::string& verb) {
        Vec2 at;
        std::optional<int> finger;
        if (!Position(c, verb == "cancel" ? 0 : 2, at, finger)) return;
        if (finger && !fingers_[*finger].held) {
            Fail(c, "finger " + std::to_string(*finger) + " is not down");
            return;
        }
        if (!finger) {
            for (int f = 0; f < kScriptFingers && !finger; ++f)
                if (fingers_[f].held) finger = f;
            if (!finger) {
                Fail(c, "no finger is down");
                return;
            }
        }
        Finger& state = fingers_[*finger];
        // A follow-up needs a later frame than the down: a finger that went down in frame 5 can
        // move or come up from frame 6 on.
        if (c.frame <= state.downFrame) {
            Fail(c, "finger " + std::to_string(*finger) + " went down in frame " + std::to_string(state.downFrame) +
                        ": it can move, come up or be canceled from frame " + std::to_string(state.downFrame + 1) +
                        " on");
            return;
        }
        if (verb == "move") {
            Emit(c, ScriptedEvent::Kind::Move, c.frame, *finger, at);
            return;
        }
        Emit(c, verb == "up" ? ScriptedEvent::Kind::Up : ScriptedEvent::Kind::Cancel, c.frame, *finger, at);
        // Only up and cancel get here; a move leaves the finger held. After an up in frame 9 the
        // finger may go down again in frame 10.
        state.held = false;
        state.freeFrom = c.frame + 1;
    }

    void Hover(const Command& c) {
        Vec2 at;
        if (c.args.size() != 2) {
            Fail(c, "expected <x> <y>");
            return;
        }
        if (!Number(c.args[0], at.x) || !Number(c.args[1], at.y)) {
            Fail(c, "the position must be two numbers");
            return;
        }
        // Uses finger 0 but neither checks nor changes its state, so hovering is accepted even
        // while finger 0 is down.
        Emit(c, ScriptedEvent::Kind::Hover, c.frame, 0, at);
    }

    void KeyPress(const Command& c) {
        if (c.args.size() != 1) return Fail(c, "expected one key name");
        auto key = KeyFromName(c.args[0]);
        if (!key) return Fail(c, "unknown key \"" + c.args[0] + "\"");
        // The returned reference is used up before the next Emit, which appends to the same
        // container and could invalidate it.
        ScriptedEvent& down = Emit(c, ScriptedEvent::Kind::KeyDown, c.frame);
        down.key = *key;
        Emit(c, ScriptedEvent::Kind::KeyUp, c.frame + 1).key = *key;
    }

    void PadPress(const Command& c) {
        if (c.args.size() != 1) return Fail(c, "expected one pad button name");
        auto button = PadButtonFromName(c.args[0]);
        if (!button) return Fail(c, "unknown pad button \"" + c.args[0] + "\"");
        Emit(c, ScriptedEvent::Kind::PadDown, c.frame).button = *button;
        Emit(c, ScriptedEvent::Kind::PadUp, c.frame + 1).button = *button;
        // Set only after the command passed its checks, so a script whose pad lines are all wrong
        // does not ask for a pad.
        script_.usesPad = true;
    }

    void PadAxisValue(const Command& c) {
        if (c.args.size() != 2) return Fail(c, "expected an axis name and a value");
        auto axis = PadAxisFromName(c.args[0]);
        if (!axis) return Fail(c, "unknown pad axis \"" + c.args[0] + "\" (MainX or MainY)");
        float value = 0;
        if (!Number(c.args[1], value) || value < -1 || value > 1) return Fail(c, "the axis value must be from -1 to 1");
        ScriptedEvent& e = Emit(c, ScriptedEvent::Kind::Axis, c.frame);
        e.axis = *axis;
        e.value = value;
        script_.usesPad = true;
    }

    void Quit(const Command& c) {
        if (!c.args.empty()) return Fail(c, "quit takes nothing after it");
        Emit(c, ScriptedEvent::Kind::Quit, c.frame);
    }

    void Wait(const Command& c) {
        std::int64_t limit = 0;
        // Needs at least one word after the limit, so a wait cannot have an empty text.
        if (c.args.size() < 2 || !Number(c.args[0], limit) || limit < 1 || limit > kMaxFrame)
            return Fail(c, "expected the frames to wait at most (1 or more) and the text to wait for");
        std::string text;
        // The words are joined with single blanks, so several blanks in the script become one:
        // "level   done" waits for "level done".
        for (std::size_t i = 1; i < c.args.size(); ++i) text += (i > 1 ? " " : "") + c.args[i];
        ScriptedEvent& e = Emit(c, ScriptedEvent::Kind::Wait, c.frame);
        e.text = std::move(text);
        e.limit = limit;
    }

    void Autoplay(const Command& c) {
        // A wrong number of arguments becomes an empty text, which then fails the same check as a
        // wrong word.
        const std::string what = c.args.size() == 1 ? Lower(c.args[0]) : std::string();
        if (what != "on" && what != "off") return Fail(c, "expected on or off");
        Emit(c, ScriptedEvent::Kind::Autoplay, c.frame).on = what == "on";
    }

    // Appends an event and returns it so the caller can fill in the fields of its kind. The frame
    // is passed separately because ups lie after the command's own frame.
    ScriptedEvent& Emit(const Command& c, ScriptedEvent::Kind kind, std::int64_t frame, int finger = 0, Vec2 at = {}) {
        ScriptedEvent e;
        e.frame = frame;
        e.kind = kind;
        e.line = c.line;
        e.finger = finger;
        e.position = at;
        script_.events.push_back(e);
        return script_.events.back();
    }

    InputScript& script_;
    std::array<Finger, kScriptFingers> fingers_{};
};

}  // namespace

// Works in two passes: first every line is split and its frame checked, then the commands run
// through the Builder in frame order. Errors of the first pass are therefore logged before those
// of the second, whatever their line numbers.
InputScript ParseInputScript(std::string_view text, std::string source) {
    InputScript script;
    script.source = std::move(source);
    Builder builder(script);

    std::vector<Command> commands;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <= a text that is empty or ends in a line break yields one last empty line, which is
    // skipped. start then passes the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A # starts a comment anywhere in the line, so the text of a wait cannot contain one.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tokens = Split(line);
        if (tokens.empty()) continue;

        Command c{lineNumber, {}, 0, {}, {}};
        // Rebuilt from the words, so error messages show the line without its comment and with
        // single blanks.
        for (std::size_t i = 0; i < tokens.size(); ++i) c.text += (i ? " " : "") + tokens[i];
        if (tokens.size() < 2) {
            builder.Fail(c, "expected <frame> <event> ...");
            continue;
        }
        if (!Number(tokens[0], c.frame) || c.frame < 1 || c.frame > kMaxFrame) {
            builder.Fail(c, "the frame must be a whole number from 1 on (the first frame is 1)");
            continue;
        }
        c.verb = tokens[1];
        c.args.assign(tokens.begin() + 2, tokens.end());
        commands.push_back(std::move(c));
    }

    // Lines may stand in any order in the script; sorting lets the finger checks follow time.
    // Being stable, it runs commands of the same frame in the order they were written.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    for (const Command& c : commands) builder.Run(c);
    // Needed again because taps and presses emit their ups early: a tap in frame 10 adds its up
    // for frame 12 before a command of frame 11 has run. Events of one frame keep the order they
    // were emitted in.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path) {
    // With an error code the check reports a failure as false instead of throwing. It also turns
    // away directories, which some platforms let a stream open.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("cannot read the input script " + path + ": it is not a readable file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read the input script " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Errors in the script do not give nullopt, which is kept for a file that cannot be opened;
    // callers find them counted in the script's errors.
    return ParseInputScript(text.str(), path);
}

}  // namespace engine
