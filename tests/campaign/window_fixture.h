// The map's windows built headless from the game's templates over a save of their own: a window at the map's
// depth, run until it has appeared, and the hero of the current save.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "framework/localization/localization.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"
#include "tests/campaign/map_fixture.h"
#include "tests/campaign/window_layout.h"
#include "ui/popup.h"

namespace campaigntest {

class WindowTest : public MapTest {
protected:
    static constexpr float Z = 20;

    void SetUp() override {
        MapTest::SetUp();
        LoadPlainScene();
    }
    void TearDown() override {
        script.reset();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        MapTest::TearDown();
    }
    static Kestrava::Tome1::GameData::Player& Hero() { return Kestrava::GameData::Save::Current()->Player(); }

    template <class T>
    T* Open(const std::string& templatePath, float z = Z) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, z});
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Runs until the window has appeared completely.
    bool Shown(VoTech::Popup* popup) {
        return popup && FramesUntil([popup] { return popup->isReady() && !popup->isAppearing() && popup->isVisible(); },
                                    240) >= 0;
    }
    // The screen and language of a layout case, with the camera of the game's design height.
    void UseLayout(const LayoutCase& c) {
        engine::Screen::SetSize({c.width, c.height});
        VoTech::Localization::SetCurrentLocale(c.language);
        LoadPlainScene();
        camera()->SetOrthographicSize(384);
    }
    // Plays a script of taps, pad presses and stick pushes into the input.
    void PlayScript(const std::string& text) {
        script = std::make_unique<engine::InputScriptPlayer>(*input, engine::ParseInputScript(text, "test script"));
    }
    // A script line `after` frames from now.
    std::string At(int after, const std::string& event) {
        return std::to_string(eng().time().frameCount + after) + " " + event + "\n";
    }
    engine::Camera* camera() {
        engine::Object* o = eng().FindObject("Main Camera");
        return o ? o->GetComponent<engine::Camera>() : nullptr;
    }

    std::unique_ptr<engine::InputScriptPlayer> script;
};

}  // namespace campaigntest
