// Backgrounds: the quad by pivot and by texture area, the alpha written for an opacity, setters that ignore
// no-op changes, the materials taken and given back, and a faded background that is switched off and on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/graphics/asset.h"
#include "render/materials/texture_bundle.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background.h"
#include "render/quads/background_area.h"
#include "render/quads/quad_mesh.h"
#include "tests/render/render_fixture.h"

using VoTech::VoBackground;
using VoTech::VoBackgroundArea;
using VoTech::VoBackgroundPivot;
using VoTech::VoMaterial;

namespace {

// The tests here build a background on an inactive object, fill in its fields, activate it and run
// one frame, then compare what it holds with worked numbers. Two outputs are read: the quad's own
// vertices and texture coordinates, and the engine mesh it writes to. Materials are followed
// through their retain counts and the count of live materials. Setters are called after the start
// and checked without another frame, so their effect must show within the call.
constexpr const char* kBundle = "TextureBundles/QuadTest";

class BackgroundTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        // The base set-up goes first, since it sets the resource root and registers the render
        // components that the lines below build on.
        RenderTest::SetUp();
        loader = &UseFakeLoader();
        // The fake loader returns null for a synchronous load of any path without an entry here,
        // so the bundle's one texture has to be listed.
        loader->resources["Backgrounds/Test"] = 1;
        engine::Resources::Override(kBundle, R"({"textures": [{"path": "Backgrounds/Test"}]})");
    }
    // A started background on a new object.
    template <class T>
    T* Make(engine::Vec2 size, const char* bundle = kBundle, VoTech::VoOpacityController* controller = nullptr) {
        engine::Object* o = engine::Object::Create("Background");
        // Inactive while the fields are filled in, so that the component starts with the bundle,
        // size and controller given here and not with its defaults.
        o->SetActive(false);
        auto* b = o->AddComponent<T>();
        b->textureBundle = bundle;
        b->size = size;
        b->opacityController = controller;
        o->SetActive(true);
        // The frame lets the component start. Fields that count only at the start, such as the
        // pivot, have to be set before this, so tests that need them build the object by hand.
        Frames(1);
        return b;
    }
    // The four bounds rely on the vertex order: 0 top left, 1 bottom left, 2 bottom right, 3 top
    // right. If the quad's order changes, these helpers read the wrong edges.
    static float MinX(const VoTech::VoQuadMesh& q) { return q.vertices()[0].x; }
    static float MaxX(const VoTech::VoQuadMesh& q) { return q.vertices()[2].x; }
    static float MinY(const VoTech::VoQuadMesh& q) { return q.vertices()[1].y; }
    static float MaxY(const VoTech::VoQuadMesh& q) { return q.vertices()[0].y; }
    // Reads the colours from the engine mesh, not from the quad's own array, so it also shows that
    // a change was passed on. One vertex differing from the first fails the test, and the mesh
    // must have at least one vertex.
    static int AlphaOf(const VoTech::VoQuadMesh& q) {
        const auto& c = q.mesh()->colors();
        for (const auto& each : c) EXPECT_EQ(each.a, c.front().a);
        return c.front().a;
    }

    // Not owned: the texture manager holds the loader, and this pointer is only for setting it up.
    rendertest::FakeTextureLoader* loader = nullptr;
};

