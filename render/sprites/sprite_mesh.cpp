// Sprite meshes: plain, split and nine-slice frames.
#include "render/sprites/sprite_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "render/opacity/opacity_alpha.h"
#include "render/sprites/nine_slice.h"

namespace VoTech {
namespace {

// Turns one sprite frame into engine mesh data and counts the meshes created here and not yet
// disposed of. AdjustSprite is the full path: it creates the mesh, or clears it when the vertex
// count differs, then writes positions and texture coordinates and, after such a rebuild, colours,
// normals and triangles. AdjustSize and AdjustColor rewrite one part of an existing mesh and do
// nothing without one. Positions supplies the vertices to both AdjustSprite and AdjustSize, while
// CalculateSpriteArea works from the frame data alone.
int& liveMeshes() {
    static int count = 0;
    return count;
}

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// A negative scale on one axis mirrors the rectangle without reordering its corners: with x 1,
// width 2, scale −1 and no offset, the x values run from −1 to −3, so the winding of the triangles
// flips.
void Corners(const Rect& r, Vec2 s, Vec2 o, Vec3* out) {
    out[0] = {o.x + s.x * r.x, o.y + s.y * r.y, 0};
    out[1] = {o.x + s.x * r.x, o.y + s.y * (r.y + r.height), 0};
    out[2] = {o.x + s.x * (r.x + r.width), o.y + s.y * (r.y + r.height), 0};
    out[3] = {o.x + s.x * (r.x + r.width), o.y + s.y * r.y, 0};
}

// Uses the corner order of Corners, so that vertex i and texture coordinate i belong together;
// changing one order alone would turn the image.
void UVCorners(const Rect& r, Vec2* out) {
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.y + r.height};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x + r.width, r.y};
}

// nineSlice counts from 1, and 0 means the frame has none: 3 picks entry 2. HasNineSlice has to
// pass first, as 0 would wrap to a huge index here.
const VoSpriteNineSliceInfo& NineSliceOf(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas) {
    return atlas.spriteNineSlice[static_cast<std::size_t>(sprite.nineSlice - 1)];
}

VoNineSlice::Axis Horizontal(const VoSpriteInfo& s, const VoSpriteNineSliceInfo& n) {
    return {s.spriteArea.x, s.spriteArea.width, n.padding.left, n.padding.right, n.trim.left, n.trim.right};
}

// Bottom comes before top because an axis is described from its low coordinate upward, just as
// left precedes right in Horizontal.
VoNineSlice::Axis Vertical(const VoSpriteInfo& s, const VoSpriteNineSliceInfo& n) {
    return {s.spriteArea.y, s.spriteArea.height, n.padding.bottom, n.padding.top, n.trim.bottom, n.trim.top};
}

// A frame's nine-slice entry exists and its split rectangles lie inside the atlas (the reader checks both;
// frames made in code are checked here so that a wrong index never reads outside the arrays).
bool HasNineSlice(const VoSpriteInfo& s, const VoSpriteAtlas& atlas) {
    return s.nineSlice > 0 && static_cast<std::size_t>(s.nineSlice) <= atlas.spriteNineSlice.size();
}
int SplitCount(const VoSpriteInfo& s, const VoSpriteAtlas& atlas) {
    if (s.splitCount <= 0 || s.splitStart < 0) return 0;
    // With 8 areas, splitStart 6 and splitCount 4, two areas are available and the result is 2. A
    // splitStart beyond the end makes this negative, which the clamp turns into 0.
    const auto available = static_cast<long long>(atlas.spriteAreas.size()) - s.splitStart;
    return static_cast<int>(std::clamp<long long>(available, 0, s.splitCount));
}

std::vector<int> QuadTriangles(int quads) {
    std::vector<int> t;
    t.reserve(static_cast<std::size_t>(quads) * 6);
    for (int j = 0; j < quads; ++j) {
        // Each quad owns four consecutive vertices and shares none with its neighbours: quad 1
        // gives 4, 5, 6 and 4, 6, 7.
        const int b = 4 * j;
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return t;
}

std::vector<int> GridTriangles() {
    std::vector<int> t;
    t.reserve(54);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // k is the cell's low corner in a grid of four vertices a row, and k + 4 lies one row
            // further. Row 1, column 2 gives k = 6 and the triangles 6, 10, 11 and 6, 11, 7, wound
            // like a plain quad.
            const int k = 4 * r + c;
            t.insert(t.end(), {k, k + 4, k + 5, k, k + 5, k + 1});
        }
    return t;
}

}  // namespace

