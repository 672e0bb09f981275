// Input: reports in, the frame's state out.
#include "engine/input/input.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

Input* Input::current_ = nullptr;

Input::Input(Engine& engine, ScreenSize headlessScreen)
    : engine_(&engine),
      headlessScreen_(headlessScreen),
      device_(std::make_shared<HeadlessInputDevice>(headlessScreen)) {
    mode_ = StartMode();
    run_ = Engine::runNumber();
    hook_ = engine.AddHook(Phase::Input, [this] { Sync(); });
    current_ = this;
}

Input::~Input() {
    // A newer Input may have taken over as the current one; it must stay in place when the older
    // one goes.
    if (current_ == this) current_ = nullptr;
}

void Input::SetDevice(std::shared_ptr<InputDevice> device) {
    device_ = device ? std::move(device) : std::make_shared<HeadlessInputDevice>(headlessScreen_);
    // Until a Sync has seen some device used, the start mode follows the new device; after that
    // the player's last used mode is kept.
    if (!used_) mode_ = StartMode();
}

// Flips y against the screen height: on a screen 720 high, y = 100 from the top becomes 620 from
// the bottom.
Vec2 Input::FromTopLeft(Vec2 topLeft) const { return {topLeft.x, static_cast<float>(screenSize().height) - topLeft.y}; }

void Input::PointerDown(int finger, Vec2 position) {
    touches_.Down(finger, position);
    if (finger == 0) MouseMoved(position);
    Note(PointerMode(finger));
}

void Input::PointerMove(int finger, Vec2 position) {
    touches_.Move(finger, position);
    if (finger == 0) MouseMoved(position);
    Note(PointerMode(finger));
}

void Input::PointerUp(int finger, Vec2 position) {
    touches_.Up(finger, position);
    if (finger == 0) MouseMoved(position);
    Note(PointerMode(finger));
}

void Input::PointerCancel(int finger) { touches_.Cancel(finger); }

void Input::MouseMoved(Vec2 position) {
    mousePosition_ = position;
    mousePresent_ = true;
    Note(InputMode::MouseAndKeyboard);
}

void Input::KeyPressed(Key key) {
    keys_.Press(static_cast<std::size_t>(key));
    Note(InputMode::MouseAndKeyboard);
}

void Input::KeyReleased(Key key) { keys_.Release(static_cast<std::size_t>(key)); }

void Input::PadButtonChanged(int slot, PadButton button, bool down) {
    pads_.Button(slot, button, down);
    // Only a press counts as use; letting go of a button does not switch the mode.
    if (down) Note(InputMode::Gamepad);
}

void Input::PadAxisChanged(int slot, PadAxis axis, float value) {
    pads_.Axis(slot, axis, value);
    // The sign does not matter: -0.6 counts as use, while 0.3, such as a slightly drifting stick,
    // does not.
    if (std::fabs(value) >= 0.5f) Note(InputMode::Gamepad);
}

void Input::LostFocus() {
    touches_.CancelAll();
    keys_.ReleaseAll();
    pads_.ReleaseAll();
}

Connection Input::AddFeeder(Feeder feeder) { return feeders_.Connect(std::move(feeder)); }

void Input::Sync() {
    bool live = Engine::instance() == engine_ && Engine::runNumber() == run_;
    // When the engine is not the running one, its clock is left alone and the frames are counted
    // on from the last number.
    frame_ = live ? engine_->time().frameCount : frame_ + 1;
    // Feeders go first, so what they report is applied by the synchronisations below, in this same
    // frame.
    feeders_.Raise(*this);

    touches_.Sync();
    keys_.Sync();
    auto changes = pads_.Sync();

    // Taken and cleared before any callback runs, so use that a callback reports counts for the
    // next synchronisation. With several devices used in one frame, the last report wins.
    InputMode used = std::exchange(lastUsed_, InputMode::Unknown);
    for (auto& c : changes) padConnectionChanged_.Raise(c.slot, c.connected);
    if (used != InputMode::Unknown) {
        used_ = true;
        if (used != mode_) {
            // mode_ is replaced before the callbacks run, so a listener that reads mode() already
            // gets the new one.
            InputMode from = std::exchange(mode_, used);
            modeChanged_.Raise(from, used);
        }
    }
}

}  // namespace engine
