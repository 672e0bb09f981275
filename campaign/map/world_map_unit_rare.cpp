/*
 * Switches a figure between its start animation and a rare one. Update counts a random wait down
 * and plays the rare animation; the sprite's finished event then leads to OnSpriteEvent, which
 * goes back and draws the next wait. Awake must have found the animation's name first, and the
 * run's shared RareTiming supplies the wait's bounds and the speed.
 */
#include "campaign/map/world_map_unit_rare.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/singleton_containers.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

RareTiming& RareTiming::current() {
    static VoTech::RunScoped<RareTiming> timing;
    return timing.get();
}

void WorldMapUnitRare::Awake() {
    VoTech::VoSprite* sprite = object()->GetComponent<VoTech::VoSprite>();
    sprite_ = engine::Ref<VoTech::VoSprite>(sprite);
    if (sprite && !sprite->startSprite.empty() && sprite->HasSprite(sprite->startSprite + "_rare")) {
        rareAnimation_ = sprite->startSprite + "_rare";
        return;
    }
    // Remembered apart from the enabled state, because ControllerOpacityChanged would otherwise
    // switch the figure on again as soon as its opacity rises above zero.
    refused_ = true;
    SetEnabled(false);
}

void WorldMapUnitRare::Start() {
    VoTech::VoSprite* sprite = sprite_.get();
    if (sprite)
        if (VoTech::VoOpacityController* controller = sprite->opacityController.get())
            opacityConnection_ = controller->Connect(this);
    // The speed is read once here, while NewWait reads the bounds afresh for every wait.
    playSpeed_ = RareTiming::current().rarePlaySpeed;
    NewWait();
}

void WorldMapUnitRare::NewWait() {
    const RareTiming& t = RareTiming::current();
    // With bounds of 8 and 20 a draw of 0.25 gives 8 + 12 * 0.25 = 11 seconds.
    waitTime_ = t.minRareTime + (t.maxRareTime - t.minRareTime) * random_.Value();
}

void WorldMapUnitRare::Update() {
    if (playing_) return;
    if (waitTime_ > 0) {
        waitTime_ -= engine::Engine::current().time().deltaTime;
        if (waitTime_ > 0) return;
    }
    waitTime_ = 0;
    VoTech::VoSprite* sprite = sprite_.get();
    if (!sprite) return;
    // Holds the countdown until the finished event clears it.
    playing_ = true;
    sprite->Play(rareAnimation_);
    sprite->Speed(playSpeed_);
    sprite->Event(std::string(VoTech::VoSprite::FinishedEvent), {this, &WorldMapUnitRare::OnSpriteEvent});
}

void WorldMapUnitRare::OnSpriteEvent(const std::string&, VoTech::VoSprite* sprite) {
    // An event that comes while no rare animation is playing must not restart the start animation
    // or draw another wait.
    if (!playing_ || !sprite) return;
    playing_ = false;
    sprite->Play(sprite->startSprite);
    NewWait();
}

void WorldMapUnitRare::ControllerOpacityChanged(float value) {
    if (!refused_) SetEnabled(value > 0);
}

void WorldMapUnitRare::OnDestroy() { opacityConnection_ = {}; }

}  // namespace Kestrava
