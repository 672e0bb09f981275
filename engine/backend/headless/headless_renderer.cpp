#include "engine/backend/headless/headless_renderer.h"

#include "engine/core/log.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(const Backend& backend) : system_([&backend] { return backend.screenSize(); }) {}

HeadlessRenderer::HeadlessRenderer(ScreenSize size) : system_([size] { return size; }) {}

bool HeadlessRenderer::SaveScreenshot(const std::string& file) {
    std::string error;
    if (!system_.WriteScreenshot(file, &error)) {
        Log::Error("screenshot " + file + " not written: " + error);
        return false;
    }
    Log::Info("screenshot written: " + file);
    return true;
}

}  // namespace engine
