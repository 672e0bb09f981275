// FXReference: a particle reference whose effect also carries trail renderers, switched on while the effect
// actually plays and off when it stops.
#pragma once

#include <vector>

#include "engine/core/instance.h"
#include "engine/graphics/trail_renderer.h"
#include "render/particles/particle_reference.h"

namespace VoTech {

class FXReference final : public ParticleReference {
public:
    // The loaded trail renderers.
    const std::vector<engine::Ref<engine::TrailRenderer>>& trails();

protected:
    // The particle systems, then the trails: with isGo every trail of `go` and of its active descendants,
    // otherwise `obj` when it is a trail renderer.
    void LoadObjects(bool isGo, engine::Object* go, engine::Component* obj) override;
    void LoadSetPlaying() override;
    void PlayInternal() override;
    void StopInternal() override;

private:
    std::vector<engine::Ref<engine::TrailRenderer>> trails_;
};

}  // namespace VoTech
