// A sound source on a scene object: plays its clip (looped or once) and clips on the side, at its volume and
// pitch. It falls silent when it is disabled or destroyed.
//
// Fields in scene files: "clip" (a resource path), "volume", "pitch", "loop", "playOnAwake".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace engine {

class AudioSource final : public Component {
public:
    void Fields(FieldSet& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source's own clip was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    // 0..1; applies at once, to clips on the side too.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // 0.1..10; applies from the next Play.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    // Applies from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Plays the clip from its start (again, if it was playing). Nothing without a loaded clip, or while the
    // source is not active and enabled (logged).
    void Play();
    // Plays a clip once beside the source's own clip, at volume × volumeScale, without changing `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // Stops the clip and the clips on the side.
    void Stop();
    // The clip or a clip on the side is still playing.
    bool isPlaying() const;

private:
    bool CanPlay(const char* what) const;
    void ResolveClip();

    std::shared_ptr<AudioClip> clip_;
    std::string clipPath_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    AudioDevice::Voice voice_ = 0;
    struct OneShot {
        AudioDevice::Voice voice;
        float scale;
    };
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
