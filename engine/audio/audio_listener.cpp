// The listener, and the audio components' registration.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

// Without an Audio this reads 1, the volume a new Audio starts with.
float AudioListener::volume() {
    Audio* audio = Audio::instance();
    return audio ? audio->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // Nothing is remembered when no Audio exists: a volume set then is lost, not applied to one
    // made later.
    if (Audio* audio = Audio::instance()) audio->SetVolume(volume);
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
