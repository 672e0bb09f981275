// The scene builder: makes objects from scene and template descriptions and from copies of live objects.
//
// Every form of building (a scene, a template file, a template written in a field, a copy of a live object)
// goes through one step: the object tree is made first, with its components attached but not woken; then the
// components read their fields, references inside the unit pointing into what was just built; then the copy
// is placed, and it wakes when no build is under way around it.
//
// Reading never throws and never recurses without bound. A value of the wrong kind is logged with its file
// and its path inside the file and keeps its default; objects nested deeper than kMaxObjectDepth are left
// out; a template that includes itself, directly or through others, is refused.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/core_types.h"
#include "engine/core/math.h"

namespace engine {

// Objects nested deeper than this in one description are left out.
inline constexpr int kMaxObjectDepth = 100;
// A build asked for while this many are under way (a component that copies a template as it wakes, whose
// copy does the same) is refused.
inline constexpr int kMaxBuildNesting = 32;

// Where a description comes from, for messages and for finding templates that include themselves.
struct BuildSource {
    std::string file;          // "scenes/menu", "Prefabs/Popup", "a copy of Panel"
    std::string path;          // the description's path inside the file; empty for the whole file
    std::string templatePath;  // the template file being copied, when it is one
};

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Replaces the engine's active scene at once by one built from the description, and wakes it (tests and
    // tools; games load scenes through Engine::LoadScene).
    void LoadSceneNow(std::string name, const nlohmann::json& description);
    // A whole scene from its description ({"objects": [...]}). Nothing in it has woken yet.
    std::unique_ptr<Scene> BuildScene(std::string name, int buildIndex, const nlohmann::json& description);
    // One object tree under the parent, else a root of the scene being built or of the active scene; placed
    // at the world position when one is given. Null (and logged) when it cannot be built.
    Object* Build(const nlohmann::json& description, const BuildSource& source, Object* parent,
                  std::optional<Vec3> position = std::nullopt);
    // A live object as a description: references inside it as paths, references outside as instances.
    static nlohmann::json Describe(const Object& object);

    // True while a tree is being made: components attached now wake when the outermost build ends.
    bool building() const { return depth_ > 0; }
    // The scene that new roots go to while a scene is being built; null otherwise.
    Scene* scene() const { return scene_; }

private:
    class ConstructionScope;
    class Unit;

    Engine& engine_;
    int depth_ = 0;    // trees being made, one inside another
    int nesting_ = 0;  // builds under way, their waking included
    Scene* scene_ = nullptr;
};

}  // namespace engine