int VoSpriteMesh::loadedMeshes() { return liveMeshes(); }

int VoSpriteMesh::VertexCount(const VoSpriteInfo& sprite) {
    if (sprite.nineSlice > 0) return 16;
    return 4 * std::max(1, sprite.splitCount);
}

engine::Color32 VoSpriteMesh::ConvertColor(engine::Color c) {
    return {VoOpacityAlpha::ChannelByte(c.r), VoOpacityAlpha::ChannelByte(c.g), VoOpacityAlpha::ChannelByte(c.b),
            VoOpacityAlpha::ChannelByte(c.a)};
}

VoSpriteMesh::VoSpriteMesh(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, engine::Vec2 scale,
                           engine::Vec2 shift, engine::Color color) {
    // mesh_ is still empty here, so this call takes the creating branch and writes the colours
    // too.
    AdjustSprite(sprite, atlas, scale, shift, color);
}

std::vector<Vec3> VoSpriteMesh::Positions(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, Vec2 s,
                                          Vec2 o) const {
    if (const int parts = SplitCount(sprite, atlas); sprite.splitCount > 0) {
        // Sized by splitCount rather than by the parts found, so the array keeps its declared
        // length; quads of missing parts have all corners at zero and cover no area.
        std::vector<Vec3> v(static_cast<std::size_t>(4 * std::max(1, sprite.splitCount)));
        for (int j = 0; j < parts; ++j)
            Corners(atlas.spriteAreas[static_cast<std::size_t>(sprite.splitStart + j)].meshArea, s, o,
                    &v[4 * static_cast<std::size_t>(j)]);
        return v;
    }
    if (sprite.nineSlice > 0) {
        std::vector<Vec3> v(16);
        // An index outside the atlas still yields 16 vertices, all at the origin, so the count
        // fits the grid's triangles.
        if (!HasNineSlice(sprite, atlas)) return v;
        const VoSpriteNineSliceInfo& n = NineSliceOf(sprite, atlas);
        const auto xs = VoNineSlice::Lines(Horizontal(sprite, n), s.x, o.x, sprite.scale);
        const auto ys = VoNineSlice::Lines(Vertical(sprite, n), s.y, o.y, sprite.scale);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) v[static_cast<std::size_t>(4 * r + c)] = {xs[c], ys[r], 0};
        return v;
    }
    std::vector<Vec3> v(4);
    Corners(sprite.spriteArea, s, o, v.data());
    return v;
}

void VoSpriteMesh::AdjustSprite(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, Vec2 s, Vec2 o,
                                engine::Color color) {
    const int needed = VertexCount(sprite);
    bool rebuild = false;
    if (engine::Mesh* existing = mesh_.get()) {
        if (static_cast<int>(existing->vertexCount()) != needed) {
            // Clearing matters when the count shrinks: going from 16 vertices to 4, the old
            // triangles would still index up to 15.
            existing->Clear();
            keptQuad_ = false;
            rebuild = true;
        }
    } else {
        mesh_ = engine::Mesh::Create("VoSpriteMesh");
        ++liveMeshes();
        keptQuad_ = false;
        rebuild = true;
    }
    engine::Mesh* m = mesh_.get();

    std::vector<Vec3> vertices = Positions(sprite, atlas, s, o);
    std::vector<Vec2> uvs(vertices.size());
    std::vector<int> triangles;
    if (sprite.splitCount > 0) {
        const int parts = SplitCount(sprite, atlas);
        for (int j = 0; j < parts; ++j)
            UVCorners(atlas.spriteAreas[static_cast<std::size_t>(sprite.splitStart + j)].uvArea,
                      &uvs[4 * static_cast<std::size_t>(j)]);
        if (rebuild) triangles = QuadTriangles(sprite.splitCount);
    } else if (sprite.nineSlice > 0) {
        if (HasNineSlice(sprite, atlas)) {
            const VoSpriteNineSliceInfo& n = NineSliceOf(sprite, atlas);
            // The axes are the same as in Positions, so row r and column c name the same vertex in
            // both arrays.
            const auto us = VoNineSlice::TextureLines(Horizontal(sprite, n), sprite.uvArea.x, sprite.uvArea.width);
            const auto vs = VoNineSlice::TextureLines(Vertical(sprite, n), sprite.uvArea.y, sprite.uvArea.height);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) uvs[static_cast<std::size_t>(4 * r + c)] = {us[c], vs[r]};
        }
        if (rebuild) triangles = GridTriangles();
    } else {
        UVCorners(sprite.uvArea, uvs.data());
        // These copies have to come before the vectors are moved into the mesh below.
        std::copy(vertices.begin(), vertices.end(), smallVertices_.begin());
        std::copy(uvs.begin(), uvs.end(), smallUVs_.begin());
        keptQuad_ = true;
        if (rebuild) triangles = QuadTriangles(1);
    }
    m->SetVertices(std::move(vertices));
    m->SetUVs(std::move(uvs));
    // Without a rebuild the mesh keeps its triangles, normals and colours, and the color argument
    // goes unused; a caller whose colour changed as well needs AdjustColor.
    if (!rebuild) {
        m->RecalculateBounds();
        return;
    }
    const engine::Color32 c = ConvertColor(color);
    m->SetNormals(std::vector<Vec3>(static_cast<std::size_t>(needed), Vec3{0, 0, 1}));
    m->SetColors(std::vector<engine::Color32>(static_cast<std::size_t>(needed), c));
    if (keptQuad_) smallColors_.fill(c);
    m->SetTriangles(std::move(triangles));
}

