// A fresh engine with an 800 × 600 headless input and screen for each input-manager test, and helpers for
// cameras, layers and fingers.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "framework/input/vo_input_manager.h"
#include "tests/engine/core/engine_fixture.h"

namespace inputtest {

class InputManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize({800, 600});
        input = std::make_unique<engine::Input>(eng(), engine::ScreenSize{800, 600});
    }
    void TearDown() override {
        script.reset();
        engine_.reset();  // the manager's helper ends with the engine and gives its layers and touches back
        input.reset();
        EngineTest::TearDown();
    }

    VoTech::VoInputManager& manager() { return *VoTech::VoInputManager::current(); }

    // An orthographic camera whose world point equals the screen point minus `offset` (half the screen by
    // default, so the screen's centre is the world origin).
    engine::Camera* MakeCamera(const std::string& name, float depth, engine::Vec2 at = {0, 0}) {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetLocalPosition({at.x, at.y, -100});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(300);
        camera->SetDepth(depth);
        return camera;
    }

    // A layer that takes the touches beginning inside the world rectangle.
    VoTech::VoInputLayer* MakeLayer(float z, engine::Camera* camera, engine::Rect area) {
        VoTech::VoInputLayer* layer = manager().CreateLayer(z, camera);
        layer->AreaCheckDelegate = [area](engine::Vec3 p) { return area.Contains({p.x, p.y}); };
        return layer;
    }

    void PlayScript(const std::string& text) {
        script = std::make_unique<engine::InputScriptPlayer>(*input, engine::ParseInputScript(text, "test script"));
    }

    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::InputScriptPlayer> script;
};

}  // namespace inputtest
