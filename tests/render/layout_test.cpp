// Anchors on a 16:9 screen, rows laid out edge to edge with gaps, children that cannot be measured, and the
// auto layout's one late pass.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/core/graphics_core.h"
#include "render/layout/anchor.h"
#include "render/layout/horizontal_layout.h"
#include "render/layout/sprite_area_source.h"
#include "tests/render/render_fixture.h"

using engine::Object;
using VoTech::VoAnchor;
using VoTech::VoAnchorHorizontal;
using VoTech::VoAnchorVertical;

namespace {

// Size and aspect keep their defaults, 384 at 4:3, so the design's half extents are 512 by 384.
constexpr const char* kAdapting = R"({"adaptCameraSize": true})";

// A stand-in for an atlas sprite: it reports an area in its local units.
class AreaSprite final : public engine::Component, public VoTech::IVoSpriteAreaSource {
public:
    // The area is returned unscaled, so the layout has to apply the object's scale: in the scale
    // test below an area 3 wide takes 6.
    engine::Rect GetSpriteArea() const override { return area; }
    engine::Rect area;
};

class LayoutTest : public rendertest::RenderTest {
protected:
    // The area is centred on the object, so its left edge is x minus half the width. Laying out a
    // row should change x alone and leave the 7 and 3 of y and z as they are.
    Object* Child(Object* parent, const char* name, float x, float width) {
        Object* o = Object::Create(name, parent);
        o->transform().SetPosition({x, 7, 3});
        auto* sprite = o->AddComponent<AreaSprite>();
        sprite->area = {-width / 2, -10, width, 20};
        return o;
    }
    // Valid at scale 1, since the area is added unscaled; in a scaled row compare positions
    // instead.
    static float LeftEdge(Object* o) { return o->transform().position().x + o->GetComponent<AreaSprite>()->area.x; }
};

TEST_F(LayoutTest, AnchorsOnASixteenNineScreenMoveByTheExtraExtent) {
    struct Case {
        VoAnchorHorizontal h;
        VoAnchorVertical v;
        engine::Vec2 at, expected;
    };
    // The half extents grow from 512 by 384 to 960 by 540. Edge anchors move outward by the
    // difference: 480 + 448 = 928 and 350 + 156 = 506. Center scales by the ratio of its own axis:
    // 256 * 960 / 512 = 480 and 192 * 540 / 384 = 270. CenterAsOrthographicSize scales x by the
    // height ratio: 100 * 540 / 384 = 140.625.
    const Case cases[] = {
        {VoAnchorHorizontal::Right, VoAnchorVertical::None, {480, 10}, {928, 10}},
        {VoAnchorHorizontal::Left, VoAnchorVertical::None, {-480, 10}, {-928, 10}},
        {VoAnchorHorizontal::Center, VoAnchorVertical::None, {256, 10}, {480, 10}},
        {VoAnchorHorizontal::CenterAsOrthographicSize, VoAnchorVertical::None, {100, 10}, {140.625f, 10}},
        {VoAnchorHorizontal::None, VoAnchorVertical::Top, {20, 350}, {20, 506}},
        {VoAnchorHorizontal::None, VoAnchorVertical::Bottom, {20, -350}, {20, -506}},
        {VoAnchorHorizontal::None, VoAnchorVertical::Center, {20, 192}, {20, 270}},
        {VoAnchorHorizontal::Right, VoAnchorVertical::Top, {480, 350}, {928, 506}},
    };
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    MakeCamera(384);
    // The result is not needed, but the call makes sure that a core exists and has sized the
    // camera before the anchors measure against it.
    VoTech::VoGraphicsCore::current();
    for (const Case& c : cases) {
        Object* o = Object::Create("Anchored");
        o->transform().SetPosition({c.at.x, c.at.y, 5});
        // It applies when created, before its fields are set here: nothing moves, and it counts as applied.
        auto* anchor = o->AddComponent<VoAnchor>();
        EXPECT_TRUE(anchor->applied());
        EXPECT_FLOAT_EQ(o->transform().position().x, c.at.x);
        anchor->horizontal = c.h;
        anchor->vertical = c.v;
        anchor->ReApply();
        engine::Vec3 p = o->transform().position();
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << int(c.h) << "/" << int(c.v);
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << int(c.h) << "/" << int(c.v);
        EXPECT_FLOAT_EQ(p.z, 5);
        // For the right anchor a second move would add another 448 and give 1376.
        anchor->Apply();  // once only
        EXPECT_FLOAT_EQ(o->transform().position().x, c.expected.x);
    }
}

TEST_F(LayoutTest, AnchorsFromSceneDataApplyWhenCreatedOrAtStart) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    // The fields are set before the anchor wakes, so Now moves during the load. Enum values are
    // stored as numbers, 2 for Right and 1 for Left, so renumbering the enum would change what
    // scene data means.
    engine_->builder().LoadSceneNow("anchors", nlohmann::json::parse(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 384}]},
      {"name": "Now", "position": [480, 0, 0], "components": [{"type": "VoAnchor", "horizontal": 2}]},
      {"name": "Later", "position": [-480, 0, 0], "components": [{"type": "VoAnchor", "horizontal": 1, "applyOnStart": true}]}
    ]})"));
    EXPECT_FLOAT_EQ(engine_->FindObject("Now")->transform().position().x, 928);
    // applyOnStart puts the move off until the first frame, so the authored position still stands
    // here.
    EXPECT_FLOAT_EQ(engine_->FindObject("Later")->transform().position().x, -480);
    Frames(1);
    EXPECT_FLOAT_EQ(engine_->FindObject("Later")->transform().position().x, -928);
}

