/*
 * Compares the screen's aspect with the art's to choose which part of the texture to show, then
 * sizes the quad to the camera's view plus a margin of 2 units.
 */
#include "content/tome1/shell/loader_main.h"

#include "engine/graphics/camera.h"
#include "render/quads/background_area.h"

namespace Kestrava::Tome1 {

void LoaderMain::ConfigureBackground(float newSize) {
    VoTech::VoBackgroundArea* area = background.get();
    engine::Camera* cam = camera.get();
    if (!area || !cam) return;
    const float a = cam->aspect();
    const engine::Vec2 authored = area->size;
    const float r = authored.y > 0 ? authored.x / authored.y : BackgroundAspect;
    // With a = 2 and r = 1.5 the visible height is 0.75, starting at 0.25 * 0.7 = 0.175.
    if (a > r) area->uvArea = {0, (1 - r / a) * 0.7f, 1, r / a};
    else area->uvArea = {(1 - a / r) * 0.5f, 0, a / r, 1};
    area->SetBackgroundSize({2 * a * newSize + 2, 2 * newSize + 2});
}

}  // namespace Kestrava::Tome1
