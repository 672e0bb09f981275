// The authored sound reference.
#include "framework/sound/vo_audio_clip_alias.h"

#include "engine/audio/audio.h"
#include "framework/sound/vo_sound_manager.h"

namespace VoTech {

// Resolves an authored sound by two separate routes: Play uses GetSound, which loads and caches
// the clip named by Sound, while RequestSound passes SoundAlias to the manager without looking at
// IsEnabled.
void VoAudioClipAlias::Fields(engine::FieldSet& f) {
    f("Sound", Sound)("SoundAlias", SoundAlias)("IsEnabled", IsEnabled)("Volume", Volume);
}

std::shared_ptr<engine::AudioClip> VoAudioClipAlias::GetSound() const {
    if (!IsEnabled || Sound.empty() || Sound == missing_) return nullptr;
    if (clip_ && clip_->name() != Sound) clip_.reset();
    if (!clip_ || !clip_->loaded())
        if (engine::Audio* audio = engine::Audio::instance()) {
            clip_ = audio->LoadClip(Sound);
            // Recorded only when an Audio instance gave no clip; without an instance a later call
            // tries again. Changing Sound also allows a new attempt.
            if (!clip_) missing_ = Sound;
        }
    return clip_ && clip_->loaded() ? clip_ : nullptr;
}

void VoAudioClipAlias::Play() const {
    if (auto clip = GetSound())
        if (VoSoundManager* manager = VoSoundManager::current()) manager->PlaySound(clip);
}

std::shared_ptr<VoSound> VoAudioClipAlias::RequestSound() const {
    VoSoundManager* manager = VoSoundManager::current();
    return manager ? manager->RequestSound(SoundAlias) : nullptr;
}

}  // namespace VoTech
