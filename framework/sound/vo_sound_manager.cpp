// The sound manager's aliases, handles, clip loading and volumes.
#include "framework/sound/vo_sound_manager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/sound_alias_file.h"

namespace VoTech {

// Turns alias names into shared, counted sound handles and looks after their clips and the
// volumes. The helper drives it: its start reads the alias files and binds handles requested
// earlier, and each update loads at most one queued clip. Counting has two levels: callers hold
// references on a handle, and a bound handle holds one reference on the clip record of its path,
// so aliases naming the same path share one record. A clip whose last handle goes leaves the
// tables at once, but audio that a pooled source still plays waits in unloadClips_ for a routine
// to let it go.
void VoSoundManagerHelper::Start() {
    if (VoSoundManager* manager = singleton()) manager->Initialize();
}

void VoSoundManagerHelper::Update() {
    if (VoSoundManager* manager = singleton()) {
        manager->LoadNextClip();
        manager->ForgetEndedMusic();
    }
}

// --- Life ---------------------------------------------------------------------------------------------------

void VoSoundManager::DoAwake() {
    if (VoSoundManagerHelper* h = helper()) {
        engine::Object* holder = h->object();
        engine::AudioListener* found = holder->GetComponent<engine::AudioListener>();
        listener_ = found ? found : holder->AddComponent<engine::AudioListener>();
        for (std::size_t i = 0; i < StartSources; ++i)
            audioSources_.push_back(holder->AddComponent<engine::AudioSource>());
    }
    configuration_ = VoSoundConfiguration::Load();
    VoPlayerPrefs* prefs = VoPlayerPrefs::current();
    if (prefs) {
        // A missing key gives full volume, and a stored 1.7 is read as 1. The fields are set
        // directly, not through the setters, so starting up writes nothing back to the
        // preferences.
        musicVolumePersistent_ = std::clamp(prefs->GetFloat(configuration_->musicVolumeKey, 1.0f), 0.0f, 1.0f);
        soundVolume_ = std::clamp(prefs->GetFloat(configuration_->soundVolumeKey, 1.0f), 0.0f, 1.0f);
    }
}

void VoSoundManager::DoDestroy() {
    // The sources went with the helper's object; what the tables hold is let go here. Handles that callers
    // still hold keep their clip records, which the engine's audio has already silenced.
    music_.reset();
    fadeIn_.reset();
    unloadClips_.clear();
    loading_.clear();
    clips_.clear();
    aliases_.clear();
    preloading_.clear();
}

// --- Aliases and handles ------------------------------------------------------------------------------------

void VoSoundManager::Initialize() {
    // A second run would clear aliases_ and lose the link from each alias to its live handle.
    if (isInitialized_) return;
    aliases_.clear();
    for (const std::string& name : configuration_->configurationFiles()) {
        const std::string text = engine::Resources::LoadText("Sounds/" + name).value_or(std::string());
        for (SoundAliasEntry& entry : SoundAliasFile::Parse(text))
            aliases_.insert_or_assign(std::move(entry.name), Alias{std::move(entry.path), nullptr});
    }
    for (auto& [name, sound] : preloading_) {
        auto alias = aliases_.find(name);
        // The caller keeps a handle for an unknown alias, but it has no clip, so playing it does
        // nothing and releasing it only counts down.
        if (alias == aliases_.end()) continue;
        auto clip = ClipFor(alias->second.path);
        // The clip counts handles, not requests: a placeholder requested three times has a
        // refCount of 3 but adds 1 here. ReleaseSound gives that one back when the handle reaches
        // 0.
        ++clip->refCount;
        sound->clip = clip;
        alias->second.sound = sound;
    }
    preloading_.clear();
    isInitialized_ = true;
}

bool VoSoundManager::IsLoading(std::string_view alias) const {
    if (!isInitialized_) return preloading_.find(alias) != preloading_.end();
    auto it = aliases_.find(alias);
    if (it == aliases_.end() || !it->second.sound || !it->second.sound->clip) return false;
    // Only clips still in the queue count, so an alias whose clip was tried and gave no audio is
    // no longer loading.
    return std::find(loading_.begin(), loading_.end(), it->second.sound->clip) != loading_.end();
}

std::optional<std::string> VoSoundManager::AliasPath(std::string_view alias) const {
    auto it = aliases_.find(alias);
    if (it == aliases_.end()) return std::nullopt;
    return it->second.path;
}

std::shared_ptr<VoSound> VoSoundManager::RequestSound(std::string_view alias, bool counting) {
    if (alias.empty()) return nullptr;
    if (!isInitialized_) {
        auto it = preloading_.find(alias);
        if (it == preloading_.end())
            it = preloading_.emplace(std::string(alias), std::make_shared<VoSound>(std::string(alias))).first;
        ++it->second->refCount;
        return it->second;
    }
    auto it = aliases_.find(alias);
    if (it == aliases_.end()) return nullptr;
    Alias& entry = it->second;
    // The handle is made once and shared by later requests, and making it takes its one clip
    // reference. After a preload the handle stands at 0 with its clip queued; the next request
    // finds it here and raises it to 1.
    if (!entry.sound) {
        auto clip = ClipFor(entry.path);
        ++clip->refCount;
        entry.sound = std::make_shared<VoSound>(std::string(alias));
        entry.sound->clip = clip;
    }
    if (counting) ++entry.sound->refCount;
    return entry.sound;
}

void VoSoundManager::ReleaseSound(const std::shared_ptr<VoSound>& sound) {
    if (!sound) return;
    if (sound->refCount <= 0) {
        // Going on would take a reference off a clip that other aliases may still hold.
        engine::Log::Warning("the sound \"" + sound->id + "\" was released more often than it was requested");
        return;
    }
    if (--sound->refCount > 0) return;
    // A handle that was never bound to an alias has no clip reference to give back.
    if (!sound->clip) return;
    std::shared_ptr<VoSoundClip> clip = std::exchange(sound->clip, nullptr);
    // With two aliases on one path the clip stands at 2. Releasing the first handle to 0 leaves it
    // at 1 and the clip stays; releasing the second drops it.
    if (--clip->refCount <= 0) DropClip(clip);
    // The entry must forget this handle, whose clip is now null. Otherwise the next request would
    // return it and stay silent instead of making a new handle and queuing the clip.
    if (auto alias = aliases_.find(sound->id); alias != aliases_.end() && alias->second.sound == sound)
        alias->second.sound.reset();
}

// --- Clips --------------------------------------------------------------------------------------------------

std::shared_ptr<VoSoundClip> VoSoundManager::ClipFor(const std::string& path) {
    // No reference is taken here; the caller raises refCount. A new record enters the table and
    // the queue together, and its audio stays null until LoadNextClip reaches it.
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = std::make_shared<VoSoundClip>(path);
    clips_.emplace(path, clip);
    loading_.push_back(clip);
    return clip;
}

void VoSoundManager::DropClip(const std::shared_ptr<VoSoundClip>& clip) {
    if (clip->audio) {
        if (PlayedByPool(clip->audio)) {
            unloadClips_.push_back(clip->audio);
            // One routine serves the whole list: while it runs, it finds newly added clips on its
            // next pass.
            if (unloadRoutine_.finished())
                if (VoSoundManagerHelper* h = helper())
                    unloadRoutine_ = h->StartRoutine(DeferredUnload(), "DeferredUnload");
        } else {
            Unload(clip->audio);
        }
    }
    clip->audio.reset();
    // A clip released before its turn leaves the queue, so it is not loaded for nobody and does
    // not keep isLoading true.
    std::erase(loading_, clip);
    if (auto it = clips_.find(clip->path); it != clips_.end() && it->second == clip) clips_.erase(it);
}

bool VoSoundManager::PlayedByPool(const std::shared_ptr<engine::AudioClip>& audio) const {
    for (const auto& ref : audioSources_)
        if (engine::AudioSource* s = ref.get(); s && s->clip() == audio && s->isPlaying()) return true;
    return false;
}

void VoSoundManager::Unload(const std::shared_ptr<engine::AudioClip>& audio) {
    for (const auto& ref : audioSources_)
        if (engine::AudioSource* s = ref.get(); s && s->clip() == audio && !s->isPlaying()) s->SetClip(nullptr);
}

engine::Routine VoSoundManager::DeferredUnload() {
    do {
        co_yield engine::NextFrame{};
        // Counting down lets an erase shift only entries already visited: with three clips, i runs
        // 2, 1, 0.
        for (std::size_t i = unloadClips_.size(); i-- > 0;) {
            const auto& audio = unloadClips_[i];
            if (audio && audio->loaded() && PlayedByPool(audio)) continue;
            // audio refers to an element of the vector, so this must come before the erase that
            // removes the element.
            if (audio && audio->loaded()) Unload(audio);
            unloadClips_.erase(unloadClips_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    } while (!unloadClips_.empty());
    unloadRoutine_ = {};
}

void VoSoundManager::LoadNextClip() {
    if (loading_.empty()) return;
    std::shared_ptr<VoSoundClip> clip = loading_.front();
    // The clip leaves the queue before the load, so a failed load is not retried and cannot block
    // those behind it. Its record then stays in clips_ without audio.
    loading_.erase(loading_.begin());
    if (engine::Audio* audio = engine::Audio::instance()) clip->audio = audio->LoadClip("Sounds/" + clip->path);
    // A clip released while still playing and requested again before it was let go is kept.
    if (clip->audio) std::erase(unloadClips_, clip->audio);
}

// --- Volumes ------------------------------------------------------------------------------------------------

float VoSoundManager::effectiveMusicVolume() const {
    // The factors multiply: 0.5 persistent and 0.5 local with both configured factors at 1 give
    // 0.25.
    return musicVolumePersistent_ * musicVolumeLocal_ * configuration_->musicVolume * configuration_->masterVolume;
}

float VoSoundManager::effectiveSoundVolume() const {
    return soundVolume_ * soundVolumeLocal_ * configuration_->soundVolume * configuration_->masterVolume;
}

void VoSoundManager::StorePreference(const std::string& key, float value) {
    if (VoPlayerPrefs* prefs = VoPlayerPrefs::current()) {
        prefs->SetFloat(key, value);
        prefs->Save();
    }
}

void VoSoundManager::SetMusicVolumePersistent(float volume) {
    // Clamping comes before the comparison, so asking for 1.5 while 1 is stored changes nothing
    // and saves nothing.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == musicVolumePersistent_) return;
    musicVolumePersistent_ = volume;
    StorePreference(configuration_->musicVolumeKey, volume);
    ApplyMusicVolume();
}

void VoSoundManager::SetMusicVolumeLocal(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == musicVolumeLocal_) return;
    musicVolumeLocal_ = volume;
    ApplyMusicVolume();
}

// Sounds already playing keep their volume. PlayAt sets it once at the start, so a change is heard
// from the next sound on.
void VoSoundManager::SetSoundVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == soundVolume_) return;
    soundVolume_ = volume;
    StorePreference(configuration_->soundVolumeKey, volume);
}

void VoSoundManager::SetSoundVolumeLocal(float volume) { soundVolumeLocal_ = std::clamp(volume, 0.0f, 1.0f); }

const std::string& VoSoundManager::streamingAssetsPath() {
    if (!streamingAssetsPath_) {
        std::string path = engine::Resources::root();
        if (!path.empty() && path.front() == '/') path = "file://" + path;
        if (path.empty() || path.back() != '/') path += '/';
        streamingAssetsPath_ = std::move(path);
    }
    return *streamingAssetsPath_;
}

}  // namespace VoTech
