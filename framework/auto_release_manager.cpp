// The auto-release manager's per-frame pass and its hand-over point.
#include "framework/auto_release_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "framework/pooled_object.h"

namespace VoTech {
namespace {

// The manager whose DoDestroy is releasing its list right now; only set during that call.
AutoReleaseManager* draining = nullptr;

}  // namespace

void AutoReleaseManager::Register(IRefCountObject* object) {
    if (!object) return;
    if (list_.empty()) list_.reserve(20);
    list_.push_back(object);
}

void AutoReleaseManager::Enqueue(IRefCountObject* object) {
    if (!object) return;
    if (draining) {
        draining->Register(object);
        return;
    }
    if (AutoReleaseManager* manager = current()) {
        manager->Register(object);
        return;
    }
    engine::Log::Warning("auto-release while the engine shuts down: the object is not released");
}

void AutoReleaseManager::Update() { ReleaseAll(); }

void AutoReleaseManager::DoDestroy() {
    AutoReleaseManager* previous = draining;
    draining = this;
    ReleaseAll();
    draining = previous;
}

void AutoReleaseManager::ReleaseAll() {
    // The count is read again before each step; one failing release does not keep the others.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        try {
            list_[i]->Release();
        } catch (const std::exception& e) { engine::Log::Exception(e); }
    }
    list_.clear();
}

namespace detail {
void HandToAutoRelease(IRefCountObject* object) { AutoReleaseManager::Enqueue(object); }
}  // namespace detail

}  // namespace VoTech