TEST_F(BackgroundTest, ThePivotPutsTheObjectsOriginAtThatPointOfTheRectangle) {
    struct Case {
        VoBackgroundPivot pivot;
        float minX, maxX, minY, maxY;
    };
    // The sizes are 1024 × 768 with y pointing up. With TopLeft the origin is the top left corner,
    // so x runs from 0 to 1024 and y from -768 to 0; with Center each side lies half the size
    // away.
    const Case cases[] = {
        {VoBackgroundPivot::Center, -512, 512, -384, 384},  {VoBackgroundPivot::TopLeft, 0, 1024, -768, 0},
        {VoBackgroundPivot::TopRight, -1024, 0, -768, 0},   {VoBackgroundPivot::BottomLeft, 0, 1024, 0, 768},
        {VoBackgroundPivot::BottomRight, -1024, 0, 0, 768}, {VoBackgroundPivot::Left, 0, 1024, -384, 384},
        {VoBackgroundPivot::Right, -1024, 0, -384, 384},    {VoBackgroundPivot::Top, -512, 512, -768, 0},
        {VoBackgroundPivot::Bottom, -512, 512, 0, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pivot));
        // Built by hand because Make activates the object before it returns, which is too late to
        // choose the pivot.
        engine::Object* o = engine::Object::Create("Background");
        o->SetActive(false);
        auto* b = o->AddComponent<VoBackground>();
        b->textureBundle = kBundle;
        b->size = {1024, 768};
        b->pivot = c.pivot;
        o->SetActive(true);
        Frames(1);
        ASSERT_NE(b->quad(), nullptr);
        // A reference into the component's quad, valid only until the object is destroyed at the
        // end of the round.
        const VoTech::VoQuadMesh& q = *b->quad();
        EXPECT_EQ(MinX(q), c.minX);
        EXPECT_EQ(MaxX(q), c.maxX);
        EXPECT_EQ(MinY(q), c.minY);
        EXPECT_EQ(MaxY(q), c.maxY);
        // The whole texture, vertex 0 at the top left.
        EXPECT_EQ(q.uvs()[0], (engine::Vec2{0, 1}));
        EXPECT_EQ(q.uvs()[2], (engine::Vec2{1, 0}));
        // Both triangles run clockwise with y up and share the diagonal from 0 to 2. A new vertex
        // order would need a new index list too.
        EXPECT_EQ(q.mesh()->GetTriangles(), (std::vector<int>{0, 2, 1, 0, 3, 2}));
        engine::DestroyAtOnce(o);
    }
}

TEST_F(BackgroundTest, TheRectangleCornerIsSnappedToThePixelGrid) {
    auto* b = Make<VoBackground>({101, 51});
    // Centre pivot: the corner (-50.5, -25.5) snaps halves to even, the size stays.
    EXPECT_EQ(MinX(*b->quad()), -50);
    // The right edge is the snapped corner plus the full width, -50 + 101 = 51. Rounding each edge
    // on its own would give 50 and make the quad one unit too narrow.
    EXPECT_EQ(MaxX(*b->quad()), 51);
    // Here the even neighbour of -25.5 is -26, so this corner moves down while the x corner moved
    // up; the top is then -26 + 51 = 25.
    EXPECT_EQ(MinY(*b->quad()), -26);
    EXPECT_EQ(MaxY(*b->quad()), 25);
}

TEST_F(BackgroundTest, TheAlphaIsFloorOfOpacityTimes256AndZeroSwitchesTheRendererOff) {
    auto* b = Make<VoBackground>({100, 100});
    // Full opacity would give 256, one more than a byte holds, so the result is capped at 255.
    EXPECT_EQ(AlphaOf(*b->quad()), 255);
    struct Case {
        float opacity;
        int alpha;
    };
    // 0.999 × 256 = 255.7 gives 255 and 0.5 × 256 gives 128. 0.001 × 256 = 0.256 gives alpha 0
    // although the opacity is not zero.
    for (const Case& c : {Case{0.999f, 255}, Case{0.5f, 128}, Case{0.25f, 64}, Case{0.001f, 0}}) {
        SCOPED_TRACE(c.opacity);
        b->SetOpacity(c.opacity);
        EXPECT_EQ(AlphaOf(*b->quad()), c.alpha);
        // The renderer's switch follows the opacity and not the alpha, so it stays on even for the
        // last case, where the alpha is 0.
        EXPECT_TRUE(b->meshRenderer()->enabled());
    }
    b->SetOpacity(0.5f);
    b->SetOpacity(0);
    EXPECT_FALSE(b->meshRenderer()->enabled());
    EXPECT_EQ(AlphaOf(*b->quad()), 128);  // the old alpha stays
    // Coming back from zero takes two steps, switching the renderer on and writing the new alpha
    // over the 128 left in the mesh.
    b->SetOpacity(1);
    EXPECT_TRUE(b->meshRenderer()->enabled());
    EXPECT_EQ(AlphaOf(*b->quad()), 255);
}

