// A sound source on a scene object.
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

void AudioSource::Fields(FieldSet& f) {
    // The clip in use decides the path that is written. Reading only stores the path; the file is
    // loaded later by `ResolveClip`.
    if (f.writing()) clipPath_ = clip_ ? clip_->name() : std::string();
    f("clip", clipPath_)("volume", volume_)("pitch", pitch_)("loop", loop_)("playOnAwake", playOnAwake_);
    if (f.reading()) {
        // Values from a file bypass the setters, so the same limits are applied here: a volume of
        // 3 becomes 1, and a pitch of 0 becomes 0.1, which keeps it positive as the device
        // requires.
        volume_ = std::clamp(volume_, 0.0f, 1.0f);
        pitch_ = std::clamp(pitch_, 0.1f, 10.0f);
    }
}

void AudioSource::Awake() { ResolveClip(); }

void AudioSource::ResolveClip() {
    // A source that has its clip keeps it. A load that failed, or found no Audio, leaves `clip_`
    // null, so the next `Play` tries again.
    if (clip_ || clipPath_.empty()) return;
    if (Audio* audio = Audio::instance()) clip_ = audio->LoadClip(clipPath_);
}

void AudioSource::OnEnable() {
    // This runs at every enabling, so a source that is switched off and on again starts its clip
    // anew.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Clips on the side keep playing; only the source's own voice belongs to the old clip.
    if (Audio* audio = Audio::instance(); audio && voice_) audio->device().Stop(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
    // The path follows the clip. After setting null it is empty, so `ResolveClip` cannot bring the
    // old clip back.
    clipPath_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio* audio = Audio::instance();
    if (!audio) return;
    if (voice_) audio->device().SetVolume(voice_, volume_);
    // Each shot keeps its own scale because its voice knows only the product: at volume 0.5, a
    // shot with scale 0.5 goes to 0.25.
    for (auto& shot : oneShots_) audio->device().SetVolume(shot.voice, volume_ * shot.scale);
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.1f, 10.0f); }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("cannot ") + what + " a disabled audio source on " + (object() ? object()->name() : "?"));
    return false;
}

void AudioSource::Play() {
    Audio* audio = Audio::instance();
    if (!audio || !CanPlay("play")) return;
    if (voice_) audio->device().Stop(voice_);
    // The id is cleared before the early return below, so a missing or unloaded clip leaves no
    // stale voice behind.
    voice_ = 0;
    ResolveClip();
    if (!clip_ || !clip_->loaded()) return;
    voice_ = audio->device().Play(clip_->sound(), {volume_, pitch_, loop_});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Audio* audio = Audio::instance();
    if (!audio || !clip || !clip->loaded() || !CanPlay("play a clip on")) return;
    volumeScale = std::max(volumeScale, 0.0f);
    AudioDevice& device = audio->device();
    // Finished shots are removed here and in `isPlaying`, which keeps the list from growing with
    // every shot.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    // The product is capped at the device's limit: volume 0.8 with scale 2 plays at 1, not 1.6. A
    // voice of 0 means nothing started, so nothing is recorded.
    if (AudioDevice::Voice v = device.Play(clip->sound(), {std::min(volume_ * volumeScale, 1.0f), pitch_, false}))
        oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    Audio* audio = Audio::instance();
    if (audio) {
        if (voice_) audio->device().Stop(voice_);
        for (auto& shot : oneShots_) audio->device().Stop(shot.voice);
    }
    // The ids are dropped even without an Audio, and a repeated call, as when disabling is
    // followed by destruction, finds nothing to stop.
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    Audio* audio = Audio::instance();
    if (!audio) return false;
    const AudioDevice& device = audio->device();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    return (voice_ && device.IsPlaying(voice_)) || !oneShots_.empty();
}

}  // namespace engine
