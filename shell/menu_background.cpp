/*
 * Computes which part of the background art a screen shows, then applies that crop and a matching
 * world size to the background.
 */
#include "shell/menu_background.h"

#include <algorithm>

#include "engine/graphics/camera.h"
#include "render/core/graphics_core.h"
#include "render/quads/background_area.h"

namespace Kestrava {

engine::Rect MenuBackgroundArea(float aspect) {
    // At 4:3, w is 1024 / 1364, about 0.75, leaving about 0.125 cropped on each side; wider
    // screens are capped at 1.
    const float w = std::min(aspect * 768.0f / 1364.0f, 1.0f);
    return {(1 - w) * 0.5f, 0, w, 1};
}

void FitMenuBackground(VoTech::VoBackgroundArea* background) {
    if (!background) return;
    const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const engine::Camera* camera = core && core->view() ? core->view() : engine::Camera::main();
    if (!camera) return;
    const float a = camera->aspect();
    background->uvArea = MenuBackgroundArea(a);
    background->UpdateUV();
    // The orthographic size is half the view's height, hence the doubling.
    background->SetBackgroundSize({2 * camera->orthographicSize() * a, 2 * camera->orthographicSize()});
    background->SetEnabled(true);
}

}  // namespace Kestrava
