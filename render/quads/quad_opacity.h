// The opacity state every quad visual keeps (backgrounds, cropped sprites): whether code set the own value,
// the own, parent and effective opacities. The setter rules are the quads' own: clamp to 0..1, and ignore a
// value equal to the current one.
#pragma once

#include "engine/graphics/renderer.h"
#include "render/render_types.h"

namespace VoTech {

struct VoQuadOpacity {
    // The own value once set, else the authored start value.
    float Get(float startOpacity) const { return changed ? opacity : startOpacity; }
    // Marks the value as set and clamps it; false when it equals the stored value (nothing to do).
    bool Set(float value);
    // Before the first application: the start value clamped, unless code set one.
    void TakeStartValue(float startOpacity);
    // Effective = Mul01(parent, own), kept and returned.
    float Recompute();

    bool changed = false;
    float opacity = 1;
    float parentOpacity = 1;
    float effectiveOpacity = 1;
};

// Applies an effective opacity to a quad visual: exactly 0 switches the renderer off and changes nothing
// else; otherwise the renderer is on and the quad's alpha becomes min(255, floor(opacity × 256)).
void ApplyQuadOpacity(float effectiveOpacity, VoQuadMesh* quad, engine::MeshRenderer* renderer);

// The mesh filter of an object, added when missing.
engine::MeshFilter* FindOrAddMeshFilter(engine::Object& object);
// The mesh renderer of an object; an added one neither casts nor receives shadows.
engine::MeshRenderer* FindOrAddMeshRenderer(engine::Object& object);

}  // namespace VoTech
