// The software renderer: draws a frame's batches into an RGBA image, as the SDL renderer would draw them on
// screen (pixel centres, top-left fill rule, alpha or additive blending). Headless screenshots come from it.
#pragma once

#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"

namespace engine {

Image RasterizeFrame(const RenderFrame& frame);
// Draws one batch over what the image holds.
void RasterizeBatch(Image& target, const DrawBatch& batch);

}  // namespace engine
