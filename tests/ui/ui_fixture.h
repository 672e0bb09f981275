// A fresh engine for each interface-toolkit test: an 800 × 600 headless screen and input whose centre is the
// world origin (one pixel a world unit, y up), the content folder, and helpers to run frames until something
// holds and to tap at world points.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/camera.h"
#include "tests/framework/input/input_fixture.h"
#include "ui/ui.h"

namespace uitest {

class UiTest : public inputtest::InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        engine::Resources::Override("Configuration/VoGraphicsConfiguration", "{\"adaptCameraSize\": false}");
        VoTech::RegisterUiComponents();
        camera = MakeCamera("UI Camera", 0);
        camera->object()->SetTag("MainCamera");
    }
    void TearDown() override {
        InputManagerTest::TearDown();
        engine::Resources::UnloadUnused();
    }

    // Steps frames until the condition holds; the number of frames it took, or -1 after `limit` frames.
    int RunUntil(const std::function<bool()>& condition, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frames(1);
        }
        return condition() ? limit : -1;
    }
    // Taps at a world point `after` frames from now (the screen pixel of the point, as a script says it).
    void TapAt(engine::Vec2 world, int after = 1) {
        const std::int64_t frame = eng().time().frameCount + after;
        PlayScript(std::to_string(frame) + " tap " + std::to_string(static_cast<int>(world.x + 400)) + " " +
                   std::to_string(static_cast<int>(300 - world.y)) + "\n");
    }
    // The component of a template's copy at (0, 0, z); null when the template or the component is missing.
    template <class T>
    T* Make(const std::string& templatePath, float z) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, z});
        return o ? o->GetComponent<T>() : nullptr;
    }
    int CountObjects(const std::string& name) {
        int n = 0;
        for (engine::Scene* scene : {&eng().activeScene(), &eng().persistentScene()})
            for (std::size_t i = 0; i < scene->rootCount(); ++i)
                if (scene->root(i)->name() == name && !scene->root(i)->destroying()) ++n;
        return n;
    }

    engine::Camera* camera = nullptr;
};

}  // namespace uitest
