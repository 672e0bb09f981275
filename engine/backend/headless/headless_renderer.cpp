/*
 * Gives the render system a callback for its screen size, which either asks the backend at each
 * call or returns a fixed copy.
 */
#include "engine/backend/headless/headless_renderer.h"

#include "engine/core/log.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(const Backend& backend, DrawLists drawLists)
    : system_([&backend] { return backend.screenSize(); }, drawLists) {}

HeadlessRenderer::HeadlessRenderer(ScreenSize size, DrawLists drawLists)
    : system_([size] { return size; }, drawLists) {}

}  // namespace engine
