// The handles of the sound manager: VoSound, one per alias in use, counted by the requests made for it, and
// VoSoundClip, one per clip path, shared by the handles of every alias that names that path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"

namespace VoTech {

class VoSoundClip {
public:
    explicit VoSoundClip(std::string clipPath) : path(std::move(clipPath)) {}
    std::string path;  // relative to "Sounds/"
    // Null until loaded, and for a clip that is missing.
    std::shared_ptr<engine::AudioClip> audio;
    // Live handles on this clip.
    std::int32_t refCount = 0;
};

// Callers hold the handle as a shared pointer, so one kept after its last release reads as silent (no clip)
// instead of pointing at freed memory.
class VoSound {
public:
    explicit VoSound(std::string alias) : id(std::move(alias)) {}
    std::string id;  // the alias name
    std::shared_ptr<VoSoundClip> clip;
    // Requests not yet released.
    std::int32_t refCount = 0;
    float volume = 1;
};

}  // namespace VoTech
