// The SDL window shows what a headless run draws: one small scene through both, compared per pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/software_rasterizer.h"
#include "engine/graphics/texture.h"

namespace {

engine::Object* Quad(const char* name, engine::Vec3 at, float side, engine::Color32 color, engine::Texture* texture = nullptr) {
    engine::Object* o = engine::Object::Create(name);
    o->transform().SetLocalPosition(at);
    engine::Mesh* mesh = engine::Mesh::Create(name);
    float h = side / 2;
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetColors({color, color, color, color});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    o->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    engine::Material* m = engine::Material::Create("VoTech/Sprite");
    m->SetMainTexture(texture);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

// The scene of both runs: a background, a translucent quad over an opaque one, a point-filtered checker
// and a bilinear gradient stretched over a turned quad.
void BuildScene() {
    engine::Object* camera = engine::Object::Create("Camera");
    camera->transform().SetLocalPosition({0, 0, -10});
    auto* c = camera->AddComponent<engine::Camera>();
    c->SetOrthographicSize(32);
    c->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});

    engine::Texture* checker = engine::Texture::Create(4, 4, "checker");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker->SetPixel(x, y, (x + y) % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 255});
    checker->SetFilterMode(engine::FilterMode::Point);
    checker->Apply();
    engine::Texture* gradient = engine::Texture::Create(3, 2, "gradient");
    for (int x = 0; x < 3; ++x) {
        gradient->SetPixel(x, 0, {static_cast<std::uint8_t>(80 * x), 200, 40, 255});
        gradient->SetPixel(x, 1, {250, static_cast<std::uint8_t>(60 * x), 200, 180});
    }
    gradient->Apply();
    Quad("far", {-12, 4, 5}, 30, {230, 60, 60, 255});
    Quad("near", {6, -4, 1}, 30, {60, 90, 230, 140});
    Quad("checker", {30, 16, 0}, 24, {255, 255, 255, 255}, checker);
    engine::Object* turned = Quad("gradient", {-30, -18, 0}, 26, {255, 255, 255, 255}, gradient);
    turned->transform().SetLocalRotation(20);
}

TEST(WindowTest, TheWindowShowsTheHeadlessPictureOfTheSameFrame) {
    engine::Log::SetConsole(false);
    constexpr engine::ScreenSize kSize{96, 64};
    engine::Image headless;
    {
        engine::Engine e;
        engine::HeadlessRenderer renderer(kSize);
        BuildScene();
        for (int i = 0; i < 3; ++i) e.Step(1.0f / 60.0f);
        headless = renderer.Screenshot();
    }
    engine::SdlBackend backend("Kestrava window test", kSize);
    if (!backend.ok()) {
        engine::Log::SetConsole(true);
        GTEST_SKIP() << "no display: " << backend.error();
    }
    {
        engine::Engine e;
        engine::SdlRenderer renderer(backend);
        BuildScene();
        for (int i = 0; i < 3; ++i) {
            backend.PollEvents();
            e.Step(1.0f / 60.0f);
            if (i == 2) renderer.CaptureNextPresent();
            backend.Present();
        }
        ASSERT_TRUE(renderer.captured().has_value());
        const engine::Image& window = *renderer.captured();
        ASSERT_EQ(window.width, headless.width);
        ASSERT_EQ(window.height, headless.height);
        int off = 0;
        for (int y = 0; y < headless.height; ++y)
            for (int x = 0; x < headless.width; ++x) {
                engine::Color32 a = window.At(x, y), b = headless.At(x, y);
                off += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(off, 0) << off << " of " << headless.width * headless.height << " pixels differ";
        // Something of each quad is there: the far red, and the checker's black and white.
        engine::Color32 red = window.At(30, 20);
        EXPECT_GT(red.r, 180);
        EXPECT_LT(red.b, 100);
        EXPECT_EQ(window.At(80, 6).r == 0 || window.At(80, 6).r == 255, true);
    }
    engine::Log::SetConsole(true);
}

// A resized window: the next frame is drawn at the new size, the cameras take its shape, and the window
// shows that frame's picture.
TEST(WindowTest, AResizedWindowDrawsAtItsNewSize) {
    engine::Log::SetConsole(false);
    engine::SdlBackend backend("Kestrava window test", {96, 64});
    if (!backend.ok()) {
        engine::Log::SetConsole(true);
        GTEST_SKIP() << "no display: " << backend.error();
    }
    {
        engine::Engine e;
        engine::SdlRenderer renderer(backend);
        BuildScene();
        auto frame = [&](bool capture) {
            backend.PollEvents();
            e.Step(1.0f / 60.0f);
            if (capture) renderer.CaptureNextPresent();
            backend.Present();
        };
        frame(false);
        SDL_SetWindowSize(backend.window(), 160, 80);
        // The window manager of the virtual display may take a moment to apply the new size.
        for (int i = 0; i < 50 && backend.screenSize() != engine::ScreenSize{160, 80}; ++i) {
            SDL_Delay(10);
            frame(false);
        }
        if (backend.screenSize() != engine::ScreenSize{160, 80}) {
            engine::Log::SetConsole(true);
            GTEST_SKIP() << "this display does not resize windows";
        }
        frame(true);
        EXPECT_EQ(renderer.lastFrame().screen, (engine::ScreenSize{160, 80}));
        ASSERT_TRUE(renderer.captured().has_value());
        EXPECT_EQ(renderer.captured()->width, 160);
        EXPECT_EQ(renderer.captured()->height, 80);
        EXPECT_FLOAT_EQ(engine::Camera::allCameras().at(0)->aspect(), 2.0f);
        EXPECT_TRUE(renderer.captured()->rgba == engine::RasterizeFrame(renderer.lastFrame()).rgba);
    }
    engine::Log::SetConsole(true);
}

}  // namespace
