// What the headers of sound files tell without decoding them: rate, channels and length. WAV (PCM, float
// and ADPCM) and Ogg (Vorbis or Opus).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct SoundInfo {
    int frequency = 0;  // sample frames per second
    int channels = 0;
    std::int64_t frames = 0;  // sample frames in the whole sound
    double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

std::optional<SoundInfo> ReadWavInfo(std::span<const unsigned char> bytes);
std::optional<SoundInfo> ReadOggInfo(std::span<const unsigned char> bytes);
// Either of the above by the file's signature; the reason in `error` when neither fits.
std::optional<SoundInfo> ReadSoundInfo(std::span<const unsigned char> bytes, std::string& error);

}  // namespace engine