TEST_F(LayoutTest, AtDesignSizeNothingMoves) {
    ServeConfiguration(kAdapting);
    // This screen equals the design, so edge anchors add 0 and the centre ones multiply by 1.
    engine::Screen::SetSize({1024, 768});
    MakeCamera(384);
    for (auto h : {VoAnchorHorizontal::Left, VoAnchorHorizontal::Right, VoAnchorHorizontal::Center,
                   VoAnchorHorizontal::CenterAsOrthographicSize}) {
        Object* o = Object::Create("Anchored");
        o->transform().SetPosition({300, 200, 0});
        auto* anchor = o->AddComponent<VoAnchor>();
        anchor->horizontal = h;
        anchor->vertical = VoAnchorVertical::Top;
        anchor->ReApply();
        EXPECT_EQ(o->transform().position(), (engine::Vec3{300, 200, 0}));
    }
}

TEST_F(LayoutTest, AnAnchorNoCameraRendersIsMarkedAppliedAndReApplyRestoresFirst) {
    ServeConfiguration(kAdapting);
    engine::Screen::SetSize({1920, 1080});
    engine::Camera* camera = MakeCamera(384);
    camera->SetCullingMask(engine::LayerBit(0));
    Object* o = Object::Create("Hidden");
    o->SetLayer(7);
    // Set before the anchor is added, because the anchor remembers where the object stood at that
    // moment.
    o->transform().SetPosition({480, 0, 0});
    auto* anchor = o->AddComponent<VoAnchor>();
    anchor->horizontal = VoAnchorHorizontal::Right;
    EXPECT_TRUE(anchor->applied());
    anchor->ReApply();
    // Finding no camera still uses up the one Apply, so a later try has to go through ReApply.
    EXPECT_TRUE(anchor->applied());
    EXPECT_FLOAT_EQ(o->transform().position().x, 480);

    // Once a camera renders the layer, ReApply starts from where the object was created.
    o->SetLayer(0);
    // This tells the two starting points apart: from 0 the result would be 448, from the
    // remembered 480 it is 928.
    o->transform().SetPosition({0, 0, 0});
    anchor->ReApply();
    EXPECT_FLOAT_EQ(o->transform().position().x, 928);
    EXPECT_EQ(anchor->originalPosition(), (engine::Vec3{480, 0, 0}));
}

