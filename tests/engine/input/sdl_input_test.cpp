// Desktop input through SDL, with SDL's dummy video driver: the mouse as finger 0, touch screens as further
// fingers, keys, game controllers (a virtual one) and focus loss.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::TouchPhase;

// Runs the whole way from SDL's event queue to the input. Push puts a made-up event in the queue;
// Frame lets the backend read the queue, with SdlInput turning the events into reports on the
// Input, and then runs an engine frame that makes them visible. The window is 320 by 240, and
// SDL's y counts down from the top, so a y of 20 is expected as 240 - 20 = 220.
class SdlInputTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // SDL reads this when its video part starts, so it has to be set before the backend is
        // made. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineTest::SetUp();
        backend = std::make_unique<engine::SdlBackend>("input test", engine::ScreenSize{320, 240});
        ASSERT_TRUE(backend->ok()) << backend->error();
        input = std::make_unique<engine::Input>(eng());
        sdl = std::make_unique<engine::SdlInput>(*backend, *input);
        // Starting up can leave events of the window in the queue; without the flush they would
        // mix with the test's own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The SdlInput was built on both the backend and the input, so it goes before either of
        // them.
        sdl.reset();
        input.reset();
        backend.reset();
        EngineTest::TearDown();
    }
    // SDL copies the event into its queue, so the address of the parameter is good enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // The backend's event pass, then a frame.
    void Frame() {
        // The events have to be read before the frame starts, or they would show one frame later.
        backend->PollEvents();
        Frames(1);
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled: motion
        // for moves, button for presses and releases.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels, with y
    // from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    std::unique_ptr<engine::SdlBackend> backend;
    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::SdlInput> sdl;
};

// The input was made without a size, so the 320 by 240 can only come from the backend.
TEST_F(SdlInputTest, TheScreenIsTheRenderersOutput) { EXPECT_EQ(input->screenSize(), (engine::ScreenSize{320, 240})); }

TEST_F(SdlInputTest, TheLeftButtonDrivesFingerZeroFromTheLowerLeft) {
    Push(Mouse(SDL_MOUSEMOTION, 10, 20));
    Frame();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_EQ(input->mousePosition(), (engine::Vec2{10, 220}));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->touches()[0].position, (engine::Vec2{10, 220}));
    Push(Mouse(SDL_MOUSEMOTION, 30, 20));
    Frame();
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Moved);
    // The mouse went from x 10 to 30 at the same height, so the step is 20,0.
    EXPECT_EQ(input->touches()[0].deltaPosition, (engine::Vec2{20, 0}));
    // The release comes at a new place without a move before it, and the touch must end there: 240
    // - 21 = 219.
    Push(Mouse(SDL_MOUSEBUTTONUP, 31, 21));
    Frame();
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input->touches()[0].position, (engine::Vec2{31, 219}));
    EXPECT_EQ(input->mode(), engine::InputMode::MouseAndKeyboard);
}

TEST_F(SdlInputTest, TouchScreensAddFingersAndTheirMouseShadowsAreIgnored) {
    // 0.5 of 320 is 160, and 0.25 of 240 is 60 from the top, so 180 from the bottom. SDL's own ids
    // are mapped to small ones from 1 on, as 0 is kept for the mouse.
    Push(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 160, 60, SDL_TOUCH_MOUSEID));  // what SDL makes of the same touch
    Push(Finger(SDL_FINGERDOWN, 1002, 0.0f, 1.0f));
    Frame();
    // A third touch here would mean that the mouse event SDL makes from a touch had come through
    // as finger 0.
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->touches()[0].fingerId, 1);
    EXPECT_EQ(input->touches()[0].position, (engine::Vec2{160, 180}));
    EXPECT_EQ(input->touches()[1].fingerId, 2);
    EXPECT_EQ(input->touches()[1].position, (engine::Vec2{0, 0}));
    EXPECT_EQ(input->mode(), engine::InputMode::Touch);

    Push(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERMOTION, 1002, 0.1f, 1.0f));
    Frame();
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input->touches()[1].phase, TouchPhase::Moved);
    // Finger 1001 showed as Ended in the frame before, so its number 1 is free, and it is used
    // before a new 3.
    Push(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));  // takes the id that came free
    Frame();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->touches()[0].fingerId, 1);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Began);
    Push(Finger(SDL_FINGERMOTION, 5555, 0.5f, 0.5f));  // never went down
    Frame();
    // Still the fingers 1 and 2: a motion from an unknown finger must not start a touch.
    EXPECT_EQ(input->touchCount(), 2);
}

