// Scenes: the root objects of one loaded scene file, and the build list that numbers the scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::size_t rootCount() const { return roots_.size(); }
    Object* root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    Object* FindRoot(std::string_view name) const;

private:
    friend class Object;
    friend class Engine;
    friend class SceneBuilder;
    void AddRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> RemoveRoot(Object* object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
