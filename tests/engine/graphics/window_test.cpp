// The SDL window shows what a headless run draws: scenes of every kind of draw the software renderer knows,
// through the window's renderer and through the software renderer, held to the pictures' tolerance.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/software_rasterizer.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/picture_difference.h"

namespace {

engine::Object* Quad(const char* name, engine::Vec3 at, float side, engine::Color32 color,
                     engine::Texture* texture = nullptr, const char* shader = "VoTech/Sprite") {
    engine::Object* o = engine::Object::Create(name);
    o->transform().SetLocalPosition(at);
    engine::Mesh* mesh = engine::Mesh::Create(name);
    float h = side / 2;
    mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetColors({color, color, color, color});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    o->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    engine::Material* m = engine::Material::Create(shader);
    m->SetMainTexture(texture);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
    return o;
}

engine::Material* MaterialOf(engine::Object* o) {
    return o->GetComponent<engine::MeshRenderer>()->sharedMaterials().at(0);
}

void Camera(engine::Color background) {
    engine::Object* camera = engine::Object::Create("Camera");
    camera->transform().SetLocalPosition({0, 0, -10});
    auto* c = camera->AddComponent<engine::Camera>();
    c->SetOrthographicSize(32);
    c->SetBackgroundColor(background);
}

// A checker of side × side texels in squares of `square` texels.
engine::Texture* Checker(int side, engine::FilterMode filter, int square = 1) {
    engine::Texture* t = engine::Texture::Create(side, side, "checker");
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->SetPixel(
                x, y,
                (x / square + y / square) % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 255});
    t->SetFilterMode(filter);
    t->Apply();
    return t;
}

engine::Texture* Gradient() {
    engine::Texture* t = engine::Texture::Create(3, 2, "gradient");
    for (int x = 0; x < 3; ++x) {
        t->SetPixel(x, 0, {static_cast<std::uint8_t>(80 * x), 200, 40, 255});
        t->SetPixel(x, 1, {250, static_cast<std::uint8_t>(60 * x), 200, 180});
    }
    t->Apply();
    return t;
}

// A background, a translucent quad over an opaque one, a point-filtered checker and a bilinear gradient
// stretched over a turned quad. Gives the checker.
engine::Texture* PlainScene() {
    Camera({0.1f, 0.2f, 0.3f, 1});
    Quad("far", {-12, 4, 5}, 30, {230, 60, 60, 255});
    Quad("near", {6, -4, 1}, 30, {60, 90, 230, 140});
    engine::Texture* checker = Checker(4, engine::FilterMode::Point);
    Quad("checker", {30, 16, 0}, 24, {255, 255, 255, 255}, checker);
    engine::Object* turned = Quad("gradient", {-30, -18, 0}, 26, {255, 255, 255, 255}, Gradient());
    turned->transform().SetLocalRotation(20);
    return checker;
}

