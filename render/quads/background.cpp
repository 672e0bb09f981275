// Backgrounds placed by a pivot.
#include "render/quads/background.h"

namespace VoTech {

// Places the quad by looking up a pivot's factors and scaling them by the size, and picks a
// material when the base's set-up asks for one. The pivot's number is the index into this table,
// so its order must match VoBackgroundPivot.
const std::array<engine::Vec2, 9> VoBackground::pivotFactors = {
    engine::Vec2{-0.5f, -0.5f},  // Center
    engine::Vec2{0, -1},         // TopLeft
    engine::Vec2{-1, -1},        // TopRight
    engine::Vec2{0, 0},          // BottomLeft
    engine::Vec2{-1, 0},         // BottomRight
    engine::Vec2{0, -0.5f},      // Left
    engine::Vec2{-1, -0.5f},     // Right
    engine::Vec2{-0.5f, -1},     // Top
    engine::Vec2{-0.5f, 0},      // Bottom
};

engine::Rect VoBackground::PivotRectangle(engine::Vec2 size, VoBackgroundPivot pivot) {
    auto index = static_cast<std::size_t>(pivot);
    if (index >= pivotFactors.size()) index = 0;
    const engine::Vec2 f = pivotFactors[index];
    // A size of (200, 100) with TopRight gives (-200, -100, 200, 100), which puts the origin at
    // the upper right corner.
    return {f.x * size.x, f.y * size.y, size.x, size.y};
}

void VoBackground::Fields(engine::FieldSet& f) {
    VoBackgroundBase::Fields(f);
    f("pivot", pivot);
}

void VoBackground::ChooseMaterial() {
    if (currentMaterial_) return;
    if (!TakeAuthoredMaterial() && !TakeBundleMaterial(false)) TakeTextureMaterial();
}

}  // namespace VoTech
