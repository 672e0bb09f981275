// Audio: the device, the clips and the listener's volume.
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

Audio* Audio::current_ = nullptr;

// The device is in place before the hook is added and before `current_` is set, so neither can
// reach an Audio without one. If several are built, the newest is current.
Audio::Audio(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(&engine), device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {
    hook_ = engine.AddHook(Phase::Input, [this] { device_->Advance(engine_->time().unscaledDeltaTime); });
    current_ = this;
}

Audio::~Audio() {
    // An older Audio that ends after a newer one was built must leave the newer one current.
    if (current_ == this) current_ = nullptr;
    // Clips may outlive the audio (held by components that end later); their sounds belong to the device.
    for (auto& weak : clips_)
        if (auto clip = weak.lock()) {
            // Voices are stopped while the device still exists. With the sound reset, a later
            // `Unload` on a surviving clip returns at once and never reaches for the device.
            if (clip->sound_) device_->StopSound(*clip->sound_);
            clip->sound_.reset();
        }
}

std::shared_ptr<AudioClip> Audio::LoadClip(std::string_view path) {
    // A clip that is held but unloaded does not count as a hit: the file is decoded again and the
    // new clip takes over the entry, while holders of the old one keep it unloaded. The key is the
    // path as given, so the same file asked for with and without its extension makes two clips.
    if (auto it = byPath_.find(path); it != byPath_.end())
        if (auto clip = it->second.lock(); clip && clip->loaded()) return clip;
    auto bytes = Resources::LoadBytes(path, {".wav", ".ogg"});
    if (!bytes) {
        Log::Error("no audio clip at " + std::string(path));
        return nullptr;
    }
    auto clip = MakeClip(std::string(path), *bytes);
    if (clip) byPath_.insert_or_assign(std::string(path), clip);
    return clip;
}

std::shared_ptr<AudioClip> Audio::MakeClip(std::string name, const std::vector<unsigned char>& bytes) {
    std::string error;
    auto sound = device_->Decode(bytes, error);
    if (!sound) {
        Log::Error("cannot decode the audio clip " + name + ": " + error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(sound)));
    // Dead entries are dropped before each addition, so the lists do not grow with every clip ever
    // made.
    Forget();
    clips_.push_back(clip);
    return clip;
}

std::size_t Audio::loadedClipCount() const {
    return static_cast<std::size_t>(std::count_if(clips_.begin(), clips_.end(), [](const std::weak_ptr<AudioClip>& w) {
        auto clip = w.lock();
        return clip && clip->loaded();
    }));
}

void Audio::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    device_->SetMasterVolume(volume_);
}

void Audio::Forget() {
    std::erase_if(clips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    std::erase_if(byPath_, [](const auto& entry) { return entry.second.expired(); });
}

// Voices are stopped before the clip lets go of its sound. Name and length stay readable
// afterwards, and a second call does nothing.
void AudioClip::Unload() {
    if (!sound_) return;
    if (Audio* audio = Audio::instance()) audio->device().StopSound(*sound_);
    sound_.reset();
}

}  // namespace engine
