// Cropped sprites: the margin cut from a frame in sprite units and in texture coordinates, the frame chosen by
// animation and number, the crop changed while running, and the grid variant whose border fades on its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/graphics/asset.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/quads/grid_cropped_sprite.h"
#include "tests/render/render_fixture.h"

using nlohmann::json;
using VoTech::CroppedSprite;
using VoTech::VoCroppedSprite;

namespace {

// The tests share a small atlas with one animation of three equal frames, so each expected edge
// and texture coordinate can be worked out by hand. Sprites are returned inactive, which lets a
// test set crop, opacity or names before activating them. The plain sprite removes the cropped
// margin from a single quad, while the grid keeps the margin as separate border cells with their
// own opacity. Both hold the atlas material by a retain count that must return to zero.
constexpr const char* kBundle = "SpriteBundles/CropTest";

class CroppedSpriteTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        loader = &UseFakeLoader();
        // Three frames of 100 × 20 units centred on the pivot; frame i's texture starts at u = 0.25 i.
        json sprites = json::array();
        for (int i = 0; i < 3; ++i)
            sprites.push_back(
                {{"spriteArea", {-50, -10, 100, 20}}, {"uvArea", {0.25 * i, 0, 0.25, 0.5}}, {"scale", 1}});
        // The frame numbers of "bar" count from its start index, so they run from 0 to 2.
        json atlas = {{"sprites", sprites},
                      {"animations", json::array({{{"name", "bar"}, {"startIndex", 0}, {"frameCount", 3}}})}};
        engine::Resources::Override("SpriteBundles/Atlases/CropAtlas", atlas.dump());
        // The atlas description and its image share one path: the override above serves the JSON,
        // and this entry makes the texture load succeed.
        loader->resources["SpriteBundles/Atlases/CropAtlas"] = 1;
        engine::Resources::Override(kBundle, R"({"atlases": ["SpriteBundles/Atlases/CropAtlas"]})");
    }
    // Returns the component on an object that is still inactive. The caller activates it and runs
    // a frame when its fields are ready.
    template <class T>
    T* Make(const std::string& animation = "bar", int frame = 0, VoTech::VoOpacityController* controller = nullptr) {
        engine::Object* o = engine::Object::Create("Cropped");
        o->SetActive(false);
        auto* c = o->AddComponent<T>();
        c->spriteBundle = kBundle;
        c->startSprite = animation;
        c->startFrame = frame;
        c->opacityController = controller;
        return c;
    }
    // Vertex 1 is the bottom left corner and vertex 2 the bottom right, so these two give the
    // horizontal extent after crop and scale.
    static float Left(const VoTech::VoQuadMesh& q) { return q.vertices()[1].x; }
    static float Right(const VoTech::VoQuadMesh& q) { return q.vertices()[2].x; }

    rendertest::FakeTextureLoader* loader = nullptr;
};

TEST_F(CroppedSpriteTest, TheMarginIsCutFromTheRectangleAndTheTextureAlike) {
    engine::Rect sprite, uv;
    // A unit of the sprite covers 0.25 / 100 = 0.0025 of the texture. Cutting 30 on the left moves
    // u to 0.5 + 0.075 = 0.575 and leaves 70 × 0.0025 = 0.175.
    VoCroppedSprite::Crop({-50, -10, 100, 20}, {0.5f, 0, 0.25f, 0.5f}, {30, 0, 0, 0}, sprite, uv);
    EXPECT_EQ(sprite, (engine::Rect{-20, -10, 70, 20}));
    EXPECT_FLOAT_EQ(uv.x, 0.575f);
    EXPECT_FLOAT_EQ(uv.width, 0.175f);
    EXPECT_EQ(uv.y, 0);
    EXPECT_EQ(uv.height, 0.5f);

    // The margin's order is left, right, top, bottom. The last value, 2, lifts the lower edge from
    // -10 to -8, and the height falls by 5 + 2 to 13.
    VoCroppedSprite::Crop({-50, -10, 100, 20}, {0, 0, 0.25f, 0.5f}, {10, 20, 5, 2}, sprite, uv);
    EXPECT_EQ(sprite, (engine::Rect{-40, -8, 70, 13}));
    EXPECT_FLOAT_EQ(uv.x, 0.025f);
    EXPECT_FLOAT_EQ(uv.width, 0.175f);
    EXPECT_FLOAT_EQ(uv.y, 0.05f);        // 2 of 20 units
    EXPECT_FLOAT_EQ(uv.height, 0.325f);  // 13 of 20 units

    // A frame of no size has no texture per unit to give: no division by zero.
    VoCroppedSprite::Crop({0, 0, 0, 0}, {0, 0, 0.5f, 0.5f}, {1, 1, 1, 1}, sprite, uv);
    EXPECT_EQ(uv, (engine::Rect{0, 0, 0.5f, 0.5f}));
}

