// VoSoundManager: short sounds by alias and one piece of music at a time.
//
// A caller requests a counted handle for an alias, plays it any number of times and releases it once per
// request. The clip behind an alias is loaded one clip per frame by the manager's helper, shared by every
// alias naming the same path, and let go when its last handle goes (once no source is still playing it).
// Sounds play on a pool of audio sources on the helper's object that grows on demand. Music is played from a
// resource path, fades in over 2 seconds of interface time and cross-fades when replaced. Screens wait for
// isLoading to turn false before they start.
//
//   auto click = VoSoundManager::current()->RequestSound("ui_button");   // when the screen is made
//   VoSoundManager::current()->PlaySound(click);                         // on each tap
//   VoSoundManager::current()->ReleaseSound(click);                      // when it ends
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/framework_types.h"
#include "framework/global_singleton.h"
#include "framework/sound/vo_audio_clip_alias.h"
#include "framework/sound/vo_sound.h"
#include "framework/sound/vo_sound_configuration.h"
#include "framework/time/value_animation.h"

namespace VoTech {

// The hidden component under "Singletons": its start reads the alias files, its per-frame step loads one
// queued clip and lets go of music that has ended; the listener, the sources and the fades live on its object.
class VoSoundManagerHelper final : public GlobalSingletonHelper<VoSoundManager> {
public:
    void Start() override;
    void Update() override;
};

class VoSoundManager final : public GlobalSingletonWithBehaviour<VoSoundManager, VoSoundManagerHelper> {
public:
    static constexpr std::string_view SoundFileExtension = ".mp3";
    static constexpr std::string_view PrefixKey = "@prefix";
    // Volume units per second of a music fade-out.
    static constexpr float FadeOutSpeed = 0.5f;
    // Seconds of interface time of a music fade-in.
    static constexpr float FadeInTime = 2.0f;
    static constexpr std::size_t StartSources = 5;

    // One more reference on the alias's handle; null for an empty or unknown alias. Before the alias files
    // are read, a placeholder that is bound to its alias (or to nothing) once they are.
    std::shared_ptr<VoSound> RequestSound(std::string_view alias) { return RequestSound(alias, true); }
    // Makes the handle and queues its clip without taking a reference (before the files are read it counts
    // like a request).
    void PreloadSound(std::string_view alias) { RequestSound(alias, false); }
    // One reference back; null is ignored, and so (logged) is a release with no request outstanding.
    void ReleaseSound(const std::shared_ptr<VoSound>& sound);

    // Once, at the sound volume; nothing for a handle whose clip has not loaded.
    void PlaySound(const std::shared_ptr<VoSound>& sound);
    // Once, at the asset's Volume times the sound volume.
    void PlaySound(const VoAudioClipAlias* alias);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);

    // The clip at this resource path ("Music/Battle"), played as music; a missing one plays silence.
    void PlayMusic(std::string_view resourceId, bool loop);
    // The clip that already plays as music goes on untouched; any other fades the current music out and
    // itself in.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    // Fades the music out and forgets it.
    void StopMusic();

    // True until the alias files are read and while a clip waits to be loaded.
    bool isLoading() const { return !isInitialized_ || !loading_.empty(); }
    bool isInitialized() const { return isInitialized_; }
    // True while this alias's own clip waits to be loaded (before the alias files are read: while it is
    // requested); false for an unknown alias.
    bool IsLoading(std::string_view alias) const;
    // Entries of the clip table (clips in use).
    std::int32_t loadedClips() const { return static_cast<std::int32_t>(clips_.size()); }
    std::size_t loadQueueLength() const { return loading_.size(); }
    // The clip path of an alias, if it is defined.
    std::optional<std::string> AliasPath(std::string_view alias) const;

    // Volumes, 0..1. The persistent ones are kept in the player preferences under the configured keys; the
    // local ones are factors that are not kept. Setting a value equal to the stored one does nothing.
    float musicVolumePersistent() const { return musicVolumePersistent_; }
    void SetMusicVolumePersistent(float volume);
    float musicVolumeLocal() const { return musicVolumeLocal_; }
    void SetMusicVolumeLocal(float volume);
    float soundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);
    float soundVolumeLocal() const { return soundVolumeLocal_; }
    void SetSoundVolumeLocal(float volume);
    float effectiveMusicVolume() const;
    float effectiveSoundVolume() const;

    engine::AudioListener* listener() const { return listener_.get(); }
    const VoSoundConfiguration& configuration() const { return *configuration_; }
    // The source playing the current music, or null.
    engine::AudioSource* music() const { return music_.get(); }
    bool isFadingIn() const { return static_cast<bool>(fadeIn_); }
    std::size_t sourceCount() const { return audioSources_.size(); }
    engine::AudioSource* source(std::size_t index) const {
        return index < audioSources_.size() ? audioSources_[index].get() : nullptr;
    }
    // The assets folder as an address: "file://" before an absolute path, "/" at the end; computed once.
    const std::string& streamingAssetsPath();

protected:
    void DoAwake() override;
    void DoDestroy() override;

private:
    friend class GlobalSingleton<VoSoundManager>;
    friend class VoSoundManagerHelper;
    VoSoundManager() = default;

    struct Alias {
        std::string path;
        std::shared_ptr<VoSound> sound;  // the alias's live handle
    };

    std::shared_ptr<VoSound> RequestSound(std::string_view alias, bool counting);
    // The helper's start: reads the alias files and binds the handles requested before.
    void Initialize();
    // The helper's per-frame step.
    void LoadNextClip();
    void ForgetEndedMusic();

    std::shared_ptr<VoSoundClip> ClipFor(const std::string& path);
    // The last handle on a clip went.
    void DropClip(const std::shared_ptr<VoSoundClip>& clip);
    bool PlayedByPool(const std::shared_ptr<engine::AudioClip>& audio) const;
    // Lets go of an audio clip: the pool's idle sources forget it, and the engine frees it once nobody else
    // holds it.
    void Unload(const std::shared_ptr<engine::AudioClip>& audio);
    engine::Routine DeferredUnload();

    // The first pooled source that is not playing, else a new one added to the pool; null without a helper.
    engine::AudioSource* FreeSource();
    void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void FadeOut(engine::AudioSource* source);
    static engine::Routine FadeOutRoutine(engine::Ref<engine::AudioSource> source,
                                          std::shared_ptr<engine::AudioClip> clip);
    void StopFadeIn();
    void ApplyMusicVolume();
    void StorePreference(const std::string& key, float value);

    std::unique_ptr<VoSoundConfiguration> configuration_ = std::make_unique<VoSoundConfiguration>();
    std::vector<engine::Ref<engine::AudioSource>> audioSources_;
    engine::Ref<ValueAnimation> fadeIn_;
    engine::Ref<engine::AudioSource> music_;
    float musicVolumePersistent_ = 1;
    float musicVolumeLocal_ = 1;
    float soundVolumeLocal_ = 1;
    float soundVolume_ = 1;
    std::map<std::string, Alias, std::less<>> aliases_;
    std::map<std::string, std::shared_ptr<VoSoundClip>, std::less<>> clips_;
    std::optional<std::string> streamingAssetsPath_;
    std::vector<std::shared_ptr<VoSoundClip>> loading_;  // oldest first
    std::vector<std::shared_ptr<engine::AudioClip>> unloadClips_;
    engine::WaitHandle unloadRoutine_;
    std::map<std::string, std::shared_ptr<VoSound>, std::less<>> preloading_;
    bool isInitialized_ = false;
    engine::Ref<engine::AudioListener> listener_;
};

}  // namespace VoTech
