// The effect visual objects.
#include "model/effects/effect_visual_objects.h"

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_cookie.h"

namespace Kestrava {
namespace {

using engine::FrameTime;

}  // namespace

// Runs the appearing and disappearing of the effect visuals as routines spread over frames.
// Starting a visual plays its particles, fades it in or plays its sprite animations; stopping it
// starts a routine that ends by destroying the visual's object. The simple and sprite visuals
// share FadeVisualOut for this, while the particle visual waits for its particles instead.
engine::Routine FadeVisualIn(engine::Ref<VoTech::VoOpacityController> controller, float seconds) {
    VoTech::VoOpacityController* c = controller.get();
    if (!c) co_return;
    if (!(seconds > 0)) {
        c->SetOpacity(1);
        co_return;
    }
    // With 0.5 seconds the rate is 2, so a frame of 0.1 seconds adds 0.2 and a fade from 0 takes
    // five such frames. A fade that starts part-way up takes proportionally less time.
    const float rate = 1 / seconds;
    // The controller is fetched anew after each frame because it may be destroyed during the wait.
    while ((c = controller.get()) && c->opacity() < 1) {
        c->SetOpacity(std::min(1.0f, c->opacity() + rate * FrameTime()));
        co_yield engine::NextFrame{};
    }
}

engine::Routine FadeVisualOut(engine::Ref<VoTech::VoOpacityController> controller, float seconds,
                              engine::Ref<engine::Object> visual) {
    if (VoTech::VoOpacityController* c = controller.get(); c && seconds > 0) {
        const float rate = 1 / seconds;
        while ((c = controller.get()) && c->opacity() > 0) {
            c->SetOpacity(std::max(0.0f, c->opacity() - rate * FrameTime()));
            co_yield engine::NextFrame{};
        }
    } else if (c) {
        c->SetOpacity(0);
    }
    // Reached with or without a controller, so a visual that cannot fade is still removed.
    if (engine::Object* o = visual.get()) engine::Destroy(o);
}

void ParticleEffectVisualObject::Fields(engine::FieldSet& f) { f("particles", particles); }

void ParticleEffectVisualObject::StartVisualization(CreatureStack* /*stack*/) {
    if (VoTech::ParticleReference* p = particles.get()) p->Play();
}

void ParticleEffectVisualObject::StopVisualization(CreatureStack* /*stack*/) {
    if (VoTech::ParticleReference* p = particles.get()) p->Stop();
    StartRoutine(MonitorDestroy(), "MonitorDestroy");
}

engine::Routine ParticleEffectVisualObject::MonitorDestroy() {
    while (true) {
        VoTech::ParticleReference* p = particles.get();
        // A missing particle reference counts as finished, so the object is destroyed without
        // waiting.
        if (!p || !p->IsAlive()) break;
        co_yield engine::NextFrame{};
    }
    engine::Destroy(object());
}

void SimpleEffectVisualObject::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("appearTime", appearTime);
}

void SimpleEffectVisualObject::StartVisualization(CreatureStack* /*stack*/) {
    StartRoutine(FadeVisualIn(opacityController, appearTime), "Appear");
}

void SimpleEffectVisualObject::StopVisualization(CreatureStack* /*stack*/) {
    // Ends a fade-in still under way, which would otherwise keep raising the opacity while the
    // fade-out lowers it.
    StopAllRoutines();
    StartRoutine(FadeVisualOut(opacityController, appearTime, object()), "Hide");
}

void SpriteEffectVisualObject::Fields(engine::FieldSet& f) {
    f("sprite", sprite)("appearAnimation", appearAnimation)("persistentAnimation", persistentAnimation)(
        "opacityController", opacityController)("disappearTime", disappearTime);
}

void SpriteEffectVisualObject::StartVisualization(CreatureStack* /*stack*/) { StartRoutine(Appear(), "Appear"); }

engine::Routine SpriteEffectVisualObject::Appear() {
    if (VoTech::VoOpacityController* c = opacityController.get()) c->SetOpacity(1);
    VoTech::VoSprite* s = sprite.get();
    if (!s) co_return;
    // When the appearing animation does not start or yields no cookie, the persistent one plays at
    // once.
    VoTech::VoSpriteAnimationCookie* cookie = s->Play(appearAnimation) ? s->GetCookie() : nullptr;
    if (!cookie) {
        s->Play(persistentAnimation);
        co_return;
    }
    // Keeps the cookie valid across the frames in which isFinished is polled.
    cookie->Retain();
    // Released however the routine ends (finished, or stopped when the visual is asked to go).
    struct Held {
        VoTech::VoSpriteAnimationCookie* cookie;
        ~Held() { cookie->Release(); }
    } held{cookie};
    while (!cookie->isFinished) co_yield engine::NextFrame{};
    if (VoTech::VoSprite* still = sprite.get()) still->Play(persistentAnimation);
}

void SpriteEffectVisualObject::StopVisualization(CreatureStack* /*stack*/) {
    // Also keeps a pending Appear from switching to the persistent animation during the fade.
    StopAllRoutines();
    StartRoutine(FadeVisualOut(opacityController, disappearTime, object()), "Hide");
}

}  // namespace Kestrava
