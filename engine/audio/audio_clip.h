// An audio clip: a decoded sound with its name (the resource path it came from) and length. Clips are shared:
// whoever holds one keeps it loaded, and the last holder to let go frees it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class AudioClip {
public:
    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    double length() const { return info_.length(); }
    int frequency() const { return info_.frequency; }
    int channels() const { return info_.channels; }
    std::int64_t samples() const { return info_.frames; }

    // False once unloaded: the clip then plays nothing.
    bool loaded() const { return sound_ != nullptr; }
    // Frees the sound now, stopping every voice that plays it.
    void Unload();

    const std::shared_ptr<AudioDevice::Sound>& sound() const { return sound_; }

private:
    friend class Audio;
    AudioClip(std::string name, std::shared_ptr<AudioDevice::Sound> sound)
        : name_(std::move(name)), info_(sound->info), sound_(std::move(sound)) {}

    std::string name_;
    SoundInfo info_;
    std::shared_ptr<AudioDevice::Sound> sound_;
};

}  // namespace engine
