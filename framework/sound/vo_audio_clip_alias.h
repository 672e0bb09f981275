// VoAudioClipAlias: the sound an authored object names (a button's tap sound): a clip by resource path or an
// alias of the sound manager, with a switch and a volume.
//
// Fields: "Sound" (a clip resource path), "SoundAlias", "IsEnabled" (default true), "Volume" (default 1).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_set.h"
#include "framework/sound/vo_sound.h"

namespace VoTech {

class VoAudioClipAlias {
public:
    std::string Sound;
    std::string SoundAlias;
    bool IsEnabled = true;
    float Volume = 1;

    void Fields(engine::FieldSet& f);

    // The clip of `Sound` (loaded on first use) when enabled and set, else null.
    std::shared_ptr<engine::AudioClip> GetSound() const;
    // Plays GetSound() at the sound volume (this asset's Volume is not applied here).
    void Play() const;
    // The sound manager's handle for SoundAlias, one more reference.
    std::shared_ptr<VoSound> RequestSound() const;

private:
    mutable std::shared_ptr<engine::AudioClip> clip_;
    mutable std::string missing_;  // a path that did not load, so that it is not tried (and logged) again
};

}  // namespace VoTech
