// ProjectileBase: what a flight moves (shown while it flies, hidden on arrival, and "hiding" while a trail
// still fades out); SpriteProjectile: the game's projectile, a sprite with optional particle trails.
//
// Its opacity goes through the opacity controller on its object, else the sprite's.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/animation/particle_animations.h"
#include "render/render_types.h"

namespace VoTech {
class IVoOpaque;
}  // namespace VoTech

namespace Kestrava {

class ProjectileBase : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
    virtual bool isHiding() { return false; }
};

class SpriteProjectile final : public ProjectileBase {
public:
    void Fields(engine::FieldSet& f) override;
    // Finds the sprite and the opacity, then applies the last Show or Hide asked for before it started.
    void Start() override;

    void Show() override;
    void Hide() override;
    // Hidden, and a trail still has live particles.
    bool isHiding() override;
    bool visible() const { return visible_; }

    ParticleSystems particles;
    ParticleReferences particleReferences;
    std::string spriteAnimation;

private:
    void SetOpacity(float value);

    engine::Ref<VoTech::VoSprite> sprite_;
    engine::Ref<engine::Component> opaque_;
    bool visible_ = false;
    bool started_ = false;
};

}  // namespace Kestrava
