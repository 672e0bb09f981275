#include "engine/graphics/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/software_rasterizer.h"

namespace engine {

RenderSystem* RenderSystem::current_ = nullptr;

RenderSystem::RenderSystem(std::function<ScreenSize()> screenSize) : screenSize_(std::move(screenSize)) {
    if (current_) Log::Error("a second render system replaces the current one");
    current_ = this;
    RegisterGraphicsComponents();
    if (screenSize_) Screen::SetSize(screenSize_());
    Engine& e = Engine::current();
    inputHook_ = e.AddHook(Phase::Input, [this] {
        if (screenSize_) Screen::SetSize(screenSize_());
    });
    renderHook_ = e.AddHook(Phase::Render, [this] {
        frame_ = BuildRenderFrame();
        if (onFrame) onFrame(frame_);
    });
}

RenderSystem::~RenderSystem() {
    if (current_ == this) current_ = nullptr;
}

const RenderFrame& RenderSystem::RenderNow() {
    if (screenSize_) Screen::SetSize(screenSize_());
    frame_ = BuildRenderFrame();
    return frame_;
}

Image RenderSystem::Screenshot() const { return RasterizeFrame(frame_); }

bool RenderSystem::WriteScreenshot(const std::string& file, std::string* error) const {
    Image image = Screenshot();
    if (image.empty()) {
        if (error) *error = "nothing was drawn yet";
        return false;
    }
    return WritePng(image, file, error);
}

bool RenderOutput::SaveScreenshot(const std::string& file) const {
    std::string error;
    if (!renderSystem().WriteScreenshot(file, &error)) {
        Log::Error("screenshot " + file + " not written: " + error);
        return false;
    }
    Log::Info("screenshot written: " + file);
    return true;
}

}  // namespace engine
