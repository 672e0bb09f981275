// Input: the frame's touches, keys and gamepads, and the input mode.
//
// Backends and scripts report what happened (a finger went down, a key came up, a pad connected) as it
// happens; nothing of it shows until the synchronisation at the start of the next frame, which the engine's
// Input phase runs before any component's Start or Update. Within a frame everything reads the same state.
//
//   engine::Input input(engine);                 // one at a time, reached through Input::current()
//   for (const engine::Touch& t : input.touches())
//       if (t.phase == engine::TouchPhase::Ended) ...
//   if (input.GetKeyUp(engine::kBackKey)) ...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/core_types.h"
#include "engine/input/button_edges.h"
#include "engine/input/gamepad_set.h"
#include "engine/input/input_device.h"
#include "engine/input/input_types.h"
#include "engine/input/touch_tracker.h"

namespace engine {

class Input {
public:
    // Becomes the current input and synchronises in the engine's Input phase. The device defaults to a
    // headless one of this screen size.
    explicit Input(Engine& engine, ScreenSize headlessScreen = {});
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input* instance() { return current_; }
    static Input& current() { return *current_; }

    // --- The frame's state ---------------------------------------------------------------------------------

    // Finger 0 is the mouse on desktop; real touches take the ids above it. Sorted by finger id.
    const std::vector<Touch>& touches() const { return touches_.touches(); }
    int touchCount() const { return static_cast<int>(touches_.touches().size()); }
    const Touch* FindTouch(int fingerId) const { return touches_.Find(fingerId); }

    bool GetKey(Key key) const { return keys_.held(static_cast<std::size_t>(key)); }
    bool GetKeyDown(Key key) const { return keys_.down(static_cast<std::size_t>(key)); }
    bool GetKeyUp(Key key) const { return keys_.up(static_cast<std::size_t>(key)); }
    bool anyKeyDown() const { return keys_.anyDown(); }

    // Where the mouse is, pressed or not (hover); mousePresent is false until a mouse reported a position.
    Vec2 mousePosition() const { return mousePosition_; }
    bool mousePresent() const { return mousePresent_; }

    // Gamepads by slot, connected or not (a slot that was used stays listed, reading disconnected).
    int padCount() const { return pads_.count(); }
    const Gamepad* pad(int slot) const { return pads_.pad(slot); }
    const Gamepad* firstPad() const { return pads_.first(); }
    // Raised in the synchronisation that applies a connection (true) or a disconnection (false).
    CallbackList<int, bool>& padConnectionChanged() { return padConnectionChanged_; }

    // The device the player used last: a click, the mouse or a key make MouseAndKeyboard, a finger Touch,
    // a pad button or a stick pushed past half way Gamepad. It starts as Touch on a touch screen, else as
    // MouseAndKeyboard; a change is raised (from, to) in the synchronisation that sees it.
    InputMode mode() const { return mode_; }
    CallbackList<InputMode, InputMode>& modeChanged() { return modeChanged_; }

    // The frame number of the last synchronisation (0 before the first).
    std::int64_t frame() const { return frame_; }

    // --- The platform ----------------------------------------------------------------------------------

    bool touchSupported() const { return device_->touchSupported(); }
    // The switch that lets touches pose as mouse clicks on platforms that do that; it changes nothing here,
    // where touches and the mouse already arrive as one touch list.
    bool mouseEmulation() const { return mouseEmulation_; }
    void SetMouseEmulation(bool on) { mouseEmulation_ = on; }
    bool cursorVisible() const { return device_->cursorVisible(); }
    void SetCursorVisible(bool visible) { device_->SetCursorVisible(visible); }
    ScreenSize screenSize() const { return device_->screenSize(); }
    // A point counted from the top left of the screen (y down), as input's bottom-left screen point.
    Vec2 FromTopLeft(Vec2 topLeft) const;

    // Null puts back a headless device with the original screen size.
    void SetDevice(std::shared_ptr<InputDevice> device);
    InputDevice& device() { return *device_; }

    // --- Reports (backends and scripts) -----------------------------------------------------------------

    // A pointer: finger 0 is the mouse (MouseAndKeyboard), others are touches (Touch).
    void PointerDown(int finger, Vec2 position);
    void PointerMove(int finger, Vec2 position);
    void PointerUp(int finger, Vec2 position);
    void PointerCancel(int finger);
    void MouseMoved(Vec2 position);
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    int PadConnected(std::string name, std::string guid) { return pads_.Connect(std::move(name), std::move(guid)); }
    void PadDisconnected(int slot) { pads_.Disconnect(slot); }
    void PadButtonChanged(int slot, PadButton button, bool down);
    void PadAxisChanged(int slot, PadAxis axis, float value);
    // The application lost the focus: touches are canceled, keys and pad buttons released.
    void LostFocus();

    // Feeders report their events at the start of every synchronisation, in the order added (the input
    // script player is one).
    using Feeder = std::function<void(Input&)>;
    [[nodiscard]] Connection AddFeeder(Feeder feeder);

    // Runs a synchronisation now; the engine does it in every frame's Input phase.
    void Sync();

private:
    void Note(InputMode mode) { lastUsed_ = mode; }
    InputMode StartMode() const { return touchSupported() ? InputMode::Touch : InputMode::MouseAndKeyboard; }
    static InputMode PointerMode(int finger) { return finger == 0 ? InputMode::MouseAndKeyboard : InputMode::Touch; }

    static Input* current_;
    Engine* engine_;
    std::uint64_t run_ = 0;  // the engine's run number, to tell it from a later engine at the same address
    ScreenSize headlessScreen_;
    std::shared_ptr<InputDevice> device_;
    TouchTracker touches_;
    ButtonEdges<kKeyCount> keys_;
    GamepadSet pads_;
    Vec2 mousePosition_;
    bool mousePresent_ = false;
    bool mouseEmulation_ = true;
    InputMode mode_ = InputMode::Unknown;
    InputMode lastUsed_ = InputMode::Unknown;  // since the last synchronisation
    bool used_ = false;                        // any device was used since the start
    std::int64_t frame_ = 0;
    CallbackList<InputMode, InputMode> modeChanged_;
    CallbackList<int, bool> padConnectionChanged_;
    CallbackList<Input&> feeders_;
    Connection hook_;
};

}  // namespace engine
