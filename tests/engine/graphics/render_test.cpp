// Drawing through the headless backend: depth order, blending, culling masks, cameras, materials.
#include <gtest/gtest.h>

#include "engine/graphics/render_frame.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/software_rasterizer.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

using engine::Color32;

// Screen 64×48 pixels, camera size 24: one world unit is one pixel, world (0, 0) is pixel (32, 24).
TEST_F(GraphicsTest, OverlappingQuadsDrawFarToNearWithAlphaBlending) {
    // The far quad covers pixels 20 to 35 across and the near one 28 to 43, so column 22 shows the
    // far one alone, 42 the near one alone and 32 both.
    MakeCamera();
    // The near one is made first: order of creation must not decide.
    MakeQuad("near", {4, 0, 1}, 16, {0, 0, 255, 128});
    MakeQuad("far", {-4, 0, 5}, 16, {255, 0, 0, 255});
    Frames(1);
    engine::Image shot = renderer_->Screenshot();
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    EXPECT_TRUE(Near(shot.At(22, 24), {255, 0, 0, 255}));    // only the far quad
    EXPECT_TRUE(Near(shot.At(42, 24), {0, 0, 128, 255}));    // only the half-transparent near one over black
    // Alpha 128 is about 0.502: blue gives 255 × 0.502 = 128 and the red beneath keeps 255 × 0.498
    // = 127. Drawn in the order of creation, the opaque red would hide the blue.
    EXPECT_TRUE(Near(shot.At(32, 24), {127, 0, 128, 255}));  // the near one blended over the far one
    EXPECT_TRUE(Near(shot.At(2, 2), {0, 0, 0, 255}));        // background

    // The items stand in drawing order, so the sort is checked directly as well as through the
    // pixels.
    const auto& items = renderer_->lastFrame().passes.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].renderer->object()->name(), "far");
    EXPECT_EQ(items[1].renderer->object()->name(), "near");
}

