// Plays an input script into the input: each synchronisation reports the events of its frame (and any that an
// earlier frame should have had, when the player started late). A wait holds the script's clock until its text
// is logged; the frames after it are played as much later as it held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine {

class InputScriptPlayer {
public:
    // Connects a scripted pad when the script uses one.
    InputScriptPlayer(Input& input, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    bool finished() const { return next_ >= script_.events.size(); }
    const InputScript& script() const { return script_; }
    // The frames the script's clock has stood still in its waits so far.
    std::int64_t delay() const { return delay_; }
    // What an "autoplay" line does; without a handler the line is logged and does nothing.
    void SetAutoplayHandler(std::function<void(bool)> handler) { autoplay_ = std::move(handler); }

private:
    void Feed(Input& input);
    // Whether the wait at next_ lets the script go on in this frame.
    bool WaitIsOver(const ScriptedEvent& wait, std::int64_t frame);
    std::size_t NextWait(std::size_t from) const;

    Input* input_;
    InputScript script_;
    std::size_t next_ = 0;
    int pad_ = -1;
    std::int64_t delay_ = 0;
    std::size_t nextWait_ = 0;  // the first wait not over yet
    bool seen_ = false;         // its text has been logged since the wait before it was over
    std::function<void(bool)> autoplay_;
    Connection feeder_;
    Connection listening_;
};

}  // namespace engine
