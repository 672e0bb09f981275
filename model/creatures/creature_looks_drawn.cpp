// The creatures' looks drawn with the framework's sprites and opacity controllers.
#include "model/creatures/creature_looks_drawn.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/actions/action_looks_drawn.h"
#include "model/animation/sprite_animation.h"
#include "model/creatures/creature.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"

namespace Kestrava {
namespace {

// What the body's opacity is set through: its opacity controller, else its sprite (null for none).
VoTech::IVoOpaque* OpaqueOf(const Creature& creature) {
    // A holder without a controller component falls through to the sprite. The three opacity
    // methods below all ask here, so they agree on what they read and set.
    if (const engine::Object* holder = creature.opacityController.get())
        if (auto* controller = holder->GetComponent<VoTech::VoOpacityController>()) return controller;
    return SpriteOf(&creature);
}

}  // namespace

VoTech::VoSprite* SpriteOf(const Creature* creature) {
    const engine::Object* holder = creature ? creature->sprite.get() : nullptr;
    return holder ? holder->GetComponent<VoTech::VoSprite>() : nullptr;
}

void DrawnCreatureLooks::PreloadPicture(Creature& creature) {
    if (VoTech::VoSprite* sprite = SpriteOf(&creature))
        if (auto bundle = sprite->spriteBundle()) bundle->Preload();
}

// Forwarded to the action looks. The caller has to keep the returned hold for as long as the
// pictures should stay loaded.
std::shared_ptr<void> DrawnCreatureLooks::PreloadBundle(std::string_view path) {
    return DrawnActionLooks::instance().PreloadBundle(path);
}

IAnimation* DrawnCreatureLooks::PlayAction(Creature& creature, std::string_view name, float fps) {
    VoTech::VoSprite* sprite = SpriteOf(&creature);
    if (!sprite) return nullptr;
    // A name the bundle lacks plays nothing (the picture stays as it is) and is logged.
    if (!sprite->TryPlay(name)) {
        engine::Log::Error("creature " + creature.object()->name() + ": no animation " + std::string(name));
        return nullptr;
    }
    // The rate is set once the new play has started, and 0 or less leaves the bundle's own rate.
    if (fps > 0) sprite->Fps(fps);
    SpriteAnimation* wrapper = SpriteAnimation::Acquire(sprite);
    // The wrapper is returned auto-released, so a caller that keeps it beyond the moment must
    // retain it, as Creature::SetAction does.
    return wrapper ? wrapper->AutoRelease() : nullptr;
}

void DrawnCreatureLooks::PlayLoop(Creature& creature, std::string_view name, float fps) {
    VoTech::VoSprite* sprite = SpriteOf(&creature);
    if (!sprite) return;
    sprite->Play(name);
    if (fps > 0) sprite->Fps(fps);
}

void DrawnCreatureLooks::PlayOnce(Creature& creature, std::string_view name, std::function<void()> finished) {
    VoTech::VoSprite* sprite = SpriteOf(&creature);
    if (!sprite) return;
    sprite->Play(name);
    // The listener is added after Play because starting a play drops the listener of the one
    // before. Binding it to the creature keeps the callback, which reaches into the creature, from
    // running once that is gone.
    sprite->Event("@finished", VoTech::VoSpriteEventCallback::Bind(
                                   &creature, [finished = std::move(finished)](const std::string&, VoTech::VoSprite*) {
                                       if (finished) finished();
                                   }));
}

void DrawnCreatureLooks::Mirror(Creature& creature) {
    if (VoTech::VoSprite* sprite = SpriteOf(&creature)) {
        // This toggles instead of setting a side: a scale of (1.5, 1) becomes (-1.5, 1), and a
        // second call turns it back. The caller has to remember the facing, which Creature::Look
        // does by calling only on a change.
        const engine::Vec2 scale = sprite->scale();
        sprite->SetScale({-scale.x, scale.y});
    }
}

bool DrawnCreatureLooks::hasOpacity(const Creature& creature) const { return OpaqueOf(creature) != nullptr; }

float DrawnCreatureLooks::opacity(const Creature& creature) const {
    const VoTech::IVoOpaque* opaque = OpaqueOf(creature);
    // A body without opacity reads 0 just like one faded out, so ask hasOpacity to tell them
    // apart.
    return opaque ? opaque->opacity() : 0;
}

void DrawnCreatureLooks::SetOpacity(Creature& creature, float opacity) {
    if (VoTech::IVoOpaque* opaque = OpaqueOf(creature)) opaque->SetOpacity(opacity);
}

ICreatureLooks& DrawnCreatureLooks::instance() {
    // Created at the first call and shared by all creatures. It holds no state; everything is read
    // from the creature passed in.
    static DrawnCreatureLooks looks;
    return looks;
}

}  // namespace Kestrava
