// The one listener of the scene, on the object that hears. Sounds are not placed in space, so what it holds
// is the volume of everything.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Component {
public:
    // The volume of every sound, 0..1.
    static float volume();
    static void SetVolume(float volume);
};

// Registers "AudioSource" and "AudioListener" for scene and template files.
void RegisterAudioComponents();

}  // namespace engine