// What a material can ask beyond a plain sprite: a repeating texture tiled three times and scrolled by its
// shift, a clamped one stretched past its edges, a tint, additive glow, and colour and alpha from two pictures.
void MaterialScene() {
    Camera({0.05f, 0.05f, 0.1f, 1});
    engine::Object* tiled =
        Quad("tiled", {-24, 12, 4}, 28, {255, 255, 255, 255}, Checker(8, engine::FilterMode::Bilinear));
    MaterialOf(tiled)->SetTextureScale(engine::kMainTex, {3, 2});
    MaterialOf(tiled)->SetFloat("Shift", 0.37f);
    engine::Texture* clamped = Gradient();
    clamped->SetWrapMode(engine::WrapMode::Clamp);
    engine::Object* stretched = Quad("clamped", {20, 14, 3}, 26, {255, 255, 255, 255}, clamped);
    MaterialOf(stretched)->SetTextureScale(engine::kMainTex, {2, 2});
    MaterialOf(stretched)->SetTextureOffset(engine::kMainTex, {-0.5f, -0.5f});
    engine::Object* tinted = Quad("tinted", {-22, -16, 2}, 22, {255, 255, 255, 255}, Gradient());
    MaterialOf(tinted)->SetColorTint({0.5f, 1.0f, 0.8f, 0.7f});
    Quad("glow", {0, 0, 1}, 30, {200, 120, 60, 160}, Checker(2, engine::FilterMode::Bilinear),
         "VoTech/Particles Additive");
    engine::Texture* alpha = engine::Texture::Create(2, 2, "alpha");
    alpha->SetPixel(0, 0, {255, 0, 0, 255});
    alpha->SetPixel(1, 0, {40, 0, 0, 255});
    alpha->SetPixel(0, 1, {120, 0, 0, 255});
    alpha->SetPixel(1, 1, {0, 0, 0, 255});
    alpha->Apply();
    engine::Object* split = Quad("split", {22, -14, 0}, 24, {255, 255, 255, 255}, Gradient(), "VoTech/Sprite Alpha R");
    MaterialOf(split)->SetTexture(engine::kAlphaTex, alpha);
}

// What SDL's software renderer can draw as the software renderer does: its geometry samples the nearest texel
// (no bilinear filtering), reads textures of a few texels coarsely and may take a texel's edge half a pixel
// away, so this scene keeps to point-filtered textures of 16 texels and more, in squares of 4 texels: solid
// and translucent quads, an upright and a turned checker, a tiled one and additive glow.
void PointScene() {
    Camera({0.1f, 0.2f, 0.3f, 1});
    Quad("far", {-12, 4, 5}, 30, {230, 60, 60, 255});
    Quad("near", {6, -4, 1}, 30, {60, 90, 230, 140});
    Quad("checker", {30, 16, 0}, 24, {255, 255, 255, 255}, Checker(16, engine::FilterMode::Point, 4));
    engine::Object* turned =
        Quad("turned", {-30, -18, 0}, 26, {255, 255, 255, 255}, Checker(16, engine::FilterMode::Point, 4));
    turned->transform().SetLocalRotation(20);
    engine::Object* tiled =
        Quad("tiled", {28, -18, 0}, 24, {255, 255, 255, 255}, Checker(16, engine::FilterMode::Point, 4));
    MaterialOf(tiled)->SetTextureScale(engine::kMainTex, {2, 1});
    Quad("glow", {-30, 18, 0}, 20, {200, 120, 60, 160}, Checker(16, engine::FilterMode::Point, 4),
         "VoTech/Particles Additive");
}