void VoSpriteMesh::AdjustSize(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, Vec2 s, Vec2 o) {
    engine::Mesh* m = mesh_.get();
    if (!m) return;
    std::vector<Vec3> vertices = Positions(sprite, atlas, s, o);
    // A different count means the mesh was built for another kind of frame, whose triangles would
    // not fit these vertices, so it is left as it is.
    if (vertices.size() != m->vertexCount()) return;
    if (keptQuad_ && vertices.size() == 4) std::copy(vertices.begin(), vertices.end(), smallVertices_.begin());
    m->SetVertices(std::move(vertices));
    m->RecalculateBounds();
}

void VoSpriteMesh::AdjustColor(const VoSpriteInfo& /*sprite*/, const VoSpriteAtlas& /*atlas*/, engine::Color color) {
    engine::Mesh* m = mesh_.get();
    if (!m) return;
    const engine::Color32 c = ConvertColor(color);
    if (keptQuad_) {
        smallColors_.fill(c);
        m->SetColors(std::vector<engine::Color32>(smallColors_.begin(), smallColors_.end()));
        return;
    }
    // Starting from the mesh's own colours gives an array of the right length for a split or
    // nine-slice frame without consulting the frame.
    std::vector<engine::Color32> colors = m->colors();
    std::fill(colors.begin(), colors.end(), c);
    m->SetColors(std::move(colors));
}

engine::Rect VoSpriteMesh::CalculateSpriteArea(const VoSpriteInfo& sprite, const VoSpriteAtlas& atlas, Vec2 s, Vec2 o) {
    const Rect& a = sprite.spriteArea;
    const Vec2 d = s - Vec2{1, 1};
    // Within about 0.00001 of scale (1, 1) the area is only moved by the offset.
    if (d.x * d.x + d.y * d.y < 1e-10f) return {o.x + a.x, o.y + a.y, a.width, a.height};
    if (sprite.splitCount <= 0 && HasNineSlice(sprite, atlas)) {
        // The scale applies to the frame including its trim, but the trim keeps its size, so the
        // remaining part absorbs the difference. With width 100, trims totalling 20 and scale 2,
        // the whole is 240; less 20 leaves 220, so s.x becomes 2.2.
        const Padding& trim = NineSliceOf(sprite, atlas).trim;
        const float tx = trim.left + trim.right;
        const float ty = trim.top + trim.bottom;
        // A frame without extent keeps the scale: there is nothing to stretch.
        if (a.height != 0) s.y = (s.y * (ty + a.height) - ty) / a.height;
        if (a.width != 0) s.x = (s.x * (a.width + tx) - tx) / a.width;
    }
    // Under a negative scale the far edge becomes the low one: x 1, width 2, scale −1 and no
    // offset give x −3 and width 2.
    return {o.x + s.x * (s.x > 0 ? a.x : a.x + a.width), o.y + s.y * (s.y > 0 ? a.y : a.y + a.height),
            std::fabs(s.x) * a.width, std::fabs(s.y) * a.height};
}

void VoSpriteMesh::Dispose() {
    engine::Mesh* m = mesh_.get();
    if (!m) return;
    // Balances the increment in AdjustSprite; the null check above keeps a repeated call from
    // counting down twice.
    --liveMeshes();
    engine::DestroyAsset(m);
    mesh_.reset();
}

}  // namespace VoTech
