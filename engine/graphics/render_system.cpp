/*
 * Hooks two engine phases: Input copies the backend's size into Screen, and Render either builds
 * the frame's draw lists or only notes that the frame was passed by. framePassed_ carries that
 * choice to lastFrame, which builds the missing lists on the first ask and keeps them in frame_.
 * Screenshots read through lastFrame, so they work in both modes. The constructor takes the
 * current engine, which must therefore exist first.
 */
#include "engine/graphics/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/software_rasterizer.h"

namespace engine {

RenderSystem* RenderSystem::current_ = nullptr;

RenderSystem::RenderSystem(std::function<ScreenSize()> screenSize, DrawLists drawLists)
    : screenSize_(std::move(screenSize)), drawLists_(drawLists) {
    if (current_) Log::Error("a second render system replaces the current one");
    current_ = this;
    RegisterGraphicsComponents();
    if (screenSize_) Screen::SetSize(screenSize_());
    Engine& e = Engine::current();
    inputHook_ = e.AddHook(Phase::Input, [this] {
        if (screenSize_) Screen::SetSize(screenSize_());
    });
    renderHook_ = e.AddHook(Phase::Render, [this] {
        // A set onFrame receives every frame's lists, so it overrides WhenAsked.
        if (drawLists_ == DrawLists::WhenAsked && !onFrame) {
            PassRenderFrame();
            framePassed_ = true;
            return;
        }
        frame_ = BuildRenderFrame();
        framePassed_ = false;
        if (onFrame) onFrame(frame_);
    });
}

RenderSystem::~RenderSystem() {
    // A later system may already hold the slot; its pointer must survive this one's end.
    if (current_ == this) current_ = nullptr;
}

const RenderFrame& RenderSystem::lastFrame() const {
    // Nothing has changed since that step (the scene changes only in the engine's frame), so the frame built
    // now is the one the step would have built.
    if (framePassed_) {
        frame_ = BuildRenderFrame();
        framePassed_ = false;
    }
    return frame_;
}

const RenderFrame& RenderSystem::RenderNow() {
    if (screenSize_) Screen::SetSize(screenSize_());
    // This overwrites frame_, so references returned earlier now show the new frame.
    frame_ = BuildRenderFrame();
    framePassed_ = false;
    return frame_;
}

Image RenderSystem::Screenshot() const { return RasterizeFrame(lastFrame()); }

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
