// VoSpriteAnimator: lets authored animation clips drive a sprite's opacity and scale. Clips write `opacity`
// and `scale` during the frame; late in the frame a value a clip changed is pushed to the sprite, and a value
// code changed on the sprite is pulled back into the animator.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "render/render_types.h"

namespace VoTech {

class VoSpriteAnimator final : public engine::Component {
public:
    // "opacity", "scale" (what clips write) and "sprite" (the sprite on the same object when not set).
    void Fields(engine::FieldSet& f) override { f("opacity", opacity)("scale", scale)("sprite", sprite); }
    // Answers the clip event "DestroyGameObject".
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    // The sprite's scale, (1, 1) without a live sprite.
    engine::Vec2 spriteScale() const;
    void SetSpriteScale(engine::Vec2 value);
    // For authored animation events: destroys the object that carries the animator.
    void DestroyGameObject();

    float opacity = 1;
    engine::Vec2 scale{1, 1};
    engine::Ref<VoSprite> sprite;

private:
    void Capture();
    engine::Vec2 prevScale_{1, 1};
    float prevOpacity_ = 1;
    bool started_ = false;
};

}  // namespace VoTech
