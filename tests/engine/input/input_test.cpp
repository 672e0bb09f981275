// Input inside the engine's frame: synchronised at the start of each frame, keys, pads, the input mode and
// its notices, focus loss and the device.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::InputMode;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::TouchPhase;

// Records in its Update what the input shows, to prove that components see the frame's state.
class TouchWatcher final : public engine::Component {
public:
    // Runs once per frame and adds one entry each time, so the index in the list tells the frame.
    // -1 stands for a frame without touches.
    void Update() override {
        auto& touches = engine::Input::current().touches();
        seen.push_back(touches.empty() ? -1 : static_cast<int>(touches.front().phase));
    }
    std::vector<int> seen;
};

// Feeds an 800 by 600 Input by hand. Tests report events between frames, and the engine's next
// frame takes them over at its start, so a report shows in the getters only after Frames has run.
class InputTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = std::make_unique<engine::Input>(eng(), engine::ScreenSize{800, 600});
    }
    void TearDown() override {
        // The input was built on the engine and has to go first.
        input.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::Input> input;
};

TEST_F(InputTest, ComponentsSeeTouchesInTheFrameAfterTheReport) {
    auto* watcher = engine::Object::Create("watcher")->AddComponent<TouchWatcher>();
    Frames(1);
    // Reported after frame 1, so components see it in frame 2. The up comes after frame 3 and
    // shows in frame 4, and frame 5 has no touch left: five frames and five entries.
    input->PointerDown(0, {5, 5});
    Frames(2);
    input->PointerUp(0, {5, 5});
    Frames(2);
    std::vector<int> expected = {-1, static_cast<int>(TouchPhase::Began), static_cast<int>(TouchPhase::Stationary),
                                 static_cast<int>(TouchPhase::Ended), -1};
    EXPECT_EQ(watcher->seen, expected);
    EXPECT_EQ(input->frame(), 5);
}

TEST_F(InputTest, KeysHeldDownAndUp) {
    // One press gives down and held in its first frame and held alone in the next. The release
    // gives up without held for one frame, then nothing.
    input->KeyPressed(Key::B);
    Frames(1);
    EXPECT_TRUE(input->GetKeyDown(Key::B));
    EXPECT_TRUE(input->GetKey(Key::B));
    EXPECT_TRUE(input->anyKeyDown());
    EXPECT_FALSE(input->GetKeyUp(Key::B));
    Frames(1);
    EXPECT_FALSE(input->GetKeyDown(Key::B));
    EXPECT_TRUE(input->GetKey(Key::B));
    input->KeyReleased(Key::B);
    Frames(1);
    EXPECT_TRUE(input->GetKeyUp(Key::B));
    EXPECT_FALSE(input->GetKey(Key::B));
    Frames(1);
    EXPECT_FALSE(input->GetKeyUp(Key::B));
    EXPECT_FALSE(input->GetKey(Key::N));
}

