// Preloading pictures and sounds inside a sequence.
#include "model/animation/preload_animation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/sprites/sprite_bundle.h"

namespace Kestrava {

// Starts loading sprite bundles and sounds, and raises a signal once they are done or the wait is
// given up. Play requests everything and lists what may still be outstanding; Ready, polled
// through currentEvent, shortens those lists until both are empty. The wait is measured in real
// time.
void PreloadAnimation::Fields(engine::FieldSet& f) {
    f("bundles", bundles)("sounds", sounds)("signalEvent", signalEvent);
}

void PreloadAnimation::Play() {
    loading_.clear();
    loadingSounds_.clear();
    for (const std::string& path : bundles) {
        std::shared_ptr<VoTech::VoSpriteBundle> bundle = VoTech::VoSpriteBundle::LoadPath(path);
        if (!bundle) continue;  // logged by the bundle
        // Bundles that are ready at once are not listed. The list's shared pointer keeps a bundle
        // alive while it loads.
        if (!bundle->Preload()) loading_.push_back(std::move(bundle));
    }
    for (const std::string& alias : sounds) {
        if (alias.empty()) continue;
        VoTech::VoSoundManager::current()->PreloadSound(alias);
        loadingSounds_.push_back(alias);
    }
    waiting_ = true;
    gaveUp_ = false;
    startedAt_ = engine::Engine::current().time().realTime;
}

bool PreloadAnimation::Loaded() {
    // Each poll calls Preload again and drops the bundles that now report true.
    std::erase_if(loading_, [](const std::shared_ptr<VoTech::VoSpriteBundle>& b) { return b->Preload(); });
    if (!loadingSounds_.empty()) {
        VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
        // A sound leaves the list when it is no longer loading, whether or not it loaded.
        std::erase_if(loadingSounds_, [sound](const std::string& alias) { return !sound->IsLoading(alias); });
    }
    return loading_.empty() && loadingSounds_.empty();
}

bool PreloadAnimation::Ready() {
    if (!waiting_) return true;
    // Loading is tested before the time, so a load found complete after the limit still counts and
    // logs no error.
    if (gaveUp_ || Loaded()) return true;
    const double waited = engine::Engine::current().time().realTime - startedAt_;
    if (waited < LoadTimeout) return false;
    std::string what;
    // Loaded has just removed what is done, so the message names only what is still missing.
    for (const auto& bundle : loading_) what += " " + bundle->path();
    for (const std::string& alias : loadingSounds_) what += " " + alias;
    engine::Log::Error(object()->name() + ": gave up waiting for" + what + " after " +
                       std::to_string(static_cast<int>(LoadTimeout)) + " s");
    gaveUp_ = true;
    return true;
}

const std::string* PreloadAnimation::currentEvent() { return signalEvent && Ready() ? &*signalEvent : nullptr; }

}  // namespace Kestrava