TEST_F(LayoutTest, ARowWithGapsCentredOnTheLayout) {
    Object* row = Object::Create("Row");
    // The authored x values are out of order, so the result shows that the row follows child order
    // and not position.
    Object* a = Child(row, "A", 300, 100);
    Object* b = Child(row, "B", -50, 50);
    Object* c = Child(row, "C", 17, 100);
    auto* layout = row->AddComponent<VoTech::VoHorizontalLayout>();
    std::vector<float> spaces{10, 20};
    layout->LayoutCenter(&spaces);
    // The row is 100 + 10 + 50 + 20 + 100 = 280 wide and starts at -140. B starts at -140 + 100 +
    // 10 = -30, and C at -30 + 50 + 20 = 40.
    EXPECT_FLOAT_EQ(LeftEdge(a), -140);
    EXPECT_FLOAT_EQ(LeftEdge(b), -30);
    EXPECT_FLOAT_EQ(LeftEdge(c), 40);
    EXPECT_FLOAT_EQ(a->transform().position().y, 7);
    EXPECT_FLOAT_EQ(a->transform().position().z, 3);

    // The gaps are measured back from the present positions: A ends at -40 and B starts at -30; B
    // ends at 20 and C starts at 40.
    auto gaps = layout->Snapshot();
    ASSERT_TRUE(gaps);
    EXPECT_EQ(*gaps, (std::vector<float>{10, 20}));
}

TEST_F(LayoutTest, MissingGapsLeaveChildrenEdgeToEdgeAndExtraOnesAreIgnored) {
    Object* row = Object::Create("Row");
    row->transform().SetPosition({-20, 0, 0});
    Object* a = Child(row, "A", 0, 30);
    Object* b = Child(row, "B", 0, 30);
    Object* c = Child(row, "C", 0, 30);
    auto* layout = row->AddComponent<VoTech::VoHorizontalLayout>();
    std::vector<float> one{5};
    // B starts at -20 + 30 + 5 = 15. No second gap is given, so C starts where B ends, at 45.
    layout->LayoutLeft(&one);
    EXPECT_FLOAT_EQ(LeftEdge(a), -20);
    EXPECT_FLOAT_EQ(LeftEdge(b), 15);
    EXPECT_FLOAT_EQ(LeftEdge(c), 45);
    std::vector<float> many{1, 2, 3, 4};
    // Two of the four gaps are used, 1 and 2, so the row is 93 wide and runs from -113 to -20.
    layout->LayoutRight(&many);
    EXPECT_FLOAT_EQ(LeftEdge(c) + 30, -20);  // the row ends at the layout's x
    EXPECT_FLOAT_EQ(LeftEdge(b), LeftEdge(a) + 31);
    layout->LayoutLeft(nullptr);
    EXPECT_FLOAT_EQ(LeftEdge(b), LeftEdge(a) + 30);
}

TEST_F(LayoutTest, ASnapshotNeedsTwoChildren) {
    Object* row = Object::Create("Row");
    auto* layout = row->AddComponent<VoTech::VoHorizontalLayout>();
    // A gap lies between two neighbours, so with no child or just one the result is empty.
    EXPECT_FALSE(layout->Snapshot());
    Child(row, "Only", 0, 10);
    EXPECT_FALSE(layout->Snapshot());
}

