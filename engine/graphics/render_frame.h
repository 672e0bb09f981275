// What one frame draws: per camera, the batches of screen-space triangles the backends put on screen, and per
// camera the list of what was drawn (renderer, submesh, material, z) for tests to inspect.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"

namespace engine {

// A vertex on screen: pixels from the upper left corner, texture coordinates with v = 0 at the top row of the
// texture's image (as SDL and the image rows count), and the final colour.
struct ScreenVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color32 color;
};

enum class BlendMode { Alpha, Additive };

// Consecutive draws that share a texture and a blend mode, merged.
struct DrawBatch {
    Ref<Texture> texture;  // never null when built: untextured draws use the white texture
    BlendMode blend = BlendMode::Alpha;
    std::vector<ScreenVertex> vertices;
    std::vector<int> indices;
};

// One renderer's submesh, in drawing order.
struct DrawItem {
    Ref<Renderer> renderer;
    Ref<Material> material;
    int submesh = 0;
    float z = 0;
    int layer = 0;
};

struct CameraPass {
    Ref<Camera> camera;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
};

struct RenderFrame {
    ScreenSize screen;
    std::int64_t frameCount = 0;
    std::vector<CameraPass> passes;
    std::size_t triangleCount() const;
};

// Builds the frame from every enabled camera and renderer, at the screen's current size.
RenderFrame BuildRenderFrame();
// A frame whose picture nobody asks for: what building it does to the scene, without the draw lists. The texts
// are laid out as for drawing (so glyph atlases grow in the same order), the frame's development lines are
// dropped, and the frame is noted as passed by, so that a renderer works out whether it was seen when asked.
void PassRenderFrame();
// Whether the frame of this count in the current run was passed by without draw lists.
bool WasPassedBy(std::int64_t frameCount);

// Colour from one texture and alpha from the red channel of another, made once per pair of texture versions
// (the split-alpha shader drawn by backends that take one texture per draw).
Texture* CombinedAlphaTexture(Texture* color, Texture* alpha);

}  // namespace engine
