// The sprite projectile.
#include "model/animation/projectile.h"

#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

// Shows and hides a sprite together with its particle trails. Show and Hide record the wanted
// state at once but touch the sprite, the opacity and the particles only after Start has looked
// them up, so Start replays whichever state was asked for last. Hiding stops the trails without
// waiting for them; isHiding can then be polled until no particle is left alive.
void SpriteProjectile::Fields(engine::FieldSet& f) {
    f("particles", particles)("particleReferences", particleReferences)("spriteAnimation", spriteAnimation);
}

void SpriteProjectile::Start() {
    started_ = true;
    VoTech::VoSprite* sprite = object()->GetComponent<VoTech::VoSprite>();
    sprite_ = sprite;
    if (auto* controller = object()->GetComponent<VoTech::VoOpacityController>()) opaque_ = controller;
    else opaque_ = sprite;
    // The fallback to the sprite's start sprite has to be settled before Show below, which plays
    // spriteAnimation.
    if (spriteAnimation.empty() && sprite) spriteAnimation = sprite->startSprite;
    if (visible_) Show();
    else Hide();
}

void SpriteProjectile::SetOpacity(float value) {
    // The reference is kept as a plain component, so the opacity interface is reached by a cast;
    // with neither a controller nor a sprite the cast gives null and the call does nothing.
    if (auto* opaque = dynamic_cast<VoTech::IVoOpaque*>(opaque_.get())) opaque->SetOpacity(value);
}

void SpriteProjectile::Show() {
    visible_ = true;
    if (!started_) return;
    SetOpacity(1);
    if (VoTech::VoSprite* s = sprite_.get(); s && !spriteAnimation.empty()) s->Play(spriteAnimation);
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.get()) system->Play();
    for (auto& r : particleReferences)
        if (VoTech::ParticleReference* reference = r.get()) reference->Play();
}

void SpriteProjectile::Hide() {
    visible_ = false;
    if (!started_) return;
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.get()) system->Stop();
    for (auto& r : particleReferences)
        if (VoTech::ParticleReference* reference = r.get()) reference->Stop();
    SetOpacity(0);
    if (VoTech::VoSprite* s = sprite_.get(); s && !spriteAnimation.empty()) s->Play({});
}

bool SpriteProjectile::isHiding() {
    if (visible_) return false;
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.get(); system && system->IsAlive()) return true;
    for (auto& r : particleReferences)
        if (VoTech::ParticleReference* reference = r.get(); reference && reference->IsAlive()) return true;
    return false;
}

}  // namespace Kestrava
