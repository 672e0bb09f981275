// Rendering without a window: every frame's draw list is kept for tests to inspect (or, when asked to, only the
// last frame's is built, once it is read), and the software renderer turns the last one into the screenshot.
#pragma once

#include <string>

#include "engine/core/backend.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/render_system.h"

namespace engine {

class HeadlessRenderer final : public RenderOutput {
public:
    // The screen has the backend's size. Create it after the engine, end it before.
    explicit HeadlessRenderer(const Backend& backend, DrawLists drawLists = DrawLists::EveryFrame);
    explicit HeadlessRenderer(ScreenSize size, DrawLists drawLists = DrawLists::EveryFrame);

    RenderSystem& system() { return system_; }
    const RenderFrame& lastFrame() const { return system_.lastFrame(); }
    Image Screenshot() const { return system_.Screenshot(); }
    const RenderSystem& renderSystem() const override { return system_; }

private:
    RenderSystem system_;
};

}  // namespace engine