TEST_F(BackgroundTest, TheControllersOpacityMultipliesTheOwn) {
    engine::Object* group = engine::Object::Create("Group");
    auto* controller = group->AddComponent<VoTech::VoOpacityController>();
    // Set before any frame has run; the frame inside Make is the first one, so the controller
    // begins at this value.
    controller->startOpacity = 0.5f;
    auto* b = Make<VoBackground>({100, 100}, kBundle, controller);
    b->SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(b->effectiveOpacity(), 0.25f);
    // 0.5 × 0.5 = 0.25, and 0.25 × 256 = 64. The product is turned into an alpha once, without
    // rounding the two factors separately.
    EXPECT_EQ(AlphaOf(*b->quad()), 64);
    // No frame runs between the controller's change and the check, so the background has to be
    // told within the call.
    controller->SetOpacity(0);
    EXPECT_FALSE(b->meshRenderer()->enabled());
    controller->SetOpacity(1);
    // The background's own 0.5 was kept while the group was at zero, so 1 × 0.5 gives 128 again.
    EXPECT_EQ(AlphaOf(*b->quad()), 128);
}

TEST_F(BackgroundTest, SettersIgnoreChangesThatChangeNothing) {
    auto* b = Make<VoBackground>({100, 100});
    engine::Mesh* mesh = b->quad()->mesh();
    // The mesh version serves as a witness for writes: if it has not moved, none of the calls
    // below touched the mesh.
    const auto version = mesh->version();
    b->SetOpacity(1);
    b->SetOpacity(2);                          // clamped to the current 1
    // Floats near 100 are about 7.6e-6 apart, so this literal is a different number from 100. An
    // exact comparison would rebuild the quad, whereas the tolerance keeps the old size.
    b->SetBackgroundSize({100.000008f, 100});  // within 1e-5
    EXPECT_EQ(mesh->version(), version);
    EXPECT_EQ(b->backgroundSize().x, 100);

    b->SetBackgroundSize({200, 100});
    // Only a rise is asked for, because one resize may write the mesh more than once.
    EXPECT_GT(mesh->version(), version);
    EXPECT_EQ(MinX(*b->quad()), -100);
    EXPECT_EQ(MaxX(*b->quad()), 100);
}

TEST_F(BackgroundTest, AnOpacitySetBeforeTheStartWinsOverTheStartValue) {
    engine::Object* o = engine::Object::Create("Background");
    o->SetActive(false);
    auto* b = o->AddComponent<VoBackground>();
    b->textureBundle = kBundle;
    b->size = {10, 10};
    b->startOpacity = 0.25f;
    EXPECT_FLOAT_EQ(b->opacity(), 0.25f);  // as authored before the start
    // An explicit call before the start has to be remembered as such; otherwise the start would
    // overwrite it with the authored 0.25.
    b->SetOpacity(0.5f);
    o->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(b->opacity(), 0.5f);
    EXPECT_EQ(AlphaOf(*b->quad()), 128);
}

TEST_F(BackgroundTest, AFadedBackgroundSwitchedOffAndOnKeepsItsFade) {
    auto* b = Make<VoBackground>({100, 100});
    b->SetOpacity(0.5f);
    b->object()->SetActive(false);
    // Deactivating gives up the quad, so the fade can survive only in the component itself.
    EXPECT_EQ(b->quad(), nullptr);
    b->object()->SetActive(true);
    // The quad is back as soon as the object is active, without a frame in between. A quad fresh
    // from the factory is opaque white, so the stored 0.5 must be written to it again to reach
    // 128.
    ASSERT_NE(b->quad(), nullptr);
    EXPECT_EQ(AlphaOf(*b->quad()), 128);
    EXPECT_TRUE(b->meshRenderer()->enabled());
}

