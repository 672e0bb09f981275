// The sound manager's sources, sounds, music and fades.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "framework/time/component_extensions.h"
#include "framework/time/time_manager.h"

namespace VoTech {

// Plays sounds and music on one shared pool of audio sources and moves the music volume over time.
// A sound takes an idle source, has its volume set once and is then left alone. Music also takes
// an idle source, but music_ keeps track of it while an animation fades it in. Replacing or
// stopping music hands its source to a fade-out routine and clears music_, so old and new music
// can overlap on two sources.
engine::AudioSource* VoSoundManager::FreeSource() {
    for (const auto& ref : audioSources_)
        if (engine::AudioSource* s = ref.get(); s && !s->isPlaying()) return s;
    VoSoundManagerHelper* h = helper();
    if (!h || h->destroying()) return nullptr;
    engine::AudioSource* added = h->object()->AddComponent<engine::AudioSource>();
    audioSources_.push_back(added);
    return added;
}

void VoSoundManager::PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip || !clip->loaded()) return;
    engine::AudioSource* source = FreeSource();
    if (!source) return;
    source->SetVolume(volume);
    source->SetClip(clip);
    // The source may last have played looped music; without this the sound would repeat.
    source->SetLoop(false);
    source->Play();
}

void VoSoundManager::PlaySound(const std::shared_ptr<VoSound>& sound) {
    if (!sound || !sound->clip || !sound->clip->audio) return;
    PlayAt(sound->clip->audio, effectiveSoundVolume());
}

void VoSoundManager::PlaySound(const VoAudioClipAlias* alias) {
    if (!alias) return;
    if (auto clip = alias->GetSound()) PlayAt(clip, alias->Volume * effectiveSoundVolume());
}

void VoSoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) { PlayAt(clip, effectiveSoundVolume()); }

// --- Music --------------------------------------------------------------------------------------------------

void VoSoundManager::PlayMusic(std::string_view resourceId, bool loop) {
    engine::Audio* audio = engine::Audio::instance();
    PlayMusic(audio ? audio->LoadClip(resourceId) : nullptr, loop);
}

void VoSoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    engine::AudioSource* current = music_.get();
    // The loop argument is not applied when the clip already plays as music.
    if (current && current->isPlaying() && current->clip() == clip) return;
    // While the old source is still playing, FreeSource below passes over it, which is what lets
    // the two pieces cross-fade.
    if (current) FadeOut(current);
    music_.reset();
    engine::AudioSource* source = FreeSource();
    if (!source) return;
    source->SetPitch(1);
    source->SetClip(clip);
    source->SetLoop(loop);
    // The source may still have the volume of its last use, which would be heard until the first
    // step of the fade.
    source->SetVolume(0);
    source->Play();
    music_ = source;

    // The earlier fade-in has to end here, or it would go on raising the old source against its
    // fade-out.
    StopFadeIn();
    TimeManager* time = TimeManager::current();
    engine::Ref<engine::AudioSource> faded = source;
    // The fade runs on the helper's object; it reaches the manager through the helper's checked handle.
    const engine::Ref<VoSoundManagerHelper> owner(helper());
    fadeIn_ = ComponentExtensions::Animate(
        helper(), 0, 1, FadeInTime,
        [owner, faded](ValueAnimation& a) {
            const VoSoundManagerHelper* h = owner.get();
            VoSoundManager* manager = h ? h->singleton() : nullptr;
            if (engine::AudioSource* s = faded.get(); s && manager)
                s->SetVolume(a.CurrentValue() * manager->effectiveMusicVolume());
        },
        [owner](ValueAnimation& a) {
            const VoSoundManagerHelper* h = owner.get();
            // A later PlayMusic may have stored its own animation in fadeIn_; only the one that is
            // ending may clear the field.
            if (VoSoundManager* manager = h ? h->singleton() : nullptr; manager && manager->fadeIn_.get() == &a)
                manager->fadeIn_.reset();
        },
        time ? time->GetController(TimeGroup::Gui) : nullptr);
}

void VoSoundManager::StopMusic() {
    StopFadeIn();
    if (engine::AudioSource* current = music_.get()) FadeOut(current);
    music_.reset();
}

void VoSoundManager::StopFadeIn() {
    if (ValueAnimation* running = fadeIn_.get()) engine::Destroy(running);
    fadeIn_.reset();
}

// Without a live helper there is nothing to run the routine on, so the music is cut off at once.
// Otherwise the routine also gets the current clip, by which it recognises its source later.
void VoSoundManager::FadeOut(engine::AudioSource* source) {
    VoSoundManagerHelper* h = helper();
    if (!h || h->destroying()) {
        source->Stop();
        source->SetClip(nullptr);
        return;
    }
    h->StartRoutine(FadeOutRoutine(source, source->clip()));
}

engine::Routine VoSoundManager::FadeOutRoutine(engine::Ref<engine::AudioSource> source,
                                               std::shared_ptr<engine::AudioClip> clip) {
    for (;;) {
        // The source is looked up again each frame because it may have been destroyed since the
        // last one.
        engine::AudioSource* s = source.get();
        // A source that finished and was taken for another clip is no longer this fade's to touch.
        if (!s || s->clip() != clip) co_return;
        // The fall has a constant rate, not a fixed length: from volume 1 it takes 2 seconds, from
        // 0.4 only 0.8.
        const float volume = s->volume() - FadeOutSpeed * engine::Engine::current().time().deltaTime;
        if (volume <= 0) {
            s->Stop();
            s->SetClip(nullptr);  // the music clip is let go with it
            co_return;
        }
        s->SetVolume(volume);
        co_yield engine::NextFrame{};
    }
}

void VoSoundManager::ApplyMusicVolume() {
    engine::AudioSource* current = music_.get();
    // A running fade-in sets the volume itself; setting it here as well would make the music jump
    // to full volume for a moment.
    if (current && current->isPlaying() && !fadeIn_) current->SetVolume(effectiveMusicVolume());
}

void VoSoundManager::ForgetEndedMusic() {
    engine::AudioSource* current = music_.get();
    if (!current || current->isPlaying()) return;
    // Music that played out (not looped) holds its clip no longer.
    StopFadeIn();
    current->SetClip(nullptr);
    music_.reset();
}

}  // namespace VoTech
