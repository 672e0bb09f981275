// Ties rendering to the engine's frame: at the start of a frame the screen size comes from the backend (and
// the resolution notice fires), at the render step the frame's draw lists are built for the backend to show.
// One exists while a backend draws; it must end before the engine.
#pragma once

#include <functional>
#include <string>

#include "engine/core/backend.h"
#include "engine/core/connection.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_frame.h"

namespace engine {

// When the render step builds the frame's draw lists: in every frame (a window shows each one, tests read
// them), or only for a frame whose picture is asked for (a headless run that nobody watches: its screenshot).
enum class DrawLists { EveryFrame, WhenAsked };

class RenderSystem {
public:
    explicit RenderSystem(std::function<ScreenSize()> screenSize, DrawLists drawLists = DrawLists::EveryFrame);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* current() { return current_; }

    DrawLists drawLists() const { return drawLists_; }
    // The last frame built (empty before the first render step). With draw lists only when asked for, the
    // last render step's frame is built now if it was not.
    const RenderFrame& lastFrame() const;
    // Builds the frame now (tests that draw without stepping the engine).
    const RenderFrame& RenderNow();
    // The last frame through the software renderer.
    Image Screenshot() const;
    bool WriteScreenshot(const std::string& file, std::string* error = nullptr) const;

    // Called after every frame is built (the SDL renderer draws it at present time instead).
    std::function<void(const RenderFrame&)> onFrame;

private:
    static RenderSystem* current_;
    std::function<ScreenSize()> screenSize_;
    DrawLists drawLists_;
    // The frame of the last render step is built on the first ask when that step passed it by.
    mutable RenderFrame frame_;
    mutable bool framePassed_ = false;
    Connection inputHook_;
    Connection renderHook_;
};

// Where the backends' screenshots go when the run ends.
class RenderOutput {
public:
    virtual ~RenderOutput() = default;
    virtual const RenderSystem& renderSystem() const = 0;
    // Writes the last frame as PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& file) const;
};

// Registers the rendering components (Camera, MeshFilter, MeshRenderer, TextMesh, ParticleSystem,
// TrailRenderer, Animation, Animator) under their names for scene files. Safe to call more than once.
void RegisterGraphicsComponents();

}  // namespace engine