// A small window over the plain scene, stepped a frame at a time.
struct PlainWindow {
    engine::SdlBackend backend{"Kestrava window test", {96, 64}};
    engine::Engine e;
    engine::SdlRenderer renderer{backend};
    engine::Texture* checker = PlainScene();
    void Frame() {
        backend.PollEvents();
        e.Step(1.0f / 60.0f);
        backend.Present();
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override { engine::Log::SetConsole(true); }

    static engine::Image Headless(engine::ScreenSize size, const std::function<void()>& scene) {
        engine::Engine e;
        engine::HeadlessRenderer renderer(size);
        scene();
        for (int i = 0; i < 3; ++i) e.Step(1.0f / 60.0f);
        return renderer.Screenshot();
    }

    // Three frames in the window, the last one captured.
    static void ThreeFrames(engine::SdlBackend& backend, engine::Engine& e, engine::SdlRenderer& renderer) {
        for (int i = 0; i < 3; ++i) {
            backend.PollEvents();
            e.Step(1.0f / 60.0f);
            if (i == 2) renderer.CaptureNextPresent();
            backend.Present();
        }
    }

    // The scene's third frame in a window of the given renderer, and the software renderer's picture of that
    // frame, held to the tolerance.
    static void ExpectWindowMatches(engine::SdlRendering rendering, engine::ScreenSize size,
                                    const std::function<void()>& scene, const std::string& name) {
        engine::SdlBackend backend("Kestrava window test", size, rendering);
        if (!backend.ok()) GTEST_SKIP() << "no display: " << backend.error();
        engine::Engine e;
        engine::SdlRenderer renderer(backend);
        scene();
        ThreeFrames(backend, e, renderer);
        ASSERT_TRUE(renderer.captured().has_value());
        const engine::Image reference = engine::RasterizeFrame(renderer.lastFrame());
        if (rendering == engine::SdlRendering::Software)
            graphicstest::ExpectSamePictureWithinAPixel(*renderer.captured(), reference, KESTRAVA_PICTURE_FOLDER, name);
        else graphicstest::ExpectSamePicture(*renderer.captured(), reference, KESTRAVA_PICTURE_FOLDER, name);
    }
};

TEST_F(WindowTest, TheWindowShowsTheHeadlessPictureOfTheSameFrame) {
    constexpr engine::ScreenSize kSize{96, 64};
    const engine::Image headless = Headless(kSize, [] { PlainScene(); });
    engine::SdlBackend backend("Kestrava window test", kSize);
    if (!backend.ok()) GTEST_SKIP() << "no display: " << backend.error();
    engine::Engine e;
    engine::SdlRenderer renderer(backend);
    PlainScene();
    ThreeFrames(backend, e, renderer);
    ASSERT_TRUE(renderer.captured().has_value());
    const engine::Image& window = *renderer.captured();
    graphicstest::ExpectSamePicture(window, headless, KESTRAVA_PICTURE_FOLDER, "plain");
    // Something of each quad is there: the far red, and the checker's black and white.
    engine::Color32 red = window.At(30, 20);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.b, 100);
    EXPECT_TRUE(window.At(80, 6).r < 8 || window.At(80, 6).r > 247);
}

// Tiles, scrolls, clamped edges, tints, additive glow and split alpha look the same in the window.
TEST_F(WindowTest, EveryMaterialFeatureLooksTheSameInTheWindow) {
    ExpectWindowMatches(engine::SdlRendering::Accelerated, {160, 120}, MaterialScene, "materials");
}

// Without an accelerated renderer the window draws the same lists through SDL's software renderer, which says
// so in the log.
TEST_F(WindowTest, TheSoftwareRendererOfSdlDrawsTheSamePicture) {
    ExpectWindowMatches(engine::SdlRendering::Software, {160, 120}, PointScene, "software");
    engine::SdlBackend backend("Kestrava window test", {96, 64}, engine::SdlRendering::Software);
    if (!backend.ok()) GTEST_SKIP() << "no display: " << backend.error();
    EXPECT_TRUE(backend.softwareRenderer());
    EXPECT_EQ(backend.rendererName(), "software");
}

// A texture goes to the renderer once; it is sent again only when its pixels change, and its copy goes with it.
TEST_F(WindowTest, ATextureIsUploadedOnceAndAgainOnlyWhenItChanges) {
    PlainWindow w;
    if (!w.backend.ok()) GTEST_SKIP() << "no display: " << w.backend.error();
    engine::SdlRenderer& renderer = w.renderer;
    auto frame = [&w] { w.Frame(); };
    frame();
    const auto first = renderer.textures().uploads();
    EXPECT_EQ(first, 2u);  // the checker and the gradient; plain colours need none
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(renderer.textures().uploads(), first);

    w.checker->SetPixel(0, 0, {255, 0, 0, 255});
    w.checker->Apply();
    renderer.CaptureNextPresent();
    frame();
    EXPECT_EQ(renderer.textures().uploads(), first + 1);
    ASSERT_TRUE(renderer.captured().has_value());
    graphicstest::ExpectSamePicture(*renderer.captured(), engine::RasterizeFrame(renderer.lastFrame()),
                                    KESTRAVA_PICTURE_FOLDER, "changed-texture");

    engine::DestroyAsset(w.checker);
    frame();
    EXPECT_EQ(renderer.textures().size(), 1u);
}