TEST_F(GraphicsTest, QuadEdgesCoverExactPixels) {
    MakeCamera();
    MakeQuad("q", {0, 0, 0}, 10, {255, 255, 255, 255});
    Frames(1);
    engine::Image shot = renderer_->Screenshot();
    // x from -5 to 5 world units is pixels 27..36; y likewise 19..28. Shared diagonal drawn once: no seam.
    EXPECT_TRUE(Near(shot.At(27, 19), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(shot.At(36, 28), {255, 255, 255, 255}, 0));
    // Coverage is half open: the right edge at x = 5 falls on the start of pixel 37, which stays
    // black, so ten units fill exactly ten pixels. The tolerance of 0 also rules out a partly
    // covered border.
    EXPECT_TRUE(Near(shot.At(26, 24), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(shot.At(37, 24), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(shot.At(32, 18), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(shot.At(32, 29), {0, 0, 0, 255}, 0));
}

TEST_F(GraphicsTest, HalfTransparentQuadHasNoSeamOnItsDiagonal) {
    MakeCamera();
    MakeQuad("q", {0, 0, 0}, 20, {255, 255, 255, 128});
    Frames(1);
    engine::Image shot = renderer_->Screenshot();
    // The quad covers columns 22 to 41 and rows 14 to 33, and the loop walks from its lower left
    // to its upper right corner. A pixel drawn by both triangles would be blended twice, to about
    // 192, and one drawn by neither would stay 0.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Near(shot.At(22 + i, 33 - i), {128, 128, 128, 255})) << i;
}

TEST_F(GraphicsTest, CullingMaskDecidesWhichCameraDrawsALayer) {
    engine::Camera* world = MakeCamera();
    // The mask holds one bit per layer, so this camera sees layer 0 and passes over the quad moved
    // to layer 5.
    world->SetCullingMask(engine::LayerBit(0));
    engine::Object* ui = MakeQuad("ui", {0, 0, 0}, 8, {0, 255, 0, 255});
    ui->SetLayer(5);
    MakeQuad("ground", {-20, 0, 0}, 8, {255, 255, 0, 255});
    Frames(1);
    {
        const auto& frame = renderer_->lastFrame();
        ASSERT_EQ(frame.passes.size(), 1u);
        ASSERT_EQ(frame.passes[0].items.size(), 1u);
        EXPECT_EQ(frame.passes[0].items[0].renderer->object()->name(), "ground");
        EXPECT_TRUE(Near(renderer_->Screenshot().At(32, 24), {0, 0, 0, 255}));
        // Visibility tells whether a camera drew the renderer in the last frame, not whether it is
        // enabled: the same quad turns visible below once a camera includes its layer.
        EXPECT_FALSE(ui->GetComponent<engine::MeshRenderer>()->isVisible());
    }
    // A second camera above the first that sees only layer 5 and keeps what is drawn.
    engine::Camera* overlay = MakeCamera(24, {0, 0, -20});
    overlay->object()->SetTag("");
    overlay->SetCullingMask(engine::LayerBit(5));
    // The higher depth puts this camera's pass second, over the first camera's picture.
    overlay->SetDepth(1);
    // Clearing depth alone keeps the colours already drawn. With a colour clear the yellow quad at
    // pixel 12 would be lost.
    overlay->SetClearFlags(engine::CameraClearFlags::Depth);
    Frames(1);
    const auto& frame = renderer_->lastFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[1].camera.get(), overlay);
    ASSERT_EQ(frame.passes[1].items.size(), 1u);
    engine::Image shot = renderer_->Screenshot();
    EXPECT_TRUE(Near(shot.At(32, 24), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(shot.At(12, 24), {255, 255, 0, 255}));
    EXPECT_TRUE(ui->GetComponent<engine::MeshRenderer>()->isVisible());
}

// Two ways to hide a quad are tried apart: switching off the renderer component, and deactivating
// the whole object.
TEST_F(GraphicsTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
    MakeCamera();
    engine::Object* a = MakeQuad("a", {-10, 0, 0}, 8, {255, 0, 0, 255});
    engine::Object* b = MakeQuad("b", {10, 0, 0}, 8, {255, 0, 0, 255});
    a->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    b->SetActive(false);
    Frames(1);
    EXPECT_TRUE(renderer_->lastFrame().passes.at(0).items.empty());
    b->SetActive(true);
    Frames(1);
    // The count is one because a's renderer is still disabled, while b is collected again in the
    // first frame after its activation.
    EXPECT_EQ(renderer_->lastFrame().passes.at(0).items.size(), 1u);
}

TEST_F(GraphicsTest, ScreenToWorldAndBackRoundTrip) {
    engine::Camera* c = MakeCamera(100, {30, -20, -10});
    engine::Screen::SetSize({800, 400});
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
    struct Case {
        engine::Vec3 screen;
        engine::Vec2 world;
    };
    // Screen pixels from the lower left; the camera shows x 30±200 and y -20±100.
    for (Case k : {Case{{0, 0, 10}, {-170, -120}}, Case{{800, 400, 10}, {230, 80}}, Case{{400, 200, 10}, {30, -20}},
                   Case{{123.5f, 321.25f, 10}, {-170 + 123.5f * 0.5f, -120 + 321.25f * 0.5f}}}) {
        engine::Vec3 w = c->ScreenToWorldPoint(k.screen);
        EXPECT_NEAR(w.x, k.world.x, 1e-3);
        EXPECT_NEAR(w.y, k.world.y, 1e-3);
        // Screen z is the distance in front of the camera: 10 from a camera at z = -10 lands on
        // the plane z = 0, and the way back must return the 10.
        EXPECT_NEAR(w.z, 0, 1e-4);
        engine::Vec3 back = c->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, k.screen.x, 1e-3);
        EXPECT_NEAR(back.y, k.screen.y, 1e-3);
        EXPECT_NEAR(back.z, 10, 1e-4);
    }
}

TEST_F(GraphicsTest, CamerasListInDepthThenCreationOrderAndMainIsTagged) {
    engine::Camera* a = MakeCamera();
    a->object()->SetTag("");
    engine::Camera* b = MakeCamera();
    engine::Camera* c = MakeCamera();
    c->object()->SetTag("");
    // Depth -1 moves the camera made last to the front; a and b share a depth and so stay in order
    // of creation.
    c->SetDepth(-1);
    auto all = engine::Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], c);
    EXPECT_EQ(all[1], a);
    EXPECT_EQ(all[2], b);
    EXPECT_EQ(engine::Camera::main(), b);
    engine::DestroyAtOnce(b->object());
    EXPECT_EQ(engine::Camera::main(), c);  // no tagged camera left: the first of the list
}

TEST_F(GraphicsTest, ResolutionChangeIsNoticedOnce) {
    int calls = 0;
    engine::ScreenSize from, to;
    engine::Connection listener =
        engine::Screen::AddResolutionListener([&](engine::ScreenSize a, engine::ScreenSize b) {
            ++calls;
            from = a;
            to = b;
        });
    engine::ScreenSize before = engine::Screen::size();
    engine::Screen::SetSize({320, 200});
    // Setting the size it already has is no change, so the listener must stay silent here.
    engine::Screen::SetSize({320, 200});
    // Disconnecting first means the return to 64×48 is not heard. That return matters because the
    // screen size is static state that outlives the test.
    listener.Disconnect();
    engine::Screen::SetSize({64, 48});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(from, before);
    EXPECT_EQ(to, (engine::ScreenSize{320, 200}));
}

TEST_F(GraphicsTest, TextureAndTintAndOffsetReachThePixels) {
    MakeCamera();
    engine::Texture* t = engine::Texture::Create(2, 1, "two");
    t->SetPixel(0, 0, {255, 0, 0, 255});
    t->SetPixel(1, 0, {0, 0, 255, 255});
    // Point filtering keeps the two texels unmixed, so the sampled pixels hold pure red or pure
    // blue at half strength.
    t->SetFilterMode(engine::FilterMode::Point);
    // Repeat is needed for the shifted half: pixel 39 is at u = 17.5 / 20 = 0.875, and with the
    // offset 1.375, which wraps to 0.375, the red texel. Clamped, it would stay blue.
    t->SetWrapMode(engine::WrapMode::Repeat);
    engine::Material* m = engine::Material::Create("VoTech/Sprite");
    m->SetMainTexture(t);
    m->SetColorTint({1, 1, 1, 0.5f});
    MakeQuad("q", {0, 0, 0}, 20, {255, 255, 255, 255}, m);
    Frames(1);
    engine::Image shot = renderer_->Screenshot();
    EXPECT_TRUE(Near(shot.At(25, 24), {128, 0, 0, 255}));  // left half red at half alpha over black
    EXPECT_TRUE(Near(shot.At(39, 24), {0, 0, 128, 255}));
    // Half a texture over: the halves swap.
    m->SetTextureOffset(engine::kMainTex, {0.5f, 0});
    Frames(1);
    shot = renderer_->Screenshot();
    EXPECT_TRUE(Near(shot.At(25, 24), {0, 0, 128, 255}));
    EXPECT_TRUE(Near(shot.At(39, 24), {128, 0, 0, 255}));
}

// The colour texture is opaque itself, so a result of 64 can only come from the second texture's
// red: 255 × 64 / 255 over black.
TEST_F(GraphicsTest, SplitAlphaTakesAlphaFromTheRedOfTheSecondTexture) {
    MakeCamera();
    engine::Texture* color = engine::Texture::Create(1, 1, "c");
    color->Fill({0, 255, 0, 255});
    engine::Texture* alpha = engine::Texture::Create(1, 1, "a");
    alpha->Fill({64, 0, 0, 255});
    engine::Material* m = engine::Material::Create("VoTech/Sprite Alpha R");
    EXPECT_TRUE(m->HasProperty(engine::kAlphaTex));
    m->SetMainTexture(color);
    m->SetTexture(engine::kAlphaTex, alpha);
    MakeQuad("q", {0, 0, 0}, 10, {255, 255, 255, 255}, m);
    Frames(1);
    EXPECT_TRUE(Near(renderer_->Screenshot().At(32, 24), {0, 64, 0, 255}));
    // Refilling a texture that has already been drawn checks that changed texels reach the next
    // frame and are not served from an older copy.
    alpha->Fill({255, 0, 0, 255});
    Frames(1);
    EXPECT_TRUE(Near(renderer_->Screenshot().At(32, 24), {0, 255, 0, 255}));
}

// Objects outlive the assets they refer to. One quad loses its material and the other its mesh,
// and either loss alone must keep it out of the draw list.
TEST_F(GraphicsTest, DestroyedMaterialOrMeshDrawsNothingAndDoesNotCrash) {
    MakeCamera();
    engine::Object* q = MakeQuad("q", {0, 0, 0}, 10, {255, 255, 255, 255});
    engine::DestroyAsset(q->GetComponent<engine::MeshRenderer>()->sharedMaterial());
    engine::Object* r = MakeQuad("r", {0, 0, 0}, 10, {255, 255, 255, 255});
    engine::DestroyAsset(r->GetComponent<engine::MeshFilter>()->mesh());
    Frames(1);
    EXPECT_TRUE(renderer_->lastFrame().passes.at(0).items.empty());
    // The component answers null for the destroyed material and does not hand out a dangling
    // pointer.
    EXPECT_EQ(q->GetComponent<engine::MeshRenderer>()->sharedMaterial(), nullptr);
}

TEST_F(GraphicsTest, MaterialPropertiesByShader) {
    engine::Material* m = engine::Material::Create("VoTech/Sprite");
    EXPECT_TRUE(m->HasProperty(engine::kMainTex));
    EXPECT_FALSE(m->HasProperty(engine::kAlphaTex));
    EXPECT_TRUE(m->HasProperty(engine::PropertyToId("_MainTex")));
    // An id is stable for a name, so callers may look it up once and keep it.
    EXPECT_EQ(engine::PropertyToId("_MainTex"), engine::PropertyToId("_MainTex"));
    EXPECT_NE(engine::PropertyToId("_MainTex"), engine::PropertyToId("_AlphaTex"));
    m->SetFloat("Shift", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("Shift"), 0.25f);
    m->SetTextureScale(engine::kMainTex, {2, 3});
    // A copy takes over the values set so far but is an asset of its own, with its own instance
    // id.
    engine::Material* copy = engine::Material::Copy(*m);
    EXPECT_NE(copy->instanceId(), m->instanceId());
    EXPECT_EQ(copy->GetTextureScale(engine::kMainTex), (engine::Vec2{2, 3}));
    EXPECT_FLOAT_EQ(copy->GetFloat("Shift"), 0.25f);
    engine::Ref<engine::Material> ref(m);
    engine::DestroyAsset(m);
    // A Ref does not keep its asset alive: it turns false once the asset is destroyed.
    EXPECT_FALSE(ref);
    // An unknown shader name still yields a usable material, which falls back to the sprite
    // shader.
    EXPECT_EQ(&engine::Material::Create("No/Such Shader")->shader(), engine::Shader::Sprite());
}

TEST(MeshTest, TrianglesPastTheVerticesAreRefusedAndBoundsFollow) {
    // The console switch is static, so it is turned back on at the end for the tests that follow.
    engine::Log::SetConsole(false);
    engine::Mesh* m = engine::Mesh::Create("m");
    m->SetVertices({{-1, -2, 0}, {3, 4, 0}, {0, 1, 5}});
    // Three vertices allow indices 0 to 2, so 3 is refused; the next call is refused because two
    // indices do not make a triangle.
    EXPECT_FALSE(m->SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m->SetTriangles({0, 1}));
    EXPECT_TRUE(m->SetTriangles({0, 1, 2}));
    EXPECT_EQ(m->bounds().min(), (engine::Vec3{-1, -2, 0}));
    // Bounds are taken per axis: 3 and 4 come from the second vertex and 5 from the third, so the
    // corner need not be a vertex.
    EXPECT_EQ(m->bounds().max(), (engine::Vec3{3, 4, 5}));
    m->SetSubMeshCount(2);
    EXPECT_TRUE(m->SetTriangles({2, 1, 0}, 1));
    // With two submeshes the valid indices are 0 and 1.
    EXPECT_FALSE(m->SetTriangles({0, 1, 2}, 2));
    m->Clear();
    EXPECT_EQ(m->vertexCount(), 0u);
    EXPECT_EQ(m->subMeshCount(), 1);
    engine::DestroyAsset(m);
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace graphicstest
