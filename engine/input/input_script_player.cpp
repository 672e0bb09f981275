// Plays an input script into the input.
#include "engine/input/input_script_player.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Plays a script by moving one cursor, next_, over its events and reporting each to the input once
// its frame plus delay_ is reached. The input drives this through the feeder, which calls Feed,
// while a log listener sets seen_ when the text of the wait at nextWait_ turns up. An unfinished
// wait keeps the cursor on itself and so holds back everything behind it. When it is over, the
// frames it took go into delay_ and shift the later events.
InputScriptPlayer::InputScriptPlayer(Input& input, InputScript script) : input_(&input), script_(std::move(script)) {
    if (script_.usesPad) pad_ = input.PadConnected("Scripted pad", "scripted");
    feeder_ = input.AddFeeder([this](Input& in) { Feed(in); });
    nextWait_ = NextWait(0);
    listening_ = Log::Subscribe([this](LogLevel, std::string_view message) {
        if (nextWait_ < script_.events.size() && message.find(script_.events[nextWait_].text) != std::string_view::npos)
            seen_ = true;
    });
}

InputScriptPlayer::~InputScriptPlayer() {
    // input_ is a raw pointer, so it is used only while it is still the current input.
    if (Input::instance() != input_) return;
    if (pad_ >= 0) input_->PadDisconnected(pad_);
}

void InputScriptPlayer::Feed(Input& input) {
    using Kind = ScriptedEvent::Kind;
    // delay_ is read anew for each event, so a wait that ends in this call already shifts the ones
    // behind it.
    for (; next_ < script_.events.size() && script_.events[next_].frame + delay_ <= input.frame(); ++next_) {
        const ScriptedEvent& e = script_.events[next_];
        // Returning here skips ++next_, so the next call tries the same wait again.
        if (e.kind == Kind::Wait && !WaitIsOver(e, input.frame())) return;
        Vec2 at = input.FromTopLeft(e.position);
        switch (e.kind) {
            case Kind::Down: input.PointerDown(e.finger, at); break;
            case Kind::Move: input.PointerMove(e.finger, at); break;
            case Kind::Up: input.PointerUp(e.finger, at); break;
            case Kind::Cancel: input.PointerCancel(e.finger); break;
            case Kind::Hover: input.MouseMoved(at); break;
            case Kind::KeyDown: input.KeyPressed(e.key); break;
            case Kind::KeyUp: input.KeyReleased(e.key); break;
            case Kind::PadDown: input.PadButtonChanged(pad_, e.button, true); break;
            case Kind::PadUp: input.PadButtonChanged(pad_, e.button, false); break;
            case Kind::Axis: input.PadAxisChanged(pad_, e.axis, e.value); break;
            case Kind::Quit:
                Log::Info(script_.source + " line " + std::to_string(e.line) + ": quit in frame " +
                          std::to_string(input.frame()));
                Engine::current().Quit();
                break;
            case Kind::Autoplay:
                Log::Info(script_.source + " line " + std::to_string(e.line) + ": autoplay " + (e.on ? "on" : "off"));
                if (autoplay_) autoplay_(e.on);
                break;
            case Kind::Wait: break;
        }
    }
}

bool InputScriptPlayer::WaitIsOver(const ScriptedEvent& wait, std::int64_t frame) {
    const std::int64_t waited = frame - (wait.frame + delay_);
    // With a limit of 5, a wait due in frame 10 holds in frames 10 to 14 and gives up in 15. Text
    // logged before frame 10 ends it at once, with waited at 0.
    if (!seen_ && waited < wait.limit) return false;
    if (!seen_)
        Log::Error(script_.source + " line " + std::to_string(wait.line) + ": waited " + std::to_string(wait.limit) +
                   " frames for \"" + wait.text + "\" in vain; the script goes on");
    else if (waited > 0)
        Log::Info(script_.source + " line " + std::to_string(wait.line) + ": the wait is over in frame " +
                  std::to_string(frame) + ", " + std::to_string(waited) + " frames late");
    // If a wait due in frame 10 ends in 14, delay_ grows by 4 and an event written for frame 12
    // plays in 16.
    delay_ += waited;
    // Cleared after the logging above, because the message about a vain wait quotes the text and
    // can itself match in the listener.
    seen_ = false;
    nextWait_ = NextWait(next_ + 1);
    return true;
}

std::size_t InputScriptPlayer::NextWait(std::size_t from) const {
    while (from < script_.events.size() && script_.events[from].kind != ScriptedEvent::Kind::Wait) ++from;
    return from;
}

}  // namespace engine
