// Effect references with trails.
#include "render/particles/fx_reference.h"

#include "engine/core/object.h"

namespace VoTech {

// Carries the base reference's loading, playing and stopping over to trail renderers. The
// overrides run the base step on the particle systems first, then switch the trails by the same
// effectivePlaying_. Clearing has no override, so it leaves trails alone.
const std::vector<engine::Ref<engine::TrailRenderer>>& FXReference::trails() {
    EnsureLoaded();
    return trails_;
}

void FXReference::LoadObjects(bool isGo, engine::Object* go, engine::Component* obj) {
    ParticleReference::LoadObjects(isGo, go, obj);
    trails_.clear();
    if (isGo) {
        if (go) trails_ = FindParts<engine::TrailRenderer>(*go);
    } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(obj)) {
        trails_.emplace_back(trail);
    }
}

void FXReference::LoadSetPlaying() {
    ParticleReference::LoadSetPlaying();
    for (auto it = trails_.rbegin(); it != trails_.rend(); ++it)
        if (engine::TrailRenderer* trail = it->get(); trail && trail->enabled() != effectivePlaying_)
            trail->SetEnabled(effectivePlaying_);
}

void FXReference::PlayInternal() {
    ParticleReference::PlayInternal();
    // The base's early return leaves only the base method, so the test is repeated here: a Play()
    // with the controller at 0.5 must not switch the trails on.
    if (!effectivePlaying_) return;
    for (auto it = trails_.rbegin(); it != trails_.rend(); ++it)
        if (engine::TrailRenderer* trail = it->get()) trail->SetEnabled(true);
}

void FXReference::StopInternal() {
    ParticleReference::StopInternal();
    for (auto it = trails_.rbegin(); it != trails_.rend(); ++it)
        if (engine::TrailRenderer* trail = it->get()) trail->SetEnabled(false);
}

}  // namespace VoTech