TEST_F(SdlInputTest, KeysByCodeWithTheAndroidBackButtonAsEscape) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_b));
    Frame();
    EXPECT_TRUE(input->GetKeyDown(engine::kBackKey));
    EXPECT_TRUE(input->GetKeyDown(Key::B));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_b, true));  // a repeat is no new press
    // The release of the back button goes through the same mapping as its press, or the key would
    // stay held.
    Push(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
    Frame();
    EXPECT_FALSE(input->GetKeyDown(Key::B));
    EXPECT_TRUE(input->GetKey(Key::B));
    EXPECT_TRUE(input->GetKeyUp(engine::kBackKey));

    EXPECT_EQ(engine::KeyOf(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(engine::KeyOf(SDLK_n), Key::N);
    EXPECT_EQ(engine::KeyOf(SDLK_7), Key::Digit7);
    EXPECT_EQ(engine::KeyOf(SDLK_F12), Key::F12);
    // The Enter key of the number pad gives the same key as the main one, and a key without a
    // match gives None.
    EXPECT_EQ(engine::KeyOf(SDLK_KP_ENTER), Key::Return);
    EXPECT_EQ(engine::KeyOf(SDLK_CAPSLOCK), Key::None);
}

TEST_F(SdlInputTest, LosingTheFocusCancelsTheMouseTouch) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    // Both events are read in the same pass, after the focus is lost, so the cancel must win over
    // this release.
    Push(Mouse(SDL_MOUSEBUTTONUP, 5, 5));  // the release after the focus went is no tap
    Frame();
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(input->GetKeyUp(Key::Space));
}

TEST_F(SdlInputTest, TheCursorIsSdls) {
    input->SetCursorVisible(false);
    // SDL_QUERY only asks for the state and changes nothing, so this shows what SDL itself was
    // told.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_FALSE(input->cursorVisible());
    input->SetCursorVisible(true);
    EXPECT_TRUE(input->cursorVisible());
}

TEST_F(SdlInputTest, AGameControllerConnectsPressesAndDisconnects) {
    // The dummy driver's window never has the focus, and without it SDL holds pad input back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The braces set the fields not named below to zero, which leaves the optional callbacks
    // unset.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // The result is a device index, needed again to detach the pad, or a negative number on
    // failure.
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test opens the joystick for itself, because SDL's calls that set virtual buttons and
    // axes need an open handle.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Frame();
    Frame();
    ASSERT_EQ(input->padCount(), 1);
    const engine::Gamepad* pad = input->pad(0);
    EXPECT_TRUE(pad->connected());
    EXPECT_EQ(pad->name(), "Test pad");
    EXPECT_FALSE(pad->guid().empty());

    // These calls only store the new state. SDL turns it into events when the joysticks are next
    // updated, which happens in the event pass of Frame.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's y axis grows downwards, so the lowest value is the stick pushed fully away. It must
    // read 1.0 like the other end of the range, though -32768 lies one step further out than
    // 32767.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    // SDL reports the trigger as an axis, but the engine shows it as the button LOptional once it
    // is pulled.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_TRUE(pad->GetButtonDown(PadButton::Act));
    EXPECT_TRUE(pad->GetButtonDown(PadButton::LOptional));
    EXPECT_FLOAT_EQ(pad->GetAxis(PadAxis::MainX), 1.0f);
    EXPECT_FLOAT_EQ(pad->GetAxis(PadAxis::MainY), 1.0f);  // stick pushed away: up
    EXPECT_EQ(input->mode(), engine::InputMode::Gamepad);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    // 3000 of 32767 is about 0.09. The stick stays there until the end, so the 0.0 read after the
    // directional pad is let go shows that the dead zone swallows it.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    Frame();
    EXPECT_TRUE(pad->GetButtonUp(PadButton::Act));
    EXPECT_FLOAT_EQ(pad->GetAxis(PadAxis::MainX), -1.0f);  // the directional pad speaks for the stick
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    Frame();
    EXPECT_FLOAT_EQ(pad->GetAxis(PadAxis::MainX), 0.0f);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // The removal has to pass through SDL's events and then a synchronisation before the slot
    // reads as not connected.
    Frame();
    Frame();
    EXPECT_FALSE(input->pad(0)->connected());
}

}  // namespace
