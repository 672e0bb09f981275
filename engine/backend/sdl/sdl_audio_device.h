// Desktop sound through SDL_mixer: every voice is a chunk on a mixer channel, so any number of clips (two
// pieces of music during a cross-fade among them) play at once; the channels grow when all are busy.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // The default output; null and the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    // WAV and Ogg (and whatever else the mixer reads), converted to the output's format.
    std::shared_ptr<Sound> Decode(const std::vector<unsigned char>& bytes, std::string& error) override;
    // A pitch other than 1 plays a resampled copy of the sound.
    Voice Play(const std::shared_ptr<Sound>& sound, const PlaySettings& settings) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void StopSound(const Sound& sound) override;
    void SetMasterVolume(float volume) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }

private:
    SdlAudioDevice(int frequency, std::uint16_t format, int channels);

    struct Resampled;
    struct Channel {
        Voice voice = 0;
        std::shared_ptr<Sound> sound;
        std::shared_ptr<Resampled> resampled;  // the copy played for a pitch other than 1
    };
    Channel* Find(Voice voice, int* index = nullptr);
    const Channel* Find(Voice voice) const;
    std::shared_ptr<Resampled> MakeResampled(const Mix_Chunk& chunk, float pitch) const;
    void Clear(int channel);

    int frequency_;
    std::uint16_t format_;
    int outputChannels_;
    std::vector<Channel> channels_;
    Voice nextVoice_ = 1;
};

// The desktop's sound output, or null when there is none; that is logged once per run, and the game then
// plays on the silent device.
std::unique_ptr<AudioDevice> OpenDesktopAudio();

}  // namespace engine
