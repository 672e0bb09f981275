/*
 * Keeps a scene's root objects in an owned, ordered list; adding one links it to the scene and
 * clears its parent, and removing one hands its ownership back to the caller.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

Object* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<Object> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    object->RefreshActiveInHierarchy();
    // object is null after this move, so its links are set first.
    roots_.push_back(std::move(object));
}

std::unique_ptr<Object> Scene::RemoveRoot(Object* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
