// VoCamera: size limits for one camera, and the flag that it was sized once already. It asks the graphics
// core to size its camera when it is created.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/graphics/camera.h"

namespace VoTech {

class VoCamera final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    // The camera on the same object, or null.
    engine::Camera* camera() const;

    bool retainOrthographicSize = false;  // keep the authored size, apply only the limits
    float minOrthographicSize = 0;        // 0: no limit
    float maxOrthographicSize = 0;
    // Limits on the half-width: the core divides them by the aspect to get a size limit.
    float minOrthographicWidth = 0;
    float maxOrthographicWidth = 0;
    bool configured = false;
};

}  // namespace VoTech
