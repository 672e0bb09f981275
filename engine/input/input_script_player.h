// Plays an input script into the input: each synchronisation reports the events of its frame (and any that an
// earlier frame should have had, when the player started late).
#pragma once

#include <cstddef>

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

private:
    void Feed(Input& input);

    Input* input_;
    InputScript script_;
    std::size_t next_ = 0;
    int pad_ = -1;
    Connection feeder_;
};

}  // namespace engine
