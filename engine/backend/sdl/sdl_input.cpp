// Desktop input through SDL.
#include "engine/backend/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Sticks rest a little off centre; below this share of full travel they read 0.
constexpr float kDeadZone = 0.2f;
// Triggers read as buttons, with a gap between press and release so that a half-pressed trigger does not
// chatter.
constexpr int kTriggerPress = 16000;
constexpr int kTriggerRelease = 8000;

// The screen in pixels, as drawing sees it: the renderer's logical size when one is set, else its output.
ScreenSize RendererSize(SDL_Renderer* renderer) {
    // SDL reports a logical size of 0 by 0 when none is set, which leads to the output size.
    int w = 0, h = 0;
    if (!renderer) return {};
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

// What Input asks about the screen and cursor. It copies the backend's renderer pointer once
// without owning it, so it must not be used after the backend is gone.
class SdlInputDevice final : public InputDevice {
public:
    explicit SdlInputDevice(SdlBackend& backend) : renderer_(backend.renderer()) {}
    ScreenSize screenSize() const override { return RendererSize(renderer_); }
    bool touchSupported() const override { return SDL_GetNumTouchDevices() > 0; }
    bool cursorVisible() const override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
    void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

private:
    SDL_Renderer* renderer_;
};

// Directional pad buttons are missing because PadButtonEvent turns them into axes, and triggers
// because SDL sends those as axes. Other buttons give nullopt and are ignored.
std::optional<PadButton> PadButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::Act;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::Cancel;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::Special;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::SpecialUp;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Select;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return std::nullopt;
    }
}

// SDL's range is -32768 to 32767, so the lowest value falls just past -1 and is clamped. 6000
// reads about 0.18 and becomes 0, while 16384 gives 0.5. Values past the dead zone are not
// rescaled, so the output jumps from 0 to about 0.2.
float Stick(int value) {
    float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

}  // namespace

SdlInput::SdlInput(SdlBackend& backend, Input& input) : backend_(&backend), input_(&input) {
    input.SetDevice(std::make_shared<SdlInputDevice>(backend));
    // Failure here costs only the gamepads; mouse, touch and keys still work. Pads already plugged
    // in need no scan, since SDL announces them with added events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) controllers_ = true;
    else Log::Warning(std::string("no gamepads: ") + SDL_GetError());
    // The lambda holds `this`, so the connection must end no later than this object.
    handler_ = backend.AddEventHandler([this](const SDL_Event& e) { Handle(e); });
}

SdlInput::~SdlInput() {
    // Controllers are closed while their subsystem still runs.
    for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // input_ is compared before it is used: if another Input is current, or none, the pointer may
    // be stale and is left alone. Otherwise the device, with its renderer pointer, is taken away.
    if (Input::instance() == input_) input_->SetDevice(nullptr);
}

Vec2 SdlInput::MousePoint(int x, int y) const {
    // Mouse events come in window points; the screen may have more pixels (high density) unless the renderer
    // already maps them to its logical size.
    float sx = 1, sy = 1;
    int lw = 0, lh = 0, ww = 0, wh = 0;
    SDL_Renderer* renderer = backend_->renderer();
    if (renderer) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    // Scales only when no logical size is set. An 800 by 600 window with 1600 by 1200 pixels gives
    // a factor of 2, so the point (100, 50) becomes (200, 100).
    if (renderer && (lw <= 0 || lh <= 0) && backend_->window()) {
        SDL_GetWindowSize(backend_->window(), &ww, &wh);
        ScreenSize out = RendererSize(renderer);
        // A window without area keeps the factor at 1 instead of dividing by zero.
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(out.width) / static_cast<float>(ww);
            sy = static_cast<float>(out.height) / static_cast<float>(wh);
        }
    }
    return input_->FromTopLeft({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

// SDL gives finger positions as shares of the window from 0 to 1: (0.5, 0.25) on a 1600 by 1200
// screen is (800, 300).
Vec2 SdlInput::FingerPoint(float x, float y) const {
    ScreenSize size = input_->screenSize();
    return input_->FromTopLeft({x * static_cast<float>(size.width), y * static_cast<float>(size.height)});
}

// Turns each SDL event into calls on Input. The left mouse button is pointer 0 and fingers take
// ids from 1, so the two cannot collide.
void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. They are skipped because the finger
            // events already report the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            input_->PointerDown(0, MousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a known press is dropped, as happens when focus was lost while the
            // button was held.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            input_->PointerUp(0, MousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mouseDown_) input_->PointerMove(0, MousePoint(e.motion.x, e.motion.y));
            else input_->MouseMoved(MousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            // The reverse case: touches SDL makes out of the mouse, already handled as pointer 0.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int id = 1;
            // Finds the lowest id not in use. The first loop puts id one above the highest, the
            // second looks for a gap below it: with 1 and 3 held, id starts at 4 and becomes 2;
            // with 1 and 2 held it stays 3.
            for (auto& [key, used] : fingers_) id = std::max(id, used + 1);
            for (int candidate = 1; candidate < id; ++candidate)
                if (std::none_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == candidate; })) {
                    id = candidate;
                    break;
                }
            fingers_[{e.tfinger.touchId, e.tfinger.fingerId}] = id;
            input_->PointerDown(id, FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            // Fingers not in the map are ignored, such as those still down after a focus loss
            // emptied it.
            if (auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId}); it != fingers_.end())
                input_->PointerMove(it->second, FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId}); it != fingers_.end()) {
                input_->PointerUp(it->second, FingerPoint(e.tfinger.x, e.tfinger.y));
                fingers_.erase(it);
            }
            break;
        case SDL_KEYDOWN:
            // Held keys repeat their down event; only the first counts as a press.
            if (e.key.repeat) break;
            if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input_->KeyPressed(k);
            break;
        case SDL_KEYUP:
            if (Key k = KeyOf(e.key.keysym.sym); k != Key::None) input_->KeyReleased(k);
            break;
        // `which` is a device index here but an instance id in the removed, button and axis
        // events, so AddController has to look the instance up.
        case SDL_CONTROLLERDEVICEADDED: AddController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: RemoveController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButtonEvent(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: PadAxisEvent(e.caxis.which, e.caxis.axis, e.caxis.value); break;
        case SDL_WINDOWEVENT:
            // Releases may go to another window from now on, so held pointers are forgotten. A
            // button or finger released later is then ignored instead of being reported twice.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->LostFocus();
                mouseDown_ = false;
                fingers_.clear();
            }
            break;
        default: break;
    }
}

