// What the audio of the engine needs of a sound output: decoding clips and playing them on voices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_file.h"

namespace engine {

class AudioDevice {
public:
    // A decoded sound as the device keeps it.
    class Sound {
    public:
        virtual ~Sound() = default;
        SoundInfo info;
    };
    // One playing of a sound; 0 is none. Ids are never reused.
    using Voice = std::uint64_t;
    struct PlaySettings {
        float volume = 1;  // 0..1
        float pitch = 1;   // speed and pitch together; positive
        bool loop = false;
    };

    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // A sound from a file's bytes; null (and the reason in `error`) when they do not decode.
    virtual std::shared_ptr<Sound> Decode(const std::vector<unsigned char>& bytes, std::string& error) = 0;
    // 0 when the sound cannot play.
    virtual Voice Play(const std::shared_ptr<Sound>& sound, const PlaySettings& settings) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Stops every voice of the sound (before the sound is freed).
    virtual void StopSound(const Sound& sound) = 0;
    // A factor on every voice (the listener's volume).
    virtual void SetMasterVolume(float volume) = 0;
    // Game time that passed; a device that plays in real time ignores it.
    virtual void Advance(double seconds) { (void)seconds; }
};

}  // namespace engine
