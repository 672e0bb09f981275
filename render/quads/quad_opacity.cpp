// Opacity state and helpers shared by the quad visuals.
#include "render/quads/quad_opacity.h"

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "framework/vo_utilities.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_alpha.h"
#include "render/quads/quad_mesh.h"

namespace VoTech {

// Keeps a quad's own opacity apart from its parent's and brings the combined value to the mesh and
// renderer. Set or TakeStartValue fixes the own value, Recompute combines it with parentOpacity,
// and ApplyQuadOpacity acts on the result. Setting an equal value still marks it as changed, so a
// later TakeStartValue leaves it alone.
bool VoQuadOpacity::Set(float value) {
    changed = true;
    value = VoMath::Clamp01(value);
    if (std::fabs(value - opacity) < std::numeric_limits<float>::denorm_min()) return false;
    opacity = value;
    return true;
}

void VoQuadOpacity::TakeStartValue(float startOpacity) {
    if (changed) return;
    opacity = VoMath::Clamp01(startOpacity);
    changed = true;
}

float VoQuadOpacity::Recompute() {
    effectiveOpacity = VoUtilities::Mul01(parentOpacity, opacity);
    return effectiveOpacity;
}

void ApplyQuadOpacity(float effectiveOpacity, VoQuadMesh* quad, engine::MeshRenderer* renderer) {
    // The quad's alpha keeps its last value while hidden; the next call with an opacity other than
    // 0 rewrites it.
    if (effectiveOpacity == 0) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    if (quad) quad->SetAlpha(VoOpacityAlpha::QuadAlpha(effectiveOpacity));
}

engine::MeshFilter* FindOrAddMeshFilter(engine::Object& object) {
    if (auto* filter = object.GetComponent<engine::MeshFilter>()) return filter;
    return object.AddComponent<engine::MeshFilter>();
}

engine::MeshRenderer* FindOrAddMeshRenderer(engine::Object& object) {
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) return renderer;
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    // Shadows are set on an added renderer; one found on the object keeps its settings.
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    return renderer;
}

}  // namespace VoTech
