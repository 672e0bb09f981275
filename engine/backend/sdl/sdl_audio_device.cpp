// Desktop sound through SDL_mixer.
#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "engine/audio/resample.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The mixer's channel count at start and the least that Play asks for when it grows: 16, then 32,
// then 64.
constexpr int kStartChannels = 16;

// Owns one decoded chunk. Channels playing the sound hold a shared_ptr to it, so the samples stay
// alive after the caller drops its own.
class SdlSound final : public AudioDevice::Sound {
public:
    explicit SdlSound(Mix_Chunk* chunk) : chunk(chunk) {}
    ~SdlSound() override { Mix_FreeChunk(chunk); }  // halts any channel still playing it
    Mix_Chunk* chunk;
};

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64. The clamp matters at the low end too: a
// negative value makes Mix_Volume query instead of set.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// The chunk points into `bytes`, which must not be resized once the chunk is made. The destructor
// body runs before `bytes` is destroyed, so Mix_FreeChunk halts the channel while its samples
// still exist.
struct SdlAudioDevice::Resampled {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Resampled() {
        if (chunk) Mix_FreeChunk(chunk);  // the mixer does not own `bytes`
    }
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the shutdown calls, which could replace it. What was
        // started above is undone here, since no device object exists to do it.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The mixer may have opened with other values than those asked for. Decode's frame count and
    // the sample type in MakeResampled depend on the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(frequency, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels) {
    // Entry i describes mixer channel i, so this vector has to keep the size the mixer reports.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)));
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    // Releases the channels' sounds and resampled copies while the mixer is still open, because
    // their destructors call Mix_FreeChunk.
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioDevice::Sound> SdlAudioDevice::Decode(const std::vector<unsigned char>& bytes,
                                                           std::string& error) {
    // SDL takes the size as an int, so a larger one would be mangled by the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return nullptr;
    }
    // Reads `bytes` in place, which is enough because the stream is closed before returning. Empty
    // input gives a null stream and ends in the error return.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here rather than by the mixer, which leaves it open on some of its error paths.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    auto sound = std::make_shared<SdlSound>(chunk);
    std::string ignored;
    if (auto header = ReadSoundInfo(bytes, ignored)) {
        sound->info = *header;
    } else {
        // Without a readable header the length comes from the converted data: 16-bit stereo has 16
        // / 8 * 2 = 4 bytes a frame, so 176400 bytes are 44100 frames.
        int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_;
        sound->info = {frequency_, outputChannels_,
                       frameBytes > 0 ? static_cast<std::int64_t>(chunk->alen / frameBytes) : 0};
    }
    return sound;
}

// Builds a copy of the chunk at another pitch, in the output's own sample type. Null means there
// is nothing to play in its place, and Play then uses the original chunk.
std::shared_ptr<SdlAudioDevice::Resampled> SdlAudioDevice::MakeResampled(const Mix_Chunk& chunk, float pitch) const {
    auto out = std::make_shared<Resampled>();
    if (format_ == AUDIO_S16SYS) {
        // The span counts single samples, not frames; the channel count passed to Resample tells
        // it how they interleave.
        std::span<const Sint16> in(reinterpret_cast<const Sint16*>(chunk.abuf), chunk.alen / sizeof(Sint16));
        auto samples = Resample<Sint16>(in, outputChannels_, pitch);
        out->bytes.resize(samples.size() * sizeof(Sint16));
        std::memcpy(out->bytes.data(), samples.data(), out->bytes.size());
    } else if (format_ == AUDIO_F32SYS) {
        std::span<const float> in(reinterpret_cast<const float*>(chunk.abuf), chunk.alen / sizeof(float));
        auto samples = Resample<float>(in, outputChannels_, pitch);
        out->bytes.resize(samples.size() * sizeof(float));
        std::memcpy(out->bytes.data(), samples.data(), out->bytes.size());
    } else {
        return nullptr;  // an output format we do not resample: the voice plays at pitch 1
    }
    if (out->bytes.empty()) return nullptr;
    // Mix_QuickLoad_RAW keeps the pointer without copying, so `bytes` must have its final size by
    // now.
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), static_cast<Uint32>(out->bytes.size()));
    return out->chunk ? out : nullptr;
}

// Returns 0, which is no voice, for a null sound, one of another device's type, or a failed start.
// Other ids count up from 1, so an old id does not match a later sound on the same channel.
AudioDevice::Voice SdlAudioDevice::Play(const std::shared_ptr<Sound>& sound, const PlaySettings& settings) {
    auto* sdl = dynamic_cast<SdlSound*>(sound.get());
    if (!sdl) return 0;
    std::shared_ptr<Resampled> resampled;
    // Pitches within 0.0001 of 1 skip the costly copy, and zero or negative ones play unchanged.
    if (std::fabs(settings.pitch - 1.0f) > 1e-4f && settings.pitch > 0)
        resampled = MakeResampled(*sdl->chunk, settings.pitch);
    Mix_Chunk* chunk = resampled ? resampled->chunk : sdl->chunk;
    int loops = settings.loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel is busy: add as many again (existing channels play on).
        int grown = Mix_AllocateChannels(std::max(kStartChannels, channelCount() * 2));
        channels_.resize(static_cast<std::size_t>(grown));
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    // Guards the index into channels_, which a refused growth may have left too short.
    if (channel < 0 || channel >= channelCount()) {
        Log::Warning(std::string("cannot play a sound: ") + Mix_GetError());
        return 0;
    }
    // A mixer channel keeps the volume of its previous sound, so it is set at every start.
    Mix_Volume(channel, MixVolume(settings.volume));
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.voice = nextVoice_++;
    c.sound = sound;
    c.resampled = std::move(resampled);  // the channel's last copy was done playing, or it would not be free
    return c.voice;
}

// Unused entries hold voice 0, so 0 is refused before the search or it would match one of them. A
// finished sound keeps its id until its channel is reused; being found does not mean still
// playing.
SdlAudioDevice::Channel* SdlAudioDevice::Find(Voice voice, int* index) {
    if (voice == 0) return nullptr;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == voice) {
            if (index) *index = static_cast<int>(i);
            return &channels_[i];
        }
    return nullptr;
}

const SdlAudioDevice::Channel* SdlAudioDevice::Find(Voice voice) const {
    return const_cast<SdlAudioDevice*>(this)->Find(voice, nullptr);
}

// Halts first, so the mixer has stopped reading the samples when the entry lets go of them.
void SdlAudioDevice::Clear(int channel) {
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)] = Channel();
}

void SdlAudioDevice::Stop(Voice voice) {
    int index = -1;
    if (Find(voice, &index)) Clear(index);
}

// The mixer has the last word here, since an entry stays filled after its sound has run out.
bool SdlAudioDevice::IsPlaying(Voice voice) const {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (voice != 0 && channels_[i].voice == voice) return Mix_Playing(static_cast<int>(i)) != 0;
    return false;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    int index = -1;
    if (Find(voice, &index)) Mix_Volume(index, MixVolume(volume));
}

// Compares by address and clears each match, as one sound can be playing on several channels.
void SdlAudioDevice::StopSound(const Sound& sound) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].sound.get() == &sound) Clear(static_cast<int>(i));
}

void SdlAudioDevice::SetMasterVolume(float volume) { Mix_MasterVolume(MixVolume(volume)); }

std::unique_ptr<AudioDevice> OpenDesktopAudio() {
    std::string error;
    if (auto device = SdlAudioDevice::Open(error)) return device;
    static bool told = false;
    if (!told) {
        told = true;
        Log::Info("no audio device (" + error + "); sound stays silent");
    }
    return nullptr;
}

}  // namespace engine
