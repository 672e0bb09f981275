// ChatBase: the dialogue box that story routines and the comics drive. Each call shows one line and returns
// the wait handle of the routine that shows it; the handle finishes once the line has been read (a tap, the
// pad's Act button, or, with a positive wait, that many seconds after the line was typed out). Callers wait
// on each handle before the next call. Close fades the box away and destroys it; a box that never showed a
// line is destroyed at once and Close returns a finished (null) handle.
#pragma once

#include <string_view>

#include "engine/core/routine.h"
#include "render/layout/resolution_aware_behaviour.h"

namespace Kestrava {

class ChatBase : public VoTech::ResolutionAwareBehaviour {
public:
    virtual engine::WaitHandle SpeakLeft(std::string_view icon, std::string_view text, float wait) = 0;
    virtual engine::WaitHandle SpeakLeftLocalized(std::string_view icon, std::string_view key, float wait) = 0;
    virtual engine::WaitHandle SpeakRight(std::string_view icon, std::string_view text, float wait) = 0;
    virtual engine::WaitHandle SpeakRightLocalized(std::string_view icon, std::string_view key, float wait) = 0;
    virtual engine::WaitHandle SpeakEmpty(std::string_view text, float wait) = 0;
    virtual engine::WaitHandle SpeakEmptyLocalized(std::string_view key, float wait) = 0;
    virtual engine::WaitHandle Close() = 0;
};

}  // namespace Kestrava
