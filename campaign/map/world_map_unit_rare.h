// WorldMapUnitRare: a figure standing on the map (a creature by a node) now and then plays its rare
// animation: its start animation's name + "_rare", after a random wait between the map's `minRareTime` and
// `maxRareTime`, at the map's `rarePlaySpeed`, then its start animation again and a new wait. It counts down
// only while its opacity controller shows it; a figure whose bundle has no such animation switches itself
// off for good. The waits come from a stream of their own, so they never move the game's draws.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/random.h"
#include "render/opacity/opacity_controllable.h"

namespace VoTech {
class VoSprite;
}

namespace Kestrava {

// The map's rare-animation timing, for every figure of the run; the map sets it as it builds.
struct RareTiming {
    float minRareTime = 8;
    float maxRareTime = 20;
    float rarePlaySpeed = 1;
    static RareTiming& current();
};

class WorldMapUnitRare final : public engine::Component, public VoTech::IVoOpacityControllable {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    const std::string& rareAnimation() const { return rareAnimation_; }
    float waitTime() const { return waitTime_; }
    bool playing() const { return playing_; }
    bool refused() const { return refused_; }

private:
    void NewWait();
    void OnSpriteEvent(const std::string& name, VoTech::VoSprite* sprite);

    engine::Ref<VoTech::VoSprite> sprite_;
    std::string rareAnimation_;
    float waitTime_ = 0;
    float playSpeed_ = 1;
    bool playing_ = false;
    bool refused_ = false;
    engine::RandomStream random_{"map-rare"};
    engine::Connection opacityConnection_;
};

}  // namespace Kestrava
