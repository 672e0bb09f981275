// VoAnchor: moves its object once by the difference between the camera's real extent and the design extent,
// so interface objects authored for the 4:3 design screen stay on their screen edge.
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "render/layout/resolution_aware_behaviour.h"

namespace VoTech {

enum class VoAnchorHorizontal { None = 0, Left = 1, Right = 2, Center = 3, CenterAsOrthographicSize = 4 };
enum class VoAnchorVertical { None = 0, Top = 1, Bottom = 2, Center = 3 };

class VoAnchor : public ResolutionAwareBehaviour {
public:
    void Fields(engine::FieldSet& f) override {
        f("horizontal", horizontal)("vertical", vertical)("applyOnStart", applyOnStart);
    }
    void Start() override;

    // Moves the object once; later calls do nothing. With no camera rendering the object's layer it is marked
    // applied and stays where it is.
    void Apply();
    // Puts the object back where it was created and applies again.
    void ReApply();
    void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) override;

    bool applied() const { return applied_; }
    engine::Vec3 originalPosition() const { return originalPosition_; }

    VoAnchorHorizontal horizontal = VoAnchorHorizontal::None;
    VoAnchorVertical vertical = VoAnchorVertical::None;
    bool applyOnStart = false;

protected:
    void DoAwake() override;

private:
    bool applied_ = false;
    engine::Vec3 originalPosition_;
};

}  // namespace VoTech
