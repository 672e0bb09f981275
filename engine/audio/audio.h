// Audio: the sound output in use (a real device or the silent one), the clips loaded by resource path, and
// the listener's volume. Sources (AudioSource) play clips through it.
//
//   engine::Audio audio(engine, std::move(device));   // null: silent; reached through Audio::instance()
//   auto clip = audio.LoadClip("Sounds/ui/click");     // "Sounds/ui/click.wav" or ".ogg"
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/connection.h"
#include "engine/core/core_types.h"

namespace engine {

class Audio {
public:
    // Becomes the current audio; advances the device's clock in every frame's Input phase by the frame's
    // unscaled time (sounds do not follow the time scale).
    explicit Audio(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio* instance() { return current_; }

    AudioDevice& device() { return *device_; }
    const char* deviceName() const { return device_->name(); }

    // A clip by resource path, with or without its extension (".wav" and ".ogg" are tried). A clip that is
    // still held elsewhere is shared. Null, with a logged error, when the file is missing or does not decode.
    std::shared_ptr<AudioClip> LoadClip(std::string_view path);
    // A clip from a file's bytes (tests, generated sounds); null and logged when they do not decode.
    std::shared_ptr<AudioClip> MakeClip(std::string name, const std::vector<unsigned char>& bytes);
    // Clips that are alive and loaded.
    std::size_t loadedClipCount() const;

    // The listener's volume, a factor on every sound.
    float volume() const { return volume_; }
    void SetVolume(float volume);

private:
    void Forget();

    static Audio* current_;
    Engine* engine_;
    std::unique_ptr<AudioDevice> device_;
    std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> byPath_;
    std::vector<std::weak_ptr<AudioClip>> clips_;  // every clip made, to free their sounds before the device
    float volume_ = 1;
    Connection hook_;  // last: the hook ends before the device it advances
};

}  // namespace engine