// Joysticks without a controller mapping are passed over. Pads are keyed by instance id, which
// stays the same while device indices shift as others come and go.
void SdlInput::AddController(int deviceIndex) {
    if (!controllers_ || !SDL_IsGameController(deviceIndex)) return;
    std::int32_t instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (pads_.contains(instance)) return;  // controllers present at start are announced twice
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("cannot open a gamepad: ") + SDL_GetError());
        return;
    }
    // The GUID text takes 32 characters and a terminator, so it fits the buffer uncut.
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid, sizeof guid);
    const char* name = SDL_GameControllerName(controller);
    Pad pad;
    pad.controller = controller;
    // Input picks the slot, and later reports for this pad carry it. SDL may have no name for the
    // device, hence the stand-by text.
    pad.slot = input_->PadConnected(name ? name : "gamepad", guid);
    pads_[instance] = pad;
    Log::Info(std::string("gamepad connected: ") + (name ? name : "gamepad"));
}

void SdlInput::RemoveController(std::int32_t instance) {
    auto it = pads_.find(instance);
    // Pads that were never opened are removed too, and have nothing to undo.
    if (it == pads_.end()) return;
    input_->PadDisconnected(it->second.slot);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    Log::Info("gamepad disconnected");
}

// Directional buttons become axis values: dpad[0] is horizontal, dpad[1] vertical, each -1, 0 or 1
// with right and up positive. The other buttons go to Input as buttons.
void SdlInput::PadButtonEvent(std::int32_t instance, int sdlButton, bool down) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    int* dpad = nullptr;
    int direction = 0;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad = &pad.dpad[0];
            direction = -1;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad = &pad.dpad[0];
            direction = 1;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad = &pad.dpad[1];
            direction = -1;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            dpad = &pad.dpad[1];
            direction = 1;
            break;
        default: break;
    }
    if (dpad) {
        // The latest press wins, and a release clears the axis only if its own direction is still
        // in force. Left, then right, then letting go of left keeps 1; letting go of right gives
        // 0.
        if (down) *dpad = direction;
        else if (*dpad == direction) *dpad = 0;
        ReportAxes(pad);
        return;
    }
    if (auto button = PadButtonOf(sdlButton)) input_->PadButtonChanged(pad.slot, *button, down);
}

void SdlInput::PadAxisEvent(std::int32_t instance, int sdlAxis, int value) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.stick[0] = Stick(value);
            ReportAxes(pad);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Negated so that up is positive, matching the directional pad.
            pad.stick[1] = -Stick(value);
            ReportAxes(pad);
            break;  // SDL's y points down
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            int side = sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
            // The threshold depends on the current state. Pulling to 12000 does nothing, 17000
            // presses, easing back to 12000 holds, and 7000 releases.
            bool pressed = pad.trigger[side] ? value > kTriggerRelease : value > kTriggerPress;
            // Axis events arrive for small movements as well, so Input hears only of a change in
            // state.
            if (pressed != pad.trigger[side]) {
                pad.trigger[side] = pressed;
                input_->PadButtonChanged(pad.slot, side == 0 ? PadButton::LOptional : PadButton::ROptional, pressed);
            }
            break;
        }
        default: break;
    }
}

void SdlInput::ReportAxes(Pad& pad) {
    // The directional pad, when pressed, speaks for the stick.
    for (int i = 0; i < 2; ++i) {
        // The stick's value is kept while the pad overrides it. With the stick at 0.6, pressing
        // left reports -1, and letting go reports 0.6 again without a new stick event.
        float value = pad.dpad[i] != 0 ? static_cast<float>(pad.dpad[i]) : pad.stick[i];
        input_->PadAxisChanged(pad.slot, i == 0 ? PadAxis::MainX : PadAxis::MainY, value);
    }
}

}  // namespace engine
