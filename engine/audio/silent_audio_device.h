// The audio device of headless runs and of machines without sound: nothing is heard, but every voice plays
// for its clip's length (divided by its pitch) of the time the engine reports, then stops, so that code which
// waits for a sound to end behaves as it would with a speaker.
#pragma once

#include <map>

#include "engine/audio/audio_device.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "silent"; }
    // Reads the length from the file's header (WAV or Ogg).
    std::shared_ptr<Sound> Decode(const std::vector<unsigned char>& bytes, std::string& error) override;
    Voice Play(const std::shared_ptr<Sound>& sound, const PlaySettings& settings) override;
    void Stop(Voice voice) override { voices_.erase(voice); }
    bool IsPlaying(Voice voice) const override { return voices_.contains(voice); }
    void SetVolume(Voice voice, float volume) override;
    void StopSound(const Sound& sound) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Advance(double seconds) override;

    // For tests: what a voice would sound like.
    float VolumeOf(Voice voice) const;
    float masterVolume() const { return masterVolume_; }
    double ElapsedOf(Voice voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Playing {
        std::shared_ptr<Sound> sound;
        double elapsed = 0;
        double duration = 0;
        float volume = 1;
        bool loop = false;
    };
    std::map<Voice, Playing> voices_;
    Voice nextVoice_ = 1;
    float masterVolume_ = 1;
};

}  // namespace engine
