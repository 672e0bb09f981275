// A fresh engine for the comics and dialogue-box tests: a 1366 × 768 headless screen (one pixel a world unit,
// the origin at its centre), input, the silent audio device, the content folder, the first campaign's components, and
// helpers to tap, to run frames until something holds and to read the scenes loaded so far; a tap on a button by code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/tome1/tome1.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "model/books/products_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/shell/game_content_fixture.h"

namespace shelltest {

// Taps its button from its own update, once, and goes: a tap made inside the next frame, so that whatever
// polls the button that frame sees it fire (nothing on a hidden or disabled button).
class TapInFrame final : public engine::Component {
public:
    void Update() override {
        if (VoTech::VoSpriteButton* b = button.get()) b->Tap();
        engine::Destroy(object());
    }
    engine::Ref<VoTech::VoSpriteButton> button;
};

class ScreenTest : public shelltest::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        engine::Screen::SetSize({1366, 768});
        Kestrava::GameData::ProductsManager::SetCurrentProductId(Kestrava::GameData::ProductsManager::Tome1);
        input = std::make_unique<engine::Input>(eng(), engine::ScreenSize{1366, 768});
        audio = std::make_unique<engine::Audio>(eng(), std::make_unique<engine::SilentAudioDevice>());
    }
    void TearDown() override {
        engine_.reset();
        input.reset();
        audio.reset();
        engine::Screen::SetSize({1366, 768});
        GameContentTest::TearDown();
    }

    // A scene of its own with the main camera (orthographic size 384) and a graphics core.
    void LoadPlainScene(const std::string& name = "plain") {
        eng().LoadSceneNow(name, nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
             "components": [{"type": "Camera", "orthographicSize": 384}]},
            {"name": "Graphics", "components": [{"type": "VoGraphicsCore"}]}]})"));
    }
    // A tap in the middle of the screen: down in the next frame, up in the one after.
    void Tap() {
        input->PointerDown(1, {683, 384});
        Frames(1);
        input->PointerUp(1, {683, 384});
        Frames(1);
    }
    // Frames until the condition holds: the frames it took, or -1 past the limit.
    int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frames(1);
        }
        return condition() ? limit : -1;
    }
    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> out;
        for (const std::string& line : logged)
            if (auto at = line.find("scene loaded: "); at != std::string::npos) out.push_back(line.substr(at + 14));
        return out;
    }

    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::Audio> audio;
};

}  // namespace shelltest
