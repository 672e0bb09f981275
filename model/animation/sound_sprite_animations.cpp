// Sounds and sprite plays.
#include "model/animation/sound_sprite_animations.h"

#include <utility>

#include "framework/sound/vo_sound_manager.h"
#include "model/animation/sprite_animation.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

// Both kinds keep a handle between calls. The sound one requests its handle once and holds it
// until OnDestroy; the sprite one acquires a counted wrapper in Play and forwards finish and event
// queries to it until Stop gives it back. Releasing also empties the member, so a repeated Stop or
// OnDestroy does nothing.
void SoundAnimation::Awake() { Request(); }

void SoundAnimation::Request() {
    // A handle already held is kept, so changing sound after the first successful request does not
    // change what Play plays.
    if (!sound_ && !sound.empty()) sound_ = VoTech::VoSoundManager::current()->RequestSound(sound);
}

void SoundAnimation::OnDestroy() {
    if (sound_) VoTech::VoSoundManager::current()->ReleaseSound(std::exchange(sound_, nullptr));
}

void SoundAnimation::Play() {
    Request();
    if (sound_) VoTech::VoSoundManager::current()->PlaySound(sound_);
}

void SimpleSpriteAnimation::Fields(engine::FieldSet& f) {
    f("sprite", sprite)("animationName", animationName)("changeAnimationOnStop", changeAnimationOnStop);
    f("stopAnimationName", stopAnimationName);
}

bool SimpleSpriteAnimation::isFinished() { return !cookie_ || cookie_->isFinished(); }

const std::string* SimpleSpriteAnimation::currentEvent() { return cookie_ ? cookie_->currentEvent() : nullptr; }

void SimpleSpriteAnimation::CollectEvents(std::vector<std::string>& events) {
    if (cookie_) cookie_->CollectEvents(events);
}

void SimpleSpriteAnimation::Play() {
    // The old wrapper goes before the new play is tried, so when the sprite is gone or refuses the
    // name, isFinished reads true instead of reporting the previous play.
    if (cookie_) std::exchange(cookie_, nullptr)->Release();
    VoTech::VoSprite* s = sprite.get();
    if (s && s->Play(animationName)) cookie_ = SpriteAnimation::Acquire(s);
}

void SimpleSpriteAnimation::Stop() {
    if (!cookie_) return;
    if (changeAnimationOnStop)
        if (VoTech::VoSprite* s = sprite.get()) s->Play(stopAnimationName);
    std::exchange(cookie_, nullptr)->Release();
}

}  // namespace Kestrava
