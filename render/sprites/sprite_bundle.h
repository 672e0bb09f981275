// VoSpriteBundle: a set of sprite animations from several atlases, preloaded and released as a whole. For
// every animation name it picks, once, the atlas variant that best fits the device's platform tags, so that
// one bundle can hold plain and "retina" variants of the same animations side by side.
//
// Bundles are JSON files under "SpriteBundles/" (docs/sprite-format.md): {"atlases": [<atlas resource path>,
// ...], "atlasNames": [<atlas name>, ...]}. They are loaded once per run and shared.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "render/sprites/sprite_atlas.h"
#include "render/sprites/vo_sprite_animation.h"

namespace VoTech {

// One entry of a bundle as an atlas authored it, chosen or not.
struct VoSpriteAnimationInfoPair {
    std::shared_ptr<VoSpriteAtlas> atlas;
    const VoSpriteAnimationInfo* animation = nullptr;  // inside the atlas
};

class VoSpriteBundle {
public:
    static constexpr std::string_view DefaultResourcePath = "SpriteBundles/";
    static constexpr std::string_view HoverTag = "hover";

    struct Animation {
        int matches = 0;  // how many of the device's platform tags the chosen atlas carries
        std::shared_ptr<VoSpriteAnimation> animation;
    };

    // The bundle at "SpriteBundles/" + name.
    static std::shared_ptr<VoSpriteBundle> Load(std::string_view name);
    // The bundle at a resource path (what components name), read once per run and shared; none (logged) when
    // it is missing or malformed.
    static std::shared_ptr<VoSpriteBundle> LoadPath(std::string_view resourcePath);
    // A bundle from its description; atlases it names that do not load are logged and left out.
    static std::shared_ptr<VoSpriteBundle> FromJson(const nlohmann::json& description, std::string_view origin = {});

    VoSpriteBundle() = default;
    VoSpriteBundle(const VoSpriteBundle&) = delete;
    VoSpriteBundle& operator=(const VoSpriteBundle&) = delete;

    // The resource path it was loaded from; empty for a bundle made in code.
    const std::string& path() const { return path_; }

    // False (and none) for an empty name or one the table lacks. Builds the table first when there is none.
    bool FindAnimation(std::string_view name, std::shared_ptr<VoSpriteAnimation>& animation);
    std::shared_ptr<VoSpriteAnimation> FindAnimation(std::string_view name);
    // The animation's atlas's PreloadMaterial; true for an animation the bundle lacks.
    bool PreloadAnimation(std::string_view name);
    // Preloads the atlas of every entry but those tagged "hover"; true when all their textures are loaded.
    bool Preload();
    // True when the textures of every entry but the "hover" ones are known to the texture manager.
    bool IsPreloadRequested();
    // RequireUnload on the atlas of every entry, "hover" ones included.
    void RequireUnload();

    // Table order is the order in which names were first met.
    std::vector<std::string> GetAnimationNames();
    int GetAnimationCount();
    std::vector<std::pair<std::string, std::shared_ptr<VoSpriteAnimation>>> EnumerateAnimations();
    // Every entry of this name in the directly referenced atlases, in array order, chosen or not.
    std::vector<VoSpriteAnimationInfoPair> EnumerateAnimations(std::string_view name) const;
    // Drops the table; the next use builds it again.
    void Reset();
    // The table entry of a name, for tests; null when absent (the table is built first).
    const Animation* Entry(std::string_view name);

    std::vector<std::shared_ptr<VoSpriteAtlas>> atlases;  // referenced directly
    std::vector<std::string> atlasNames;                  // loaded by name (VoSpriteAtlas::Load)

private:
    struct Table {
        std::vector<std::pair<std::string, Animation>> entries;
        std::unordered_map<std::string, std::size_t> index;
    };

    Table& table();
    void Process(Table& table, const std::shared_ptr<VoSpriteAtlas>& atlas, const std::vector<std::string>& tags,
                 const std::vector<std::string>& excluded);
    template <class Visit>
    bool WalkPreloadable(Visit visit);

    std::string path_;
    std::unique_ptr<Table> table_;
};

using VoSpriteBundlePtr = std::shared_ptr<VoSpriteBundle>;

}  // namespace VoTech
