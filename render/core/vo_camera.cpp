// Per-camera size limits.
#include "render/core/vo_camera.h"

#include "engine/core/object.h"
#include "render/core/graphics_core.h"

namespace VoTech {

// "configured" is a field too, so data that sets it to true keeps the camera at its authored size
// until a forced pass.
void VoCamera::Fields(engine::FieldSet& f) {
    f("retainOrthographicSize", retainOrthographicSize)("minOrthographicSize", minOrthographicSize)(
        "maxOrthographicSize", maxOrthographicSize)("minOrthographicWidth", minOrthographicWidth)(
        "maxOrthographicWidth", maxOrthographicWidth)("configured", configured);
}

void VoCamera::Awake() {
    // The null camera makes the core look it up through camera(). Without a current core nothing
    // happens here, and the camera is left for a core's ConfigureCameras pass.
    if (VoGraphicsCore* core = VoGraphicsCore::current()) core->ConfigureCamera(this, nullptr, false);
}

engine::Camera* VoCamera::camera() const { return object()->GetComponent<engine::Camera>(); }

}  // namespace VoTech