TEST_F(LayoutTest, ChildrenAreMeasuredByRendererBoundsAndThoseWithNoExtentAreSkipped) {
    Object* row = Object::Create("Row");
    Object* quad = Object::Create("Quad", row);
    engine::Mesh* mesh = engine::Mesh::Create("quad");
    mesh->SetVertices({{-20, -5, 0}, {-20, 5, 0}, {20, 5, 0}, {20, -5, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    quad->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    quad->AddComponent<engine::MeshRenderer>();
    Object* empty = Object::Create("Empty", row);
    empty->transform().SetPosition({999, 0, 0});
    Object* sprite = Child(row, "Sprite", 0, 10);
    auto* layout = row->AddComponent<VoTech::VoHorizontalLayout>();
    layout->LayoutLeft(nullptr);
    // The mesh spans 40, so a left edge at 0 puts the quad's centre at 20. The empty child takes
    // no room, and the sprite follows directly at 40.
    EXPECT_FLOAT_EQ(quad->transform().position().x, 20);
    EXPECT_FLOAT_EQ(LeftEdge(sprite), 40);
    EXPECT_FLOAT_EQ(empty->transform().position().x, 999);
    EXPECT_TRUE(Logged("layout child Empty has neither a sprite nor a renderer"));
    engine::DestroyAsset(mesh);
}

TEST_F(LayoutTest, ScaleSnapsPositionsToTheLayoutGrid) {
    Object* row = Object::Create("Row");
    row->transform().SetLocalScale({2, 2, 1});
    Object* a = Child(row, "A", 0, 3);  // world width 6
    Object* b = Child(row, "B", 0, 3);
    auto* layout = row->AddComponent<VoTech::VoHorizontalLayout>();
    std::vector<float> gap{1.5f};  // 3 world units at scale 2
    layout->LayoutLeft(&gap);
    // Positions snap to multiples of the scale, halves to even, and the gap grows with the scale.
    EXPECT_FLOAT_EQ(a->transform().position().x, 4);   // left edge at 0 puts it at 3: 1.5 steps → 2 steps
    EXPECT_FLOAT_EQ(b->transform().position().x, 12);  // left edge at 6 + 3 puts it at 12
}

TEST_F(LayoutTest, TheAutoLayoutKeepsAuthoredGapsAndRunsOnceLateInItsFirstFrame) {
    Object* row = Object::Create("Row");
    // The component measures the gaps when it wakes, so the row stays inactive until the children
    // are placed and the alignment is set.
    row->SetActive(false);
    Object* a = Child(row, "A", -100, 20);  // right edge -90
    Object* b = Child(row, "B", -60, 20);   // left edge -70: gap 20
    auto* layout = row->AddComponent<VoTech::VoAutoHorizontalLayout>();
    layout->alignment = engine::TextAlignment::Right;  // acts like Left
    row->SetActive(true);                              // created now: measures the gaps
    ASSERT_TRUE(layout->snapshot());
    EXPECT_EQ(*layout->snapshot(), std::vector<float>{20});
    // Measuring moves nothing: A still starts at -100 - 10 = -110.
    EXPECT_FLOAT_EQ(LeftEdge(a), -110);
    Frames(1);
    // The row starts at the layout's x of 0, and B at 0 + 20 + 20 = 40. Ending the row at 0
    // instead would start A at -60.
    EXPECT_FLOAT_EQ(LeftEdge(a), 0);
    EXPECT_FLOAT_EQ(LeftEdge(b), 40);
    EXPECT_FALSE(layout->enabled());

    a->transform().SetPosition({500, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(a->transform().position().x, 500);  // disabled: no second pass
    layout->SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(LeftEdge(a), 0);
}

TEST_F(LayoutTest, TheAutoLayoutCentresWithCenterAlignment) {
    Object* row = Object::Create("Row");
    Child(row, "A", 0, 20);
    Object* b = Child(row, "B", 0, 20);
    // No alignment is set, so the centring rests on the default.
    auto* layout = row->AddComponent<VoTech::VoAutoHorizontalLayout>();
    std::vector<float> gap{10};
    // A direct call lays the row out at once, without waiting for a frame, and uses the gap passed
    // in.
    layout->Layout(&gap);
    EXPECT_FLOAT_EQ(LeftEdge(b), 5);  // total 50, centred: -25 .. 25
}

}  // namespace
