// Anchoring to the screen edges.
#include "render/layout/anchor.h"

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_math.h"

namespace VoTech {

// Shifts an object by how much the camera's current extents differ from the design ones, leaving z
// alone. Waking records the position, and the shift happens there or in Start, depending on
// applyOnStart. A resolution change restores the recorded position before shifting again, so
// offsets don't add up. The applied_ flag keeps other repeat calls from shifting twice.
void VoAnchor::DoAwake() {
    originalPosition_ = transform().position();
    if (!applyOnStart) Apply();
}

void VoAnchor::Start() {
    if (applyOnStart) Apply();
}

void VoAnchor::OnResolutionChange(engine::Vec2 /*previousResolution*/, engine::Vec2 /*newResolution*/) { ReApply(); }

void VoAnchor::ReApply() {
    // The flag has to be cleared before Apply, which would otherwise return at once and leave the
    // object unshifted.
    applied_ = false;
    transform().SetPosition(originalPosition_);
    Apply();
}

void VoAnchor::Apply() {
    if (applied_) return;
    applied_ = true;
    engine::Camera* camera = VoGraphicsCore::FindCameraFor(object());
    VoGraphicsCore* core = graphicsCore() ? graphicsCore() : VoGraphicsCore::current();
    if (!camera || !core) return;

    const engine::Vec3 position = transform().position();
    const float h0 = core->originalCameraSize();
    const float h = camera->orthographicSize();
    float dx = 0, dy = 0;
    if (horizontal != VoAnchorHorizontal::None) {
        const float w0 = h0 * core->originalAspect();
        const float w = h * camera->aspect();
        // With a size of 5, w0 is 6.67 at 4:3 and w is 8.89 at 16:9, so Left moves x by -2.22 and
        // Right by +2.22.
        if (!VoMath::Approximately(w - w0, 0)) {
            switch (horizontal) {
                case VoAnchorHorizontal::Left: dx = -(w - w0); break;
                case VoAnchorHorizontal::Right: dx = w - w0; break;
                case VoAnchorHorizontal::Center: dx = (w / w0 - 1) * position.x; break;
                default: break;
            }
        }
        // This mode follows the height ratio, so it is tested outside the width check and still
        // applies when the widths match.
        if (horizontal == VoAnchorHorizontal::CenterAsOrthographicSize && !VoMath::Approximately(h, h0))
            dx = position.x * (h / h0 - 1);
    }
    if (vertical != VoAnchorVertical::None && !VoMath::Approximately(h, h0)) {
        switch (vertical) {
            case VoAnchorVertical::Top: dy = h - h0; break;
            case VoAnchorVertical::Bottom: dy = -(h - h0); break;
            case VoAnchorVertical::Center: dy = (h / h0 - 1) * position.y; break;
            default: break;
        }
    }
    if (dx == 0 && dy == 0) return;
    transform().SetPosition({position.x + dx, position.y + dy, position.z});
}

}  // namespace VoTech
