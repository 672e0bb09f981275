// Texture coordinates within one copy of the texture, for renderers that take coordinates in 0..1 only (SDL's
// geometry calls refuse any other). A batch whose triangles reach past the texture's edges (a repeating
// background scrolled along, a tiled strip, a clamped texture stretched past its border) is cut along the edges
// of the texture's copies: each piece lies in one copy, and its coordinates are moved into the first copy
// (repeat) or held at the edge (clamp). A piece then reads the same texels the software renderer reads at the
// same pixel: it too wraps the position of a repeating texture and clamps its bilinear taps at the edges.
#pragma once

#include <optional>
#include <vector>

#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_frame.h"

namespace engine {

// True when the batch can be drawn as it stands: every coordinate in 0..1 (unless it is drawn untextured),
// every corner finite, every index a vertex and whole triangles only.
bool BatchFitsOneCopy(const DrawBatch& batch, bool textured);

// The batch's triangles cut into pieces of one copy each, with coordinates in 0..1. Triangles with an index
// outside the vertices or a corner that is not finite are dropped, as the software renderer drops them. A
// triangle over more than kMaxCells copies (a texture scaled down to almost nothing) is not cut: its
// coordinates are held within 0..1.
// Without a wrap mode (a batch drawn untextured) the triangles are only sorted out, not cut.
constexpr int kMaxCells = 4096;
void CutIntoCopies(const DrawBatch& batch, std::optional<WrapMode> wrap, std::vector<ScreenVertex>& vertices,
                   std::vector<int>& indices);

}  // namespace engine
