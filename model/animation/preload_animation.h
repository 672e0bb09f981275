// PreloadAnimation: loads sprite bundles and sounds when it is played and raises its signal once they are
// ready. It waits only for the loads it asked for, and for at most LoadTimeout seconds of real time: a load
// that never completes is logged as an error and the battle step goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "model/animation/animation_base.h"
#include "render/render_types.h"

namespace VoTech {}

namespace Kestrava {

class PreloadAnimation final : public AnimationBase {
public:
    static constexpr float LoadTimeout = 10.0f;

    void Fields(engine::FieldSet& f) override;

    // Preloads every bundle in order, then every sound.
    void Play() override;
    // True once what Play asked for has loaded (or the wait gave up); true before Play.
    bool isFinished() override { return Ready(); }
    // The signal event under the same condition.
    const std::string* currentEvent() override;

    std::vector<std::string> bundles;
    std::vector<std::string> sounds;
    std::optional<std::string> signalEvent;

private:
    bool Ready();
    bool Loaded();

    std::vector<std::shared_ptr<VoTech::VoSpriteBundle>> loading_;
    std::vector<std::string> loadingSounds_;
    bool waiting_ = false;
    bool gaveUp_ = false;
    double startedAt_ = 0;
};

}  // namespace Kestrava
