#include "engine/backend/headless/headless_renderer.h"

#include "engine/core/log.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(const Backend& backend) : system_([&backend] { return backend.screenSize(); }) {}

HeadlessRenderer::HeadlessRenderer(ScreenSize size) : system_([size] { return size; }) {}

}  // namespace engine