TEST_F(BackgroundTest, TheBundleMaterialIsGivenBackWhenDisabledAndTakenAfreshWhenEnabled) {
    auto* b = Make<VoBackground>({100, 100});
    ASSERT_NE(b->sharedMaterial(), nullptr);
    // The background is the only holder, so its release brings the count to zero and ends the
    // material.
    EXPECT_EQ(b->sharedMaterial()->retainCount(), 1);
    EXPECT_EQ(b->meshRenderer()->sharedMaterial(), b->sharedMaterial()->material());
    // Taken while the bundle's material is alive; the later checks are relative to it, so other
    // live materials do not matter.
    const int live = VoMaterial::loadedMaterials();

    b->SetEnabled(false);
    EXPECT_EQ(b->sharedMaterial(), nullptr);
    // The renderer has to let go as well, or it would keep pointing at a material that has been
    // destroyed.
    EXPECT_EQ(b->meshRenderer()->sharedMaterial(), nullptr);
    EXPECT_EQ(VoMaterial::loadedMaterials(), live - 1);
    b->SetEnabled(true);
    ASSERT_NE(b->sharedMaterial(), nullptr);
    EXPECT_EQ(b->sharedMaterial()->retainCount(), 1);
    EXPECT_EQ(VoMaterial::loadedMaterials(), live);
    // A second round with no checks of its own: a release too many on either path would show up in
    // the log searched below.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_FALSE(Logged("Too many material releases"));
    // Destroying an enabled background must release its material just as disabling does.
    engine::DestroyAtOnce(b->object());
    EXPECT_EQ(VoMaterial::loadedMaterials(), live - 1);
}

TEST_F(BackgroundTest, ATextureIsShownThroughACopyOfTheDefaultMaterialMadeAndDestroyedHere) {
    auto* b = Make<VoBackground>({100, 100}, "");
    EXPECT_EQ(b->currentMaterial(), nullptr);  // nothing to show
    EXPECT_EQ(b->quad(), nullptr);
    engine::DestroyAtOnce(b->object());

    engine::Object* o = engine::Object::Create("Pictured");
    o->SetActive(false);
    auto* pictured = o->AddComponent<VoBackground>();
    pictured->texture = "textures/demo/badge";
    pictured->size = {64, 64};
    o->SetActive(true);
    Frames(1);
    // The handle turns false once the material is destroyed, which a raw pointer could not show
    // after the object is switched off.
    engine::Ref<engine::Material> made = pictured->currentMaterial();
    ASSERT_TRUE(made);
    ASSERT_NE(made->mainTexture(), nullptr);
    EXPECT_EQ(made->shader().name(), "VoTech/Sprite");
    // Switching off is enough to destroy the copy. The object still exists and no frame has run.
    o->SetActive(false);
    EXPECT_FALSE(made);
}

TEST_F(BackgroundTest, AnAuthoredMaterialIsUsedAsItIs) {
    engine::Object* o = engine::Object::Create("Authored");
    o->SetActive(false);
    // Created by the test, which therefore also destroys it at the end; the background only
    // borrows it.
    engine::Material* material = engine::Material::Create("VoTech/Sprite");
    auto* b = o->AddComponent<VoBackground>();
    b->SetAuthoredMaterial(material);
    b->textureBundle = kBundle;  // the authored material comes first
    b->size = {10, 10};
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(b->currentMaterial(), material);
    // Null shows that the bundle was not used at all, so there is no retain to give back later.
    EXPECT_EQ(b->sharedMaterial(), nullptr);
    engine::DestroyAtOnce(o);
    EXPECT_NE(engine::Ref<engine::Material>(material).get(), nullptr);  // not ours to destroy
    engine::DestroyAsset(material);
}

