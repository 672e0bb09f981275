// Desktop input: SDL's mouse (finger 0), touch screens (fingers from 1), keyboard and game controllers
// (connect and disconnect), reported to the engine's Input as they arrive.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/input/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlBackend;

class SdlInput {
public:
    // Registers for the backend's events and becomes the input's device (screen size, touch support, cursor).
    SdlInput(SdlBackend& backend, Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Handle(const SDL_Event& event);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int slot = -1;
        float stick[2] = {};   // x right, y up, after the dead zone
        int dpad[2] = {};      // -1, 0 or 1 for x and y
        bool trigger[2] = {};  // left and right, as buttons
    };

    Vec2 MousePoint(int x, int y) const;
    Vec2 FingerPoint(float x, float y) const;
    void AddController(int deviceIndex);
    void RemoveController(std::int32_t instance);
    void PadButtonEvent(std::int32_t instance, int sdlButton, bool down);
    void PadAxisEvent(std::int32_t instance, int sdlAxis, int value);
    void ReportAxes(Pad& pad);

    SdlBackend* backend_;
    Input* input_;
    Connection handler_;
    bool controllers_ = false;  // the game controller subsystem is up
    bool mouseDown_ = false;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (device, finger) -> finger id
    std::map<std::int32_t, Pad> pads_;                              // by joystick instance id
};

}  // namespace engine
