// VoBackground: a textured quad of a given size placed by a pivot, always showing the whole texture, faded
// by the opacity tree. Full-screen pictures, panels and the black screen use it.
#pragma once

#include <array>

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "render/quads/background_base.h"

namespace VoTech {

// Which point of the rectangle the object's origin is.
enum class VoBackgroundPivot {
    Center = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomRight = 4,
    Left = 5,
    Right = 6,
    Top = 7,
    Bottom = 8,
};

class VoBackground final : public VoBackgroundBase {
public:
    // Per pivot, the factors (fx, fy) of the rectangle's lower left corner: it lies at (fx·width, fy·height).
    static const std::array<engine::Vec2, 9> pivotFactors;
    // The rectangle (fx·width, fy·height, width, height) in local units; Center for an unknown pivot.
    static engine::Rect PivotRectangle(engine::Vec2 size, VoBackgroundPivot pivot);

    // The shared fields and "pivot".
    void Fields(engine::FieldSet& f) override;

    float opacity() const { return GetOpacity(); }
    void SetOpacity(float value) { SetOwnOpacity(value); }

    VoBackgroundPivot pivot = VoBackgroundPivot::Center;

protected:
    engine::Rect LocalRectangle() const override { return PivotRectangle(size, pivot); }
    engine::Rect TextureArea() const override { return {0, 0, 1, 1}; }
    // Only while none is chosen: the authored material, else the bundle's, else the texture's.
    void ChooseMaterial() override;
};

}  // namespace VoTech