TEST_F(BackgroundTest, AnAreaIsCentredAndShowsItsTextureArea) {
    engine::Object* o = engine::Object::Create("Area");
    o->SetActive(false);
    auto* area = o->AddComponent<VoBackgroundArea>();
    area->textureBundle = kBundle;
    area->size = {100, 50};
    // The area is x, y, width, height, so this is the right half of the texture: vertex 1 gets
    // (0.5, 0) and vertex 3 gets (0.5 + 0.5, 0 + 1).
    area->uvArea = {0.5f, 0, 0.5f, 1};
    o->SetActive(true);
    Frames(1);
    const VoTech::VoQuadMesh& q = *area->quad();
    EXPECT_EQ(MinX(q), -50);
    EXPECT_EQ(MaxX(q), 50);
    EXPECT_EQ(MinY(q), -25);
    EXPECT_EQ(MaxY(q), 25);
    EXPECT_EQ(q.uvs()[1], (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(q.uvs()[3], (engine::Vec2{1, 1}));

    area->uvArea = {0, 0, 0.25f, 0.5f};
    // Assigning the field changes only the component; this call carries it to the mesh. The quad
    // stays the same one, so the reference q remains usable.
    area->UpdateUV();
    EXPECT_EQ(q.mesh()->uv()[3], (engine::Vec2{0.25f, 0.5f}));
    EXPECT_EQ(MaxX(q), 50);  // positions stay
}

TEST_F(BackgroundTest, SettingAnAreasMaterialRetainsTheNewAndReleasesTheOld) {
    auto* area = Make<VoBackgroundArea>({40, 40});
    // A shared pointer keeps the wrapper readable after the area has dropped it. It does not add
    // to the retain count, as the next line confirms.
    VoTech::VoMaterialPtr bundleMaterial = area->sharedMaterial()->shared_from_this();
    ASSERT_EQ(bundleMaterial->retainCount(), 1);
    // A new material starts with a retain count of 1, which belongs to the test. That is why the
    // area's own retain makes it 2.
    auto other = std::make_shared<VoMaterial>(std::weak_ptr<VoTech::IVoMaterialFactory>{},
                                              engine::Material::Create("VoTech/Sprite"), true);

    area->SetMaterial(other);
    EXPECT_EQ(other->retainCount(), 2);
    EXPECT_EQ(bundleMaterial->retainCount(), 0);
    EXPECT_EQ(area->meshRenderer()->sharedMaterial(), other->material());
    area->SetMaterial(other);  // the one in use: no extra retain
    EXPECT_EQ(other->retainCount(), 2);

    area->object()->SetActive(false);
    // The area gives back its one retain and the test's remains. Taking two away would destroy a
    // material that is still in use here.
    EXPECT_EQ(other->retainCount(), 1);
    area->object()->SetActive(true);
    EXPECT_EQ(other->retainCount(), 1);  // given back once, never twice
    EXPECT_FALSE(Logged("Too many material releases"));
    // Gives up the test's own retain, the last one left.
    other->Release();
}

TEST_F(BackgroundTest, AnAreaThatGetsItsFirstMaterialLateShowsItsFade) {
    auto* area = Make<VoBackgroundArea>({40, 40}, "");
    ASSERT_EQ(area->quad(), nullptr);
    // There is no quad to write to yet, so the value has to be stored until a material arrives.
    area->SetOpacity(0.5f);
    auto material = std::make_shared<VoMaterial>(std::weak_ptr<VoTech::IVoMaterialFactory>{},
                                                 engine::Material::Create("VoTech/Sprite"), true);
    area->SetMaterial(material);
    // The quad is built inside SetMaterial, without waiting for a frame.
    ASSERT_NE(area->quad(), nullptr);
    // The mesh filter must point at the late mesh too, since the filter is what supplies the
    // renderer with its geometry.
    EXPECT_EQ(area->quad()->mesh(), area->object()->GetComponent<engine::MeshFilter>()->mesh());
    EXPECT_EQ(AlphaOf(*area->quad()), 128);
    engine::DestroyAtOnce(area->object());
    EXPECT_EQ(material->retainCount(), 1);
    material->Release();
}

TEST_F(BackgroundTest, QuadMeshesAreCountedUntilDisposed) {
    // The count is shared by all quads, so the test compares with the value at its beginning and
    // not with zero.
    const int before = VoTech::VoQuadMesh::loadedMeshes();
    // The arguments are rectangle, scale, translation and texture area. For vertex 3 that gives 10
    // × 2 + 5 = 25 and 20 × 1 + 0 = 20.
    auto quad = VoTech::VoQuadMeshFactory::Acquire({0, 0, 10, 20}, {2, 1}, {5, 0}, {0, 0, 1, 1});
    EXPECT_EQ(VoTech::VoQuadMesh::loadedMeshes(), before + 1);
    EXPECT_EQ(quad->vertices()[3], (engine::Vec3{25, 20, 0}));  // (x + w)·sx + tx, (y + h)·sy + ty
    EXPECT_EQ(quad->colors()[0], (engine::Color32{255, 255, 255, 255}));
    engine::Ref<engine::Mesh> mesh = quad->mesh();
    // Release destroys the mesh at once and sets the caller's pointer to null, so the second call
    // below has nothing to release twice.
    VoTech::VoQuadMeshFactory::Release(quad);
    EXPECT_EQ(quad, nullptr);
    EXPECT_FALSE(mesh);
    EXPECT_EQ(VoTech::VoQuadMesh::loadedMeshes(), before);
    VoTech::VoQuadMeshFactory::Release(quad);  // nothing for none
}

}  // namespace