TEST_F(CroppedSpriteTest, ABarFillsAndEmptiesThroughUpdateCrop) {
    auto* bar = Make<VoCroppedSprite>("bar", 2);
    bar->UpdateCrop();  // before the start: nothing
    EXPECT_EQ(bar->quad(), nullptr);
    EXPECT_EQ(bar->width(), 0);
    bar->object()->SetActive(true);
    Frames(1);
    ASSERT_NE(bar->quad(), nullptr);
    EXPECT_EQ(bar->width(), 100);
    EXPECT_EQ(bar->height(), 20);
    // No crop: the whole frame.
    EXPECT_EQ(Left(*bar->quad()), -50);
    EXPECT_EQ(Right(*bar->quad()), 50);
    EXPECT_FLOAT_EQ(bar->quad()->uvs()[2].x, 0.75f);

    // Kept to show that a bar that changes often does not get a new mesh each time.
    engine::Mesh* mesh = bar->quad()->mesh();
    // The crop is measured in sprite units, not as a fraction: 50 - 75 puts the right edge at -25,
    // and a quarter of the frame's texture remains, 0.5 + 0.25 × 0.25 = 0.5625.
    bar->crop.right = 75;  // a quarter full
    bar->UpdateCrop();
    EXPECT_EQ(bar->quad()->mesh(), mesh);  // rewritten in place
    EXPECT_EQ(Left(*bar->quad()), -50);
    EXPECT_EQ(Right(*bar->quad()), -25);
    EXPECT_FLOAT_EQ(bar->quad()->uvs()[2].x, 0.5625f);
    EXPECT_EQ(bar->GetSpriteArea(), (engine::Rect{-50, -10, 100, 20}));  // uncropped

    // The scale is applied after the crop, so the kept range from -50 to -25 becomes -100 to -50
    // and the crop itself stays as it was.
    bar->SetScale({2, 1});
    EXPECT_EQ(Left(*bar->quad()), -100);
    EXPECT_EQ(Right(*bar->quad()), -50);
}

TEST_F(CroppedSpriteTest, TheFrameNumberIsClampedIntoTheAnimation) {
    struct Case {
        int frame;
        float u;
    };
    // -3 becomes frame 0 and 9 becomes the last frame, 2. Each frame's u is 0.25 times its number,
    // so the texture coordinate tells which frame was taken.
    for (const Case& c : {Case{-3, 0}, Case{1, 0.25f}, Case{9, 0.5f}}) {
        SCOPED_TRACE(c.frame);
        auto* s = Make<VoCroppedSprite>("bar", c.frame);
        s->object()->SetActive(true);
        Frames(1);
        ASSERT_NE(s->quad(), nullptr);
        EXPECT_FLOAT_EQ(s->quad()->uvs()[1].x, c.u);
        engine::DestroyAtOnce(s->object());
    }
}

TEST_F(CroppedSpriteTest, AMissingAnimationShowsNothing) {
    auto* s = Make<VoCroppedSprite>("absent");
    s->object()->SetActive(true);
    Frames(1);
    EXPECT_EQ(s->quad(), nullptr);
    EXPECT_EQ(s->width(), 0);
    EXPECT_EQ(s->height(), 0);
    EXPECT_EQ(s->material(), nullptr);
    EXPECT_EQ(s->GetSpriteArea(), engine::Rect{});
    // Must return quietly, as there is no quad to rewrite even though the sprite has started.
    s->UpdateCrop();
}

TEST_F(CroppedSpriteTest, GetSpriteAreaStartsTheSpriteAndTheAtlasMaterialIsHeldUntilTheEnd) {
    auto* s = Make<VoCroppedSprite>();
    s->object()->SetActive(true);
    // No frame has run since the activation, so this call has to start the sprite itself in order
    // to know its frame.
    EXPECT_EQ(s->GetSpriteArea(), (engine::Rect{-50, -10, 100, 20}));
    EXPECT_TRUE(s->isStarted());
    ASSERT_NE(s->material(), nullptr);
    // Keeps the wrapper alive past the sprite's destruction, so that its retain count can still be
    // read. The count stays 1, because it is separate from shared ownership.
    VoTech::VoMaterialPtr material = s->material()->shared_from_this();
    EXPECT_EQ(material->retainCount(), 1);
    EXPECT_EQ(s->meshRenderer()->sharedMaterial(), material->material());
    engine::DestroyAtOnce(s->object());
    EXPECT_EQ(material->retainCount(), 0);
}

TEST_F(CroppedSpriteTest, ACroppedSpriteFadesLikeAQuad) {
    engine::Object* group = engine::Object::Create("Group");
    auto* controller = group->AddComponent<VoTech::VoOpacityController>();
    auto* s = Make<VoCroppedSprite>("bar", 0, controller);
    s->startOpacity = 0.5f;
    s->object()->SetActive(true);
    Frames(1);
    EXPECT_EQ(s->quad()->colors()[0].a, 128);
    controller->SetOpacity(0);
    EXPECT_FALSE(s->meshRenderer()->enabled());
    controller->SetOpacity(0.5f);
    EXPECT_TRUE(s->meshRenderer()->enabled());
    // 0.5 × 0.5 × 256 = 64, read from the mesh: switching back on must write the new alpha as
    // well, not just enable the renderer.
    EXPECT_EQ(s->quad()->mesh()->colors()[3].a, 64);
}