TEST_F(InputTest, ModeFollowsTheDeviceUsedLastWithOneNoticePerChange) {
    EXPECT_EQ(input->mode(), InputMode::MouseAndKeyboard);  // no touch screen
    std::vector<std::pair<InputMode, InputMode>> changes;
    auto sub = input->modeChanged().Connect([&](InputMode from, InputMode to) { changes.emplace_back(from, to); });
    // Connecting a pad is not using it, so this adds no notice to the list. The slot it returns is
    // what later reports have to name.
    int pad = input->PadConnected("pad", "guid");

    input->KeyPressed(Key::A);  // already the mode
    Frames(1);
    // Pointer 0 is the mouse's, so a finger has to be reported under another number to switch the
    // mode to Touch.
    input->PointerDown(1, {1, 1});  // a finger
    Frames(1);
    input->PadAxisChanged(pad, PadAxis::MainX, 0.3f);  // a stick barely pushed does not count
    Frames(1);
    // The direction does not matter, only how far the stick is pushed: -0.8 counts where 0.3 did
    // not.
    input->PadAxisChanged(pad, PadAxis::MainX, -0.8f);
    Frames(1);
    // The mode is Gamepad already, so this use of the pad gives no second notice.
    input->PadButtonChanged(pad, PadButton::Act, true);
    Frames(1);
    input->PointerDown(0, {2, 2});  // the mouse
    Frames(1);
    input->PadButtonChanged(pad, PadButton::Act, false);  // letting go is no use of the pad
    Frames(1);

    std::vector<std::pair<InputMode, InputMode>> expected = {{InputMode::MouseAndKeyboard, InputMode::Touch},
                                                             {InputMode::Touch, InputMode::Gamepad},
                                                             {InputMode::Gamepad, InputMode::MouseAndKeyboard}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(input->mode(), InputMode::MouseAndKeyboard);
}

TEST_F(InputTest, AListenerMayUnsubscribeItselfAndAnotherMaySubscribeDuringTheNotice) {
    int first = 0, late = 0;
    // Both connections live outside the listeners, because the first listener ends its own
    // connection and fills the other while it runs.
    engine::Connection a, b;
    a = input->modeChanged().Connect([&](InputMode, InputMode) {
        ++first;
        a.Disconnect();
        b = input->modeChanged().Connect([&](InputMode, InputMode) { ++late; });
    });
    input->PointerDown(1, {1, 1});
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);  // added while the notice ran: hears the next one
    // A key switches the mode back from Touch, which gives the second notice. Only the late
    // listener may hear it.
    input->KeyPressed(Key::A);
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(InputTest, StartsInTouchModeOnATouchScreen) {
    // A new device sets the mode at once, without a frame in between. The last argument says that
    // it has a touch screen.
    input->SetDevice(std::make_shared<engine::HeadlessInputDevice>(engine::ScreenSize{800, 600}, true));
    EXPECT_TRUE(input->touchSupported());
    EXPECT_EQ(input->mode(), InputMode::Touch);
    // Null takes the touch screen away again, and the mode goes back with it.
    input->SetDevice(nullptr);
    EXPECT_FALSE(input->touchSupported());
    EXPECT_EQ(input->mode(), InputMode::MouseAndKeyboard);
}

TEST_F(InputTest, PadsConnectAndDisconnectWithNotices) {
    std::vector<std::pair<int, bool>> notices;
    auto sub = input->padConnectionChanged().Connect([&](int slot, bool on) { notices.emplace_back(slot, on); });
    int a = input->PadConnected("first", "g1");
    int b = input->PadConnected("second", "g2");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(input->pad(a)->connected(), false);  // from the next synchronisation
    Frames(1);
    ASSERT_EQ(input->padCount(), 2);
    EXPECT_TRUE(input->pad(a)->connected());
    EXPECT_EQ(input->pad(b)->name(), "second");
    EXPECT_EQ(input->pad(b)->guid(), "g2");
    // Both pads are connected here, and the lower slot wins. Once pad a is gone, the same call
    // gives pad b.
    EXPECT_EQ(input->firstPad(), input->pad(a));

    input->PadButtonChanged(a, PadButton::Start, true);
    input->PadAxisChanged(a, PadAxis::MainY, 3.0f);
    Frames(1);
    EXPECT_TRUE(input->pad(a)->GetButtonDown(PadButton::Start));
    EXPECT_FLOAT_EQ(input->pad(a)->GetAxis(PadAxis::MainY), 1.0f);  // clamped
    EXPECT_FLOAT_EQ(input->pad(a)->GetAxis(PadAxis::None), 0.0f);

    // Start and the axis are still held, so leaving must release them: a game that waits for the
    // up edge would otherwise never get it.
    input->PadDisconnected(a);
    Frames(1);
    EXPECT_FALSE(input->pad(a)->connected());
    EXPECT_TRUE(input->pad(a)->GetButtonUp(PadButton::Start));  // what it held reads released
    EXPECT_FLOAT_EQ(input->pad(a)->GetAxis(PadAxis::MainY), 0.0f);
    EXPECT_EQ(input->firstPad(), input->pad(b));
    input->PadButtonChanged(a, PadButton::Act, true);  // a gone pad reports nothing
    Frames(1);
    EXPECT_FALSE(input->pad(a)->GetButton(PadButton::Act));

    // Slot 0 came free while slot 1 is still taken, so the third pad gets 0 and not a new slot 2.
    EXPECT_EQ(input->PadConnected("third", "g3"), 0);  // takes the free slot
    Frames(1);
    EXPECT_EQ(input->pad(0)->name(), "third");
    // The new pad must not inherit an edge or a held button from the one that had the slot before.
    EXPECT_FALSE(input->pad(0)->GetButtonUp(PadButton::Start));
    // Notices name the slot and not the pad, so the third pad reads {0, true} just as the first
    // did.
    std::vector<std::pair<int, bool>> expected = {{0, true}, {1, true}, {0, false}, {0, true}};
    EXPECT_EQ(notices, expected);
}

TEST_F(InputTest, LosingTheFocusCancelsTouchesAndReleasesKeysAndButtons) {
    int pad = input->PadConnected("pad", "g");
    input->PointerDown(0, {1, 1});
    input->KeyPressed(Key::Space);
    input->PadButtonChanged(pad, PadButton::Act, true);
    Frames(1);
    // The touch must read Canceled and not Ended, so that it cannot be taken for a finished tap.
    // It stays in the list for that one frame and is gone in the next.
    input->LostFocus();
    Frames(1);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(input->GetKeyUp(Key::Space));
    EXPECT_TRUE(input->pad(pad)->GetButtonUp(PadButton::Act));
    Frames(1);
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, TheMouseHoversAndDrivesFingerZero) {
    EXPECT_FALSE(input->mousePresent());
    // A move without a press makes the mouse present but gives no touch.
    input->MouseMoved({40, 30});
    Frames(1);
    EXPECT_TRUE(input->mousePresent());
    EXPECT_EQ(input->mousePosition(), (engine::Vec2{40, 30}));
    EXPECT_EQ(input->touchCount(), 0);
    // Pointer 0 is the mouse pressed, so its position moves the mouse to 41,30 as well. Pointer 2
    // adds a touch and leaves the mouse there.
    input->PointerDown(0, {41, 30});
    input->PointerDown(2, {300, 300});  // a finger does not move the mouse
    Frames(1);
    EXPECT_EQ(input->mousePosition(), (engine::Vec2{41, 30}));
    EXPECT_EQ(input->touchCount(), 2);
}

TEST_F(InputTest, ScreenCursorAndEmulationGoThroughTheDevice) {
    EXPECT_EQ(input->screenSize(), (engine::ScreenSize{800, 600}));
    // The y is turned over against the full height: 600 - 0 = 600 and 600 - 600 = 0, while x stays
    // as it is.
    EXPECT_EQ(input->FromTopLeft({10, 0}), (engine::Vec2{10, 600}));
    EXPECT_EQ(input->FromTopLeft({10, 600}), (engine::Vec2{10, 0}));
    EXPECT_TRUE(input->cursorVisible());
    input->SetCursorVisible(false);
    EXPECT_FALSE(input->cursorVisible());
    // The input and its device are both asked, as the setting has to reach the device and not just
    // be remembered by the input.
    EXPECT_FALSE(input->device().cursorVisible());
    EXPECT_TRUE(input->mouseEmulation());
    input->SetMouseEmulation(false);
    EXPECT_FALSE(input->mouseEmulation());
}

TEST_F(InputTest, FeedersReportAtTheStartOfEachSynchronisationUntilRemoved) {
    std::vector<std::int64_t> frames;
    // Declared before the feeder is added, because the feeder captures it to remove itself while
    // it runs.
    engine::Connection feeder;
    feeder = input->AddFeeder([&](engine::Input& in) {
        // The frame number has already moved on when feeders run, so the first call sees 1. What a
        // feeder reports is taken over in the same frame, unlike a report made between frames.
        frames.push_back(in.frame());
        if (in.frame() == 2) in.PointerDown(0, {1, 1});
        if (in.frame() == 3) feeder.Disconnect();
    });
    Frames(2);
    EXPECT_EQ(input->touchCount(), 1);  // reported in frame 2, seen in frame 2
    Frames(3);
    // The feeder removes itself during frame 3, so frames 4 and 5 add nothing.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(InputTest, AnInputThatEndsLeavesTheEngineRunning) {
    EXPECT_EQ(engine::Input::instance(), input.get());
    input.reset();
    EXPECT_EQ(engine::Input::instance(), nullptr);
    // The engine's frames must go on without calling into the input that is gone.
    Frames(2);
}

TEST(InputNamesTest, NamesRoundTripAndIgnoreCase) {
    // The loops leave out value 0: the name "none" is not accepted as a key or a button, as
    // checked below.
    for (std::size_t i = 1; i < engine::kKeyCount; ++i) {
        auto key = static_cast<Key>(i);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    for (std::size_t i = 1; i < engine::kPadButtonCount; ++i) {
        auto button = static_cast<PadButton>(i);
        EXPECT_EQ(engine::PadButtonFromName(engine::PadButtonName(button)), button);
    }
    // Some keys have a second name besides the one KeyName gives.
    EXPECT_EQ(engine::KeyFromName("BACK"), engine::kBackKey);
    EXPECT_EQ(engine::KeyFromName("Esc"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("enter"), Key::Return);
    EXPECT_EQ(engine::PadButtonFromName("specialup"), PadButton::SpecialUp);
    EXPECT_EQ(engine::PadAxisFromName("mainy"), PadAxis::MainY);
    EXPECT_FALSE(engine::KeyFromName("none"));
    EXPECT_FALSE(engine::PadButtonFromName("None"));
    EXPECT_FALSE(engine::KeyFromName(""));
    EXPECT_EQ(static_cast<int>(PadButton::Start), 10);  // the game's own numbering
}

}  // namespace
