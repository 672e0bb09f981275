// The software renderer: draws a frame's batches into an RGBA image, as the SDL renderer would draw them on
// screen (pixel centres, top-left fill rule, alpha or additive blending, bilinear taps clamped at texture
// edges). Headless runs and screenshots draw with it, and it is the reference picture the SDL window's
// drawing is held to.
#pragma once

#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"

namespace engine {

Image RasterizeFrame(const RenderFrame& frame);
// The same into an image that is reused from frame to frame (the window's picture); resized when needed.
void RasterizeFrameInto(Image& image, const RenderFrame& frame);
// Draws one batch over what the image holds.
void RasterizeBatch(Image& target, const DrawBatch& batch);

}  // namespace engine
