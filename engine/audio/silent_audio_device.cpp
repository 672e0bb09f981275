// The silent audio device: voices that only keep time.
#include "engine/audio/silent_audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame times add up in binary fractions: a 0.5 s clip is over after thirty 1/60 s frames, not thirty-one.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

std::shared_ptr<AudioDevice::Sound> SilentAudioDevice::Decode(const std::vector<unsigned char>& bytes,
                                                              std::string& error) {
    // Only the header's figures are kept, no samples; they are enough to time a voice.
    auto info = ReadSoundInfo(bytes, error);
    if (!info) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->info = *info;
    return sound;
}

AudioDevice::Voice SilentAudioDevice::Play(const std::shared_ptr<Sound>& sound, const PlaySettings& settings) {
    if (!sound) return 0;
    Playing p;
    p.sound = sound;
    // A 2 s sound at pitch 2 lasts 1 s. The floor on the pitch keeps the division from meeting
    // zero or a negative value.
    p.duration = sound->info.length() / std::max(settings.pitch, 1e-3f);
    p.volume = settings.volume;
    p.loop = settings.loop;
    Voice id = nextVoice_++;
    voices_.emplace(id, std::move(p));
    return id;
}

void SilentAudioDevice::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioDevice::StopSound(const Sound& sound) {
    // Voices are matched by the sound's address, not its content. Erasing them also releases the
    // references they hold to it.
    std::erase_if(voices_, [&](const auto& v) { return v.second.sound.get() == &sound; });
}

void SilentAudioDevice::Advance(double seconds) {
    if (seconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        p.elapsed += seconds;
        // A loop wraps and keeps the remainder: 0.4 s plus a 0.2 s step in a 0.5 s loop gives 0.1
        // s. A loop of zero length skips the wrap, since `fmod` by zero is not a number, and stays
        // until it is stopped.
        if (p.loop && p.duration > 0) p.elapsed = std::fmod(p.elapsed, p.duration);
        // Erasing is what ends a voice, as `IsPlaying` only asks whether the id is in the map.
        // `erase` returns the next entry, so the iterator moves on in one branch or the other.
        if (!p.loop && p.elapsed >= p.duration - kTimeTolerance) it = voices_.erase(it);
        else ++it;
    }
}

float SilentAudioDevice::VolumeOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

double SilentAudioDevice::ElapsedOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.elapsed;
}

}  // namespace engine
