// The demo's quads.
#include "examples/quads_demo.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "render/core/graphics_core.h"
#include "render/quads/background.h"
#include "render/quads/cropped_sprite.h"
#include "render/render.h"

namespace Kestrava::Examples {

void DemoScreenFill::Update() {
    auto* background = object()->GetComponent<VoTech::VoBackground>();
    engine::Camera* camera = VoTech::VoGraphicsCore::FindCameraFor(object());
    if (!background || !camera) return;
    // Orthographic size is half the view's height, so the view is 2h high and 2h * aspect wide;
    // the extra 2 gives the one unit of margin per side. With h = 300 and an aspect of 1.5 the
    // background becomes 902 by 602.
    const float h = camera->orthographicSize();
    background->SetBackgroundSize({2 * h * camera->aspect() + 2, 2 * h + 2});
}

void DemoBarFiller::Update() {
    auto* bar = object()->GetComponent<VoTech::VoCroppedSprite>();
    if (!bar || period <= 0) return;
    phase_ += engine::Engine::current().time().deltaTime / period;
    // Dropping the whole part keeps the phase in [0, 1) even after a frame longer than the period:
    // 2.3 becomes 0.3.
    phase_ -= std::floor(phase_);
    // Up for the first half of the period, down for the second.
    const float fill = phase_ < 0.5f ? phase_ * 2 : 2 - phase_ * 2;
    // A bar 200 wide at phase 0.25 is half full, so 100 is cut from its right.
    const int right = static_cast<int>(std::lround(bar->width() * (1 - fill)));
    if (right == bar->crop.right) return;
    bar->crop.right = right;
    bar->UpdateCrop();
}

void RegisterQuadsDemo() {
    VoTech::RegisterRenderComponents();
    engine::ComponentRegistry::Register<DemoScreenFill>("DemoScreenFill");
    engine::ComponentRegistry::Register<DemoBarFiller>("DemoBarFiller");
}

}  // namespace Kestrava::Examples
