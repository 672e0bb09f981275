// Sprite meshes: plain quads, nine-slice grids at several sizes, split frames, colours, and frames without
// extent.
#include <gtest/gtest.h>

#include <cmath>

#include "render/sprites/nine_slice.h"
#include "render/sprites/sprite_mesh.h"
#include "tests/render/render_fixture.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using VoTech::VoSpriteAtlas;
using VoTech::VoSpriteInfo;
using VoTech::VoSpriteMesh;

namespace {

// Checks the vertices, texture coordinates, triangles and colours that VoSpriteMesh computes from
// a frame, its atlas, a scale, a position and a colour. Frames are built in code, and the tables
// they index, spriteNineSlice and spriteAreas, are written straight into the `atlas` member.
// NineSlice() rewrites its table on every call, so a test that changes an entry has to do so after
// calling it and then keep using the returned frame.
class SpriteMeshTest : public rendertest::RenderTest {
protected:
    VoSpriteAtlas atlas{"Mesh"};
    const engine::Color white{1, 1, 1, 1};

    VoSpriteInfo Plain() { return {Rect{-10, -5, 20, 10}, Rect{0.5f, 0.25f, 0.25f, 0.125f}}; }
    // A 100 × 40 frame with borders 20 (left) and 30 (right), 5 at the bottom and top.
    VoSpriteInfo NineSlice(float step = 1) {
        // The values run top, right, bottom, left, so 30 is the right border and 20 the left. The
        // second padding is the trim, which is empty here.
        atlas.spriteNineSlice = {{VoTech::Padding(5, 30, 5, 20), VoTech::Padding()}};
        VoSpriteInfo s{Rect{0, 0, 100, 40}, Rect{0, 0, 1, 1}};
        s.scale = step;
        // The index counts from 1, so this is spriteNineSlice[0].
        s.nineSlice = 1;
        return s;
    }
    static std::vector<float> Columns(const engine::Mesh& m) {
        // A nine-slice mesh is a grid of 4 by 4 vertices stored row by row, so the first four give
        // the x of every column line.
        return {m.vertices()[0].x, m.vertices()[1].x, m.vertices()[2].x, m.vertices()[3].x};
    }
};

TEST_F(SpriteMeshTest, APlainFrameIsOneQuadInCornerOrder) {
    VoSpriteMesh mesh(Plain(), atlas, {1, 1}, {0, 0}, white);
    const engine::Mesh& m = *mesh.mesh();
    // The corners run bottom left, top left, top right, bottom right, and the texture coordinates
    // follow the same order: the top edge is 0.25 + 0.125 = 0.375.
    EXPECT_EQ(m.vertices(), (std::vector<Vec3>{{-10, -5, 0}, {-10, 5, 0}, {10, 5, 0}, {10, -5, 0}}));
    EXPECT_EQ(m.uv(), (std::vector<Vec2>{{0.5f, 0.25f}, {0.5f, 0.375f}, {0.75f, 0.375f}, {0.75f, 0.25f}}));
    EXPECT_EQ(m.GetTriangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.normals(), std::vector<Vec3>(4, Vec3{0, 0, 1}));
}

TEST_F(SpriteMeshTest, ANegativeScaleMirrorsTheQuadButNotItsArea) {
    VoSpriteMesh mesh(Plain(), atlas, {-1, 1}, {0, 0}, white);
    // Left and right change places while the triangle indices stay, so the winding is reversed.
    // The area below still has a positive width.
    EXPECT_EQ(mesh.mesh()->vertices(), (std::vector<Vec3>{{10, -5, 0}, {10, 5, 0}, {-10, 5, 0}, {-10, -5, 0}}));
    EXPECT_EQ(mesh.mesh()->GetTriangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(VoSpriteMesh::CalculateSpriteArea(Plain(), atlas, {-1, 1}, {0, 0}), (Rect{-10, -5, 20, 10}));
    // The scale applies before the position: x is -10 * 2 + 3 = -17 and y is -5 + 4 = -1.
    EXPECT_EQ(VoSpriteMesh::CalculateSpriteArea(Plain(), atlas, {2, 1}, {3, 4}), (Rect{-17, -1, 40, 10}));
}

TEST_F(SpriteMeshTest, OnlyAChangeOfVertexCountRebuildsTheMesh) {
    VoSpriteMesh mesh(Plain(), atlas, {1, 1}, {0, 0}, white);
    engine::Mesh* m = mesh.mesh();
    VoSpriteInfo other = Plain();
    other.uvArea = {0, 0, 0.5f, 0.5f};
    // Both frames have four vertices, so the mesh is updated in place and the red passed here is
    // not applied.
    mesh.AdjustSprite(other, atlas, {1, 1}, {0, 0}, {1, 0, 0, 1});
    EXPECT_EQ(mesh.mesh(), m);
    EXPECT_EQ(m->colors()[0], (engine::Color32{255, 255, 255, 255}));  // colours stay on a plain update
    EXPECT_EQ(m->uv()[2], (Vec2{0.5f, 0.5f}));

    // Going from 4 to 16 vertices forces a rebuild, yet the engine mesh object stays the same and
    // `m` remains usable. Nine cells of two triangles give 54 indices.
    mesh.AdjustSprite(NineSlice(), atlas, {1, 1}, {0, 0}, {1, 0, 0, 1});
    EXPECT_EQ(m->vertexCount(), 16u);
    EXPECT_EQ(m->GetTriangles().size(), 54u);
    EXPECT_EQ(m->colors()[15], (engine::Color32{255, 0, 0, 255}));  // rebuilt with the new colour
    EXPECT_EQ(m->GetTriangles()[0], 0);
    // The vertex above vertex 0 is 4, since each row holds four vertices.
    EXPECT_EQ(m->GetTriangles()[1], 4);
    EXPECT_EQ(m->GetTriangles()[2], 5);
}

TEST_F(SpriteMeshTest, NineSliceBordersKeepTheirSizeWhileTheCentreStretchesOrVanishes) {
    struct Case {
        float scale;
        std::vector<float> columns;
    };
    // At scale 2 the frame is 200 wide and the right border starts at 200 - 30 = 170. At 0.4 it is
    // 40 wide, too narrow for borders of 20 + 30, so they shrink in proportion: the left one gets
    // 40 * 20 / 50 = 16 and the centre has no width.
    const Case cases[] = {{1, {0, 20, 70, 100}}, {2, {0, 20, 170, 200}}, {0.4f, {0, 16, 16, 40}}};
    for (const Case& c : cases) {
        VoSpriteMesh mesh(NineSlice(), atlas, {c.scale, 1}, {0, 0}, white);
        EXPECT_EQ(Columns(*mesh.mesh()), c.columns) << "scale " << c.scale;
        // Rows at scale 1: the 5-unit borders stay.
        EXPECT_EQ(mesh.mesh()->vertices()[4].y, 5);
        EXPECT_EQ(mesh.mesh()->vertices()[12].y, 40);
    }
    VoSpriteMesh mesh(NineSlice(), atlas, {1, 1}, {0, 0}, white);
    const auto& uv = mesh.mesh()->uv();
    // Texture lines follow the borders' share of the unscaled frame: 20 / 100, 70 / 100, and 5 /
    // 40 for the first row.
    EXPECT_FLOAT_EQ(uv[1].x, 0.2f);
    EXPECT_FLOAT_EQ(uv[2].x, 0.7f);
    EXPECT_FLOAT_EQ(uv[3].x, 1.0f);
    EXPECT_FLOAT_EQ(uv[4].y, 0.125f);
}

TEST_F(SpriteMeshTest, TheOuterLinesSnapToTheFramesPixelStepHalvesToEven) {
    VoSpriteMesh mesh(NineSlice(0.5f), atlas, {1, 1}, {10.3f, 0}, white);
    // With a step of 0.5, 10.3 is 20.6 steps, which round to 21 and give 10.5.
    EXPECT_FLOAT_EQ(mesh.mesh()->vertices()[0].x, 10.5f);
    mesh.AdjustSize(NineSlice(0.5f), atlas, {1, 1}, {10.25f, 0});
    EXPECT_FLOAT_EQ(mesh.mesh()->vertices()[0].x, 10.0f);  // 20.5 steps round to 20
    EXPECT_EQ(VoTech::VoNineSlice::Snap(2.5f, 0), 2.0f);   // a step of 0 counts as 1
}

TEST_F(SpriteMeshTest, TrimmedNineSliceAreasGrowByTheTrimOnlyOnce) {
    VoSpriteInfo s = NineSlice();
    // Ten units were trimmed from the right and ten from the left, so the untrimmed frame is 100 +
    // 20 wide.
    atlas.spriteNineSlice[0].trim = VoTech::Padding(0, 10, 0, 10);
    // At scale 2 the untrimmed frame of 120 becomes 240, less the 20 the trim takes: 220 wide.
    const Rect area = VoSpriteMesh::CalculateSpriteArea(s, atlas, {2, 1}, {0, 0});
    EXPECT_FLOAT_EQ(area.width, 220);
    VoSpriteMesh mesh(s, atlas, {2, 1}, {0, 0}, white);
    // The mesh must span the same width as the calculated area; scaling the trimmed frame alone
    // would give 200.
    EXPECT_FLOAT_EQ(mesh.mesh()->vertices()[3].x - mesh.mesh()->vertices()[0].x, 220);
}

TEST_F(SpriteMeshTest, SplitFramesAreOneQuadPerRectangle) {
    atlas.spriteAreas = {{Rect{0, 0, 10, 10}, Rect{0, 0, 0.1f, 0.1f}},
                         {Rect{10, 0, 5, 10}, Rect{0.5f, 0, 0.05f, 0.1f}}};
    // The frame's own texture area stays empty because each rectangle brings its own.
    VoSpriteInfo s{Rect{0, 0, 15, 10}, Rect{}};
    s.splitCount = 2;
    VoSpriteMesh mesh(s, atlas, {1, 1}, {0, 0}, white);
    const engine::Mesh& m = *mesh.mesh();
    ASSERT_EQ(m.vertexCount(), 8u);
    // Vertex 6 is the top right corner of the second quad, at x = 10 + 5. That quad's indices are
    // the first one's plus 4.
    EXPECT_EQ(m.vertices()[6], (Vec3{15, 10, 0}));
    EXPECT_EQ(m.uv()[4], (Vec2{0.5f, 0}));
    EXPECT_EQ(m.GetTriangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(VoSpriteMesh::CalculateSpriteArea(s, atlas, {2, 2}, {0, 0}), (Rect{0, 0, 30, 20}));
}

TEST_F(SpriteMeshTest, ColoursRoundHalvesToEvenAndOnlyTheColoursChange) {
    // 0.5 * 255 is 127.5, which goes to the even 128. Below, values outside 0 to 1 are clamped,
    // and 0.002 * 255 = 0.51 rounds up to 1.
    EXPECT_EQ(VoSpriteMesh::ConvertColor({1, 0.5f, 0, 0.5f}), (engine::Color32{255, 128, 0, 128}));
    EXPECT_EQ(VoSpriteMesh::ConvertColor({2, -1, 0.002f, 1}), (engine::Color32{255, 0, 1, 255}));
    VoSpriteMesh mesh(NineSlice(), atlas, {1, 1}, {0, 0}, white);
    const std::vector<Vec3> before = mesh.mesh()->vertices();
    mesh.AdjustColor(NineSlice(), atlas, {0, 0, 1, 0.25f});
    EXPECT_EQ(mesh.mesh()->colors(), std::vector<engine::Color32>(16, engine::Color32{0, 0, 255, 64}));
    EXPECT_EQ(mesh.mesh()->vertices(), before);
}

TEST_F(SpriteMeshTest, AFrameWithoutExtentGivesNoNaNVertices) {
    // Dividing by this frame's zero width or height would give NaN, and its borders and trim are
    // larger than the frame itself.
    VoSpriteInfo empty{Rect{4, 2, 0, 0}, Rect{0.5f, 0.5f, 0, 0}};
    empty.nineSlice = 1;
    atlas.spriteNineSlice = {{VoTech::Padding(5, 5, 5, 5), VoTech::Padding(1, 1, 1, 1)}};
    for (Vec2 scale : {Vec2{1, 1}, Vec2{2, 3}, Vec2{-1, 0.5f}}) {
        VoSpriteMesh mesh(empty, atlas, scale, {0, 0}, white);
        for (const Vec3& v : mesh.mesh()->vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        for (const Vec2& uv : mesh.mesh()->uv()) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
        const Rect area = VoSpriteMesh::CalculateSpriteArea(empty, atlas, scale, {0, 0});
        EXPECT_TRUE(std::isfinite(area.x) && std::isfinite(area.y));
        EXPECT_EQ(area.width, 0);
        EXPECT_EQ(area.height, 0);
    }
}

TEST_F(SpriteMeshTest, DisposingTwiceDropsTheCountOnce) {
    // The count is shared by all meshes, so the test compares with its starting value and not with
    // zero.
    const int before = VoSpriteMesh::loadedMeshes();
    VoSpriteMesh mesh(Plain(), atlas, {1, 1}, {0, 0}, white);
    engine::Ref<engine::Mesh> m = mesh.mesh();
    EXPECT_EQ(VoSpriteMesh::loadedMeshes(), before + 1);
    mesh.Dispose();
    mesh.Dispose();
    EXPECT_EQ(VoSpriteMesh::loadedMeshes(), before);
    // The reference does not keep the mesh alive: it turns false once the mesh has been destroyed.
    EXPECT_FALSE(m);
    EXPECT_EQ(mesh.mesh(), nullptr);
}

}  // namespace
