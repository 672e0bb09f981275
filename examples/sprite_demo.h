// The demo's animated sprites: placeholder creatures that idle, attack one another on a timer and flinch when
// a blow lands, and sprites that step through a list of animations (a button's normal, pressed and disabled
// looks).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/sprites/sprite.h"

namespace Kestrava::Examples {

// Plays "<kind>_idle" on the VoSprite of its object; every `attackEvery` seconds (the first after
// `firstAttack`) it plays "<kind>_attack", and when the attack's "apply" event arrives the `target` creature
// plays "<kind>_damaged" of its own kind. Both return to idle when their animation finishes.
class DemoCreature final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("kind", kind)("attackEvery", attackEvery)("firstAttack", firstAttack)("target", target);
    }
    void Start() override;
    void Update() override;

    void Attack();
    void Flinch();

    std::string kind;
    float attackEvery = 3;
    float firstAttack = 1;
    engine::Ref<DemoCreature> target;

    int attacks() const { return attacks_; }
    int flinches() const { return flinches_; }

private:
    void Play(const std::string& action);
    void OnApply(const std::string& event, VoTech::VoSprite* sprite);
    void OnFinished(const std::string& event, VoTech::VoSprite* sprite);

    engine::Ref<VoTech::VoSprite> sprite_;
    float untilAttack_ = 0;
    int attacks_ = 0;
    int flinches_ = 0;
};

// Plays `animations` on the VoSprite of its object in turn, one every `interval` seconds, from the first.
class DemoSpriteCycle final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("animations", animations)("interval", interval); }
    void Start() override;
    void Update() override;

    std::vector<std::string> animations;
    float interval = 1;

private:
    engine::Ref<VoTech::VoSprite> sprite_;
    std::size_t next_ = 0;
    float untilNext_ = 0;
};

// Registers the two components (and the rendering framework's) for scene files.
void RegisterSpriteDemo();

}  // namespace Kestrava::Examples