// A frame that draws what the last one drew is not drawn again; a change, a capture or a window event that may
// have spoilt the picture draws anew.
TEST_F(WindowTest, AnUnchangedFrameKeepsTheLastPicture) {
    PlainWindow w;
    if (!w.backend.ok()) GTEST_SKIP() << "no display: " << w.backend.error();
    engine::SdlRenderer& renderer = w.renderer;
    auto frame = [&w] { w.Frame(); };
    for (int i = 0; i < 5; ++i) frame();
    const auto drawn = renderer.framesDrawn();
    EXPECT_GE(drawn, 1u);
    EXPECT_LE(drawn, 3u);  // the first, and any the window's first events asked for
    EXPECT_EQ(renderer.framesDrawn() + renderer.framesKept(), 5u);

    w.checker->SetPixel(1, 1, {0, 255, 0, 255});
    w.checker->Apply();
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 1) << "a texture's new pixels are a change";
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 1);

    engine::Renderer::allRenderers().front()->object()->transform().SetLocalPosition({1, 2, 5});
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 2) << "a quad that moved is a change";

    renderer.CaptureNextPresent();
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 3) << "a capture draws";
    ASSERT_TRUE(renderer.captured().has_value());
    graphicstest::ExpectSamePicture(*renderer.captured(), engine::RasterizeFrame(renderer.lastFrame()),
                                    KESTRAVA_PICTURE_FOLDER, "kept");

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(w.backend.window());
    SDL_PushEvent(&exposed);
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 4) << "an exposed window draws";
}

// A resized window: the next frame is drawn at the new size, the cameras take its shape, and the window
// shows that frame's picture.
TEST_F(WindowTest, AResizedWindowDrawsAtItsNewSize) {
    engine::SdlBackend backend("Kestrava window test", {96, 64});
    if (!backend.ok()) GTEST_SKIP() << "no display: " << backend.error();
    engine::Engine e;
    engine::SdlRenderer renderer(backend);
    PlainScene();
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
    if (backend.screenSize() != engine::ScreenSize{160, 80}) GTEST_SKIP() << "this display does not resize windows";
    // The drawable behind the window may follow its new size a few frames later on a loaded machine: the first
    // frames after a resize may still be drawn into the old one. The picture taken is a settled one.
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(20);
        frame(false);
    }
    frame(true);
    EXPECT_EQ(renderer.lastFrame().screen, (engine::ScreenSize{160, 80}));
    ASSERT_TRUE(renderer.captured().has_value());
    EXPECT_EQ(renderer.captured()->width, 160);
    EXPECT_EQ(renderer.captured()->height, 80);
    EXPECT_FLOAT_EQ(engine::Camera::allCameras().at(0)->aspect(), 2.0f);
    graphicstest::ExpectSamePicture(*renderer.captured(), engine::RasterizeFrame(renderer.lastFrame()),
                                    KESTRAVA_PICTURE_FOLDER, "resized");
}

// A frame done early sleeps out its time: eleven frames of an empty scene take at least ten frames' time (the
// first may end at once, when the window took longer than a frame to open).
TEST_F(WindowTest, AFrameDoneEarlySleepsOutItsTime) {
    engine::SdlBackend backend("Kestrava window test", {96, 64});
    if (!backend.ok()) GTEST_SKIP() << "no display: " << backend.error();
    engine::Engine e;
    engine::SdlRenderer renderer(backend);
    engine::Screen::SetVSyncCount(0);
    e.time().targetFrameRate = 50;
    const double begin = backend.Now();
    for (int i = 0; i < 11; ++i) {
        backend.PollEvents();
        e.Step(1.0f / 50.0f);
        backend.Present();
    }
    EXPECT_GE(backend.Now() - begin, 10 * 0.02 - 0.001);
}

}  // namespace