TEST_F(CroppedSpriteTest, TheGridDimsTheCroppedPartInsteadOfHidingIt) {
    auto* grid = Make<CroppedSprite>();
    // These are fractions of the frame, not units as in the plain sprite's crop, in the order
    // left, right, top, bottom. 0.4 on the right cuts 40 of 100 units.
    grid->SetCropFactors({0, 0.4f, 0, 0});
    grid->SetCropOpacity(0.3f);
    grid->object()->SetActive(true);
    Frames(1);
    engine::Mesh* mesh = grid->mesh();
    ASSERT_NE(mesh, nullptr);
    // Four vertices for the centre and sixteen for the border. The 54 indices are 18 triangles,
    // two for each of the nine cells, even where a margin of zero leaves a cell without area.
    ASSERT_EQ(mesh->vertexCount(), 20u);
    EXPECT_EQ(mesh->GetTriangles().size(), 54u);
    // The centre cell is the left 60 %: x from -50 to 10, its texture from 0 to 0.15.
    EXPECT_EQ(mesh->vertices()[0].x, -50);
    // The grid numbers its corners differently from the quad: vertex 1 is at the right here. Its u
    // is 0.6 × 0.25 = 0.15.
    EXPECT_EQ(mesh->vertices()[1].x, 10);
    EXPECT_EQ(mesh->vertices()[11].x, 50);
    EXPECT_FLOAT_EQ(mesh->uv()[1].x, 0.15f);
    // The first four vertices are the centre at full alpha; the others get 0.3 × 256 = 76.8, cut
    // to 76.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mesh->colors()[static_cast<std::size_t>(i)].a, i < 4 ? 255 : 76) << i;
    EXPECT_EQ(grid->material()->retainCount(), 1);
}

TEST_F(CroppedSpriteTest, TheGridsBorderOpacityMultipliesTheSpritesOwn) {
    auto* grid = Make<CroppedSprite>();
    grid->SetCropFactors({0.1f, 0.1f, 0.1f, 0.1f});
    grid->object()->SetActive(true);
    Frames(1);
    EXPECT_EQ(grid->mesh()->colors()[5].a, 0);  // the start crop opacity is 0
    grid->SetOpacity(0.5f);
    grid->SetCropOpacity(0.5f);
    // The centre takes only the sprite's opacity, 0.5 × 256 = 128, while the border takes the
    // product, 0.25 × 256 = 64.
    EXPECT_EQ(grid->mesh()->colors()[0].a, 128);
    EXPECT_EQ(grid->mesh()->colors()[19].a, 64);
    grid->SetOpacity(0);
    EXPECT_FALSE(grid->meshRenderer()->enabled());

    // The renderer is off at this point, yet the geometry must still be updated. Vertex 2 is the
    // centre's top right corner: 50 - 0.5 × 100 = 0 and 10 - 0.1 × 20 = 8.
    grid->SetCropFactors({0.1f, 0.5f, 0.1f, 0.1f});
    EXPECT_EQ(grid->mesh()->vertices()[2].x, 0);
    EXPECT_EQ(grid->mesh()->vertices()[2].y, 8);
}

TEST_F(CroppedSpriteTest, TheGridGivesItsMeshAndMaterialBackWhenDisabled) {
    auto* grid = Make<CroppedSprite>();
    grid->object()->SetActive(true);
    Frames(1);
    VoTech::VoMaterialPtr material = grid->material()->shared_from_this();
    // A handle that turns false shows that the mesh was destroyed, not merely detached from the
    // component.
    engine::Ref<engine::Mesh> mesh = grid->mesh();
    grid->SetEnabled(false);
    EXPECT_FALSE(mesh);
    EXPECT_EQ(grid->material(), nullptr);
    EXPECT_EQ(material->retainCount(), 0);
    grid->SetEnabled(true);
    ASSERT_NE(grid->mesh(), nullptr);
    // Enabling builds a new mesh, so the filter must be pointed at it; the one it had before no
    // longer exists.
    EXPECT_EQ(grid->object()->GetComponent<engine::MeshFilter>()->mesh(), grid->mesh());
    ASSERT_NE(grid->material(), nullptr);
    EXPECT_EQ(grid->material()->retainCount(), 1);
}

TEST_F(CroppedSpriteTest, TheGridMeasuresItsFrameBeforeItStarts) {
    auto* grid = Make<CroppedSprite>();
    EXPECT_EQ(grid->GetSpriteArea(), (engine::Rect{-50, -10, 100, 20}));
    // Measuring reads the atlas without starting the grid, so no mesh is built.
    EXPECT_EQ(grid->mesh(), nullptr);
    // The next measurement follows the new name, so the frame found by the first call must not be
    // remembered.
    grid->startSprite = "absent";
    EXPECT_EQ(grid->GetSpriteArea(), engine::Rect{});
}

}  // namespace
