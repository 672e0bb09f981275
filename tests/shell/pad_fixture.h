// The pad tests' fixture: a plain scene with a pad connected to the engine's input, a window run until it has
// appeared, a button pressed for a frame and the stick pushed for a frame, each with two frames to act on it;
// the input mode goes back to unknown at the end.
#pragma once

#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "tests/shell/comics_fixture.h"
#include "ui/popup.h"

namespace shelltest {

class PadTest : public ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadPlainScene();
        pad_ = input->PadConnected("Test pad", "test");
        Frames(1);
    }
    void TearDown() override {
        if (auto* manager = VoTech::VoInputManager::current()) manager->SetMode(VoTech::VoInputMode::Unknown);
        ScreenTest::TearDown();
    }
    bool Shown(VoTech::Popup* window) {
        return window && FramesUntil([window] { return window->isReady() && !window->isAppearing(); }) >= 0;
    }
    // A button pressed for a frame, then two frames to act on it.
    void Press(engine::PadButton button) {
        input->PadButtonChanged(pad_, button, true);
        Frames(1);
        input->PadButtonChanged(pad_, button, false);
        Frames(2);
    }
    // The stick pushed for a frame and let go.
    void Push(engine::PadAxis axis, float value) {
        input->PadAxisChanged(pad_, axis, value);
        Frames(1);
        input->PadAxisChanged(pad_, axis, 0);
        Frames(2);
    }
    // A short push of the stick down: the pad's mode comes and the window's navigator takes over.
    void TakeOver() { Push(engine::PadAxis::MainY, -1); }
    // The engine's slot of the test's pad.
    int pad() const { return pad_; }

private:
    int pad_ = -1;
};

}  // namespace shelltest
