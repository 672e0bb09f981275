// The demo's creatures and animation cycles.
#include "examples/sprite_demo.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/render.h"

namespace Kestrava::Examples {
namespace {

using engine::FrameTime;

}  // namespace

void DemoCreature::Start() {
    sprite_ = object()->GetComponent<VoTech::VoSprite>();
    // Without a sprite the component keeps running: Play returns early, but the timer and the
    // attack count go on.
    if (!sprite_) engine::Log::Error(object()->name() + ": a demo creature needs a VoSprite");
    untilAttack_ = firstAttack;
    Play("idle");
}

void DemoCreature::Update() {
    untilAttack_ -= FrameTime();
    if (untilAttack_ > 0) return;
    // Adding to the remainder instead of resetting it carries the overshoot, so the rhythm doesn't
    // drift: at -0.02 with an interval of 3 the next wait is 2.98. An interval of zero or less
    // counts as one second.
    untilAttack_ += attackEvery > 0 ? attackEvery : 1;
    Attack();
}

void DemoCreature::Play(const std::string& action) {
    VoTech::VoSprite* sprite = sprite_.get();
    if (!sprite) return;
    sprite->Play(kind + "_" + action);
    // Idle gets no finish handler, since finishing is what leads back to idle; every other action
    // returns there through OnFinished.
    if (action != "idle")
        sprite->Event(std::string(VoTech::VoSprite::FinishedEvent), {this, &DemoCreature::OnFinished});
}

void DemoCreature::Attack() {
    ++attacks_;
    Play("attack");
    if (VoTech::VoSprite* sprite = sprite_.get()) sprite->Event("apply", {this, &DemoCreature::OnApply});
}

void DemoCreature::Flinch() {
    ++flinches_;
    Play("damaged");
}

void DemoCreature::OnApply(const std::string&, VoTech::VoSprite*) {
    // Flinch runs on the target, so the target's own kind picks the animation. With no target the
    // blow has no effect.
    if (DemoCreature* other = target.get()) other->Flinch();
}

void DemoCreature::OnFinished(const std::string&, VoTech::VoSprite*) { Play("idle"); }

void DemoSpriteCycle::Start() {
    sprite_ = object()->GetComponent<VoTech::VoSprite>();
    // Zero makes the first Update play an animation at once instead of waiting one interval.
    untilNext_ = 0;
}

void DemoSpriteCycle::Update() {
    VoTech::VoSprite* sprite = sprite_.get();
    if (!sprite || animations.empty()) return;
    untilNext_ -= FrameTime();
    if (untilNext_ > 0) return;
    untilNext_ += interval > 0 ? interval : 1;
    sprite->Play(animations[next_]);
    // Wraps to the start after the last entry, as 0, 1, 2, 0 for three animations. The empty list
    // has already returned above, so the divisor isn't zero.
    next_ = (next_ + 1) % animations.size();
}

void RegisterSpriteDemo() {
    VoTech::RegisterRenderComponents();
    engine::ComponentRegistry::Register<DemoCreature>("DemoCreature");
    engine::ComponentRegistry::Register<DemoSpriteCycle>("DemoSpriteCycle");
}

}  // namespace Kestrava::Examples
