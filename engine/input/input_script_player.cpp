// Plays an input script into the input.
#include "engine/input/input_script_player.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

InputScriptPlayer::InputScriptPlayer(Input& input, InputScript script) : input_(&input), script_(std::move(script)) {
    if (script_.usesPad) pad_ = input.PadConnected("Scripted pad", "scripted");
    feeder_ = input.AddFeeder([this](Input& in) { Feed(in); });
}

InputScriptPlayer::~InputScriptPlayer() {
    if (Input::instance() != input_) return;
    if (pad_ >= 0) input_->PadDisconnected(pad_);
}

void InputScriptPlayer::Feed(Input& input) {
    using Kind = ScriptedEvent::Kind;
    for (; next_ < script_.events.size() && script_.events[next_].frame <= input.frame(); ++next_) {
        const ScriptedEvent& e = script_.events[next_];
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
                Log::Info(script_.source + " line " + std::to_string(e.line) + ": quit in frame " + std::to_string(input.frame()));
                Engine::current().Quit();
                break;
        }
    }
}

}  // namespace engine
