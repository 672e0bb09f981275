// Sprite bundles: reading, the variant table and the bundle-wide preloading.
#include "render/sprites/sprite_bundle.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_containers.h"
#include "render/core/graphics_core.h"

namespace VoTech {
namespace {

// Reads bundles from JSON, then settles for each animation name which atlas variant represents it.
// LoadPath shares bundles through a path-keyed cache and leaves parsing to FromJson, which fills
// the two public atlas lists. The first lookup, preload or listing that needs the table has
// table() build it, sending the direct atlases and then the named ones through Process. The table
// is then kept, so later changes to the lists or to the platform tags show in it only after Reset.
struct BundleCache {
    // The transparent comparator lets LoadPath search with a string_view without building a string
    // first.
    std::map<std::string, std::shared_ptr<VoSpriteBundle>, std::less<>> byPath;
};
RunScoped<BundleCache>& bundleCache() {
    static RunScoped<BundleCache> cache;
    return cache;
}

bool TagListed(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsHover(const VoSpriteAtlas& atlas) {
    return TagListed(atlas.platformTags, std::string(VoSpriteBundle::HoverTag));
}

}  // namespace

// ---- reading

std::shared_ptr<VoSpriteBundle> VoSpriteBundle::Load(std::string_view name) {
    return LoadPath(std::string(DefaultResourcePath) + std::string(name));
}

std::shared_ptr<VoSpriteBundle> VoSpriteBundle::LoadPath(std::string_view resourcePath) {
    auto& byPath = bundleCache().get().byPath;
    if (auto it = byPath.find(resourcePath); it != byPath.end()) return it->second;
    auto description = engine::Resources::LoadJson(resourcePath);
    if (!description) {
        engine::Log::Error("sprite bundle not found: " + std::string(resourcePath));
        return nullptr;
    }
    auto bundle = FromJson(*description, resourcePath);
    // A failed read is not cached, so the next call for the same path tries again.
    if (!bundle) return nullptr;
    bundle->path_ = std::string(resourcePath);
    byPath.emplace(std::string(resourcePath), bundle);
    return bundle;
}

std::shared_ptr<VoSpriteBundle> VoSpriteBundle::FromJson(const nlohmann::json& d, std::string_view origin) {
    const std::string where(origin);
    // A missing or null key counts as an empty list and succeeds; a value that is not an array, or
    // an item that is not a string, fails the whole description.
    auto strings = [&](const char* key, std::vector<std::string>& out) {
        auto it = d.find(key);
        if (it == d.end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        for (const auto& item : *it) {
            if (!item.is_string()) return false;
            out.push_back(item.get<std::string>());
        }
        return true;
    };
    std::vector<std::string> paths, names;
    // The object test is needed because find on any other JSON value just returns end(), so a
    // top-level array would pass as an empty bundle.
    if (!d.is_object() || !strings("atlases", paths) || !strings("atlasNames", names)) {
        engine::Log::Error("sprite bundle " + where + ": \"atlases\" and \"atlasNames\" must be lists of strings");
        return nullptr;
    }
    auto bundle = std::make_shared<VoSpriteBundle>();
    bundle->atlases.reserve(paths.size());
    for (const std::string& p : paths) {
        auto atlas = VoSpriteAtlas::LoadPath(p);
        if (!atlas) engine::Log::Error("sprite bundle " + where + ": atlas " + p + " does not load");
        // An atlas that failed to load stays in the list as null, which keeps positions in line
        // with the listed paths; table() and the const EnumerateAnimations skip it.
        bundle->atlases.push_back(std::move(atlas));
    }
    bundle->atlasNames = std::move(names);
    return bundle;
}

// ---- the table

VoSpriteBundle::Table& VoSpriteBundle::table() {
    if (table_) return *table_;
    static const std::vector<std::string> defaultTags{std::string(VoGraphicsCore::DefaultPlatformTag)};
    static const std::vector<std::string> none;
    // Without a current graphics core, the default tag is the only one wanted and nothing is
    // excluded.
    VoGraphicsCore* core = VoGraphicsCore::current();
    const std::vector<std::string>& tags = core ? core->platformTags() : defaultTags;
    const std::vector<std::string>& excluded = core ? core->excludedPlatformTags() : none;

    auto built = std::make_unique<Table>();
    // The order matters: names get their table position when first met, and on most ties the
    // earlier atlas keeps the name.
    for (const auto& atlas : atlases)
        if (atlas) Process(*built, atlas, tags, excluded);
    for (const std::string& name : atlasNames) {
        if (name.empty()) continue;
        if (auto atlas = VoSpriteAtlas::Load(name)) Process(*built, atlas, tags, excluded);
    }
    // Stored only once complete, so an exception during the build leaves no half-filled table
    // behind.
    table_ = std::move(built);
    return *table_;
}

// Scores the atlas by the device tags it carries and offers each of its animations to the table.
// With device tags A and B, an atlas tagged A scores 1 and one tagged A and B scores 2, so the
// second takes over the names both have, while names found only in the first stay with it.
void VoSpriteBundle::Process(Table& t, const std::shared_ptr<VoSpriteAtlas>& atlas,
                             const std::vector<std::string>& tags, const std::vector<std::string>& excluded) {
    int matches = 0;
    if (!atlas->platformTags.empty()) {
        // One excluded tag rejects the whole atlas before the table is touched. An untagged atlas
        // cannot be excluded and scores 0.
        for (const std::string& tag : excluded)
            if (TagListed(atlas->platformTags, tag)) return;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            // A tag repeated in the device list counts once: for A, A, B the second A is found in
            // the range before it, so an atlas carrying both scores 2, not 3.
            const bool counted = std::find(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(i), tags[i]) !=
                                 tags.begin() + static_cast<std::ptrdiff_t>(i);
            if (!counted && TagListed(atlas->platformTags, tags[i])) ++matches;
        }
    }
    const bool defaultTagged = VoGraphicsCore::AreDefaultTags(atlas->platformTags);
    for (std::size_t i = 0; i < atlas->animations.size(); ++i) {
        const std::string& name = atlas->animations[i].name;
        auto found = t.index.find(name);
        if (found == t.index.end()) {
            auto animation = std::make_shared<VoSpriteAnimation>();
            animation->Assign(atlas, atlas->animations, static_cast<int>(i));
            // The size before the push is the position the new entry is about to take.
            t.index.emplace(name, t.entries.size());
            t.entries.push_back({name, Animation{matches, std::move(animation)}});
            continue;
        }
        Animation& entry = t.entries[found->second].second;
        // On equal scores a default-tagged atlas wins even when it comes later, and the last of
        // several such atlases stays. Otherwise the earlier one is kept.
        if (matches > entry.matches || (matches == entry.matches && defaultTagged)) {
            entry.animation->Assign(atlas, atlas->animations, static_cast<int>(i));
            entry.matches = matches;
        }
    }
}

bool VoSpriteBundle::FindAnimation(std::string_view name, std::shared_ptr<VoSpriteAnimation>& animation) {
    // Cleared first, so a failed lookup cannot leave the caller with an animation from before.
    animation.reset();
    if (name.empty()) return false;
    Table& t = table();
    auto it = t.index.find(std::string(name));
    if (it == t.index.end()) return false;
    animation = t.entries[it->second].second.animation;
    return true;
}

std::shared_ptr<VoSpriteAnimation> VoSpriteBundle::FindAnimation(std::string_view name) {
    std::shared_ptr<VoSpriteAnimation> animation;
    FindAnimation(name, animation);
    return animation;
}

// The pointer leads into the table and dangles after Reset, unlike the shared animations that
// FindAnimation hands out.
const VoSpriteBundle::Animation* VoSpriteBundle::Entry(std::string_view name) {
    Table& t = table();
    auto it = t.index.find(std::string(name));
    return it == t.index.end() ? nullptr : &t.entries[it->second].second;
}

void VoSpriteBundle::Reset() { table_.reset(); }

// ---- preloading

bool VoSpriteBundle::PreloadAnimation(std::string_view name) {
    auto animation = FindAnimation(name);
    // Nothing to load counts as done, so a caller waiting for true is not held up by an unknown
    // name.
    if (!animation || !animation->atlas) return true;
    return animation->atlas->PreloadMaterial();
}

template <class Visit>
bool VoSpriteBundle::WalkPreloadable(Visit visit) {
    bool all = true;
    for (auto& [name, entry] : table().entries) {
        const auto& atlas = entry.animation->atlas;
        if (!atlas || IsHover(*atlas)) continue;
        // The visit comes before the && so that it runs even after an earlier false; the other way
        // round, preloading would stop at the first atlas that is not ready. An atlas chosen for
        // several names is visited once for each.
        all = visit(*atlas) && all;
    }
    return all;
}

bool VoSpriteBundle::Preload() {
    return WalkPreloadable([](VoSpriteAtlas& atlas) { return atlas.PreloadMaterial(); });
}

bool VoSpriteBundle::IsPreloadRequested() {
    return WalkPreloadable([](VoSpriteAtlas& atlas) { return atlas.IsPreloadRequested(); });
}

void VoSpriteBundle::RequireUnload() {
    for (auto& [name, entry] : table().entries)
        if (entry.animation->atlas) entry.animation->atlas->RequireUnload();
}

// ---- enumeration

std::vector<std::string> VoSpriteBundle::GetAnimationNames() {
    Table& t = table();
    std::vector<std::string> names;
    names.reserve(t.entries.size());
    for (auto& [name, entry] : t.entries) names.push_back(name);
    return names;
}

int VoSpriteBundle::GetAnimationCount() { return static_cast<int>(table().entries.size()); }

std::vector<std::pair<std::string, std::shared_ptr<VoSpriteAnimation>>> VoSpriteBundle::EnumerateAnimations() {
    std::vector<std::pair<std::string, std::shared_ptr<VoSpriteAnimation>>> out;
    for (auto& [name, entry] : table().entries) out.emplace_back(name, entry.animation);
    return out;
}

std::vector<VoSpriteAnimationInfoPair> VoSpriteBundle::EnumerateAnimations(std::string_view name) const {
    std::vector<VoSpriteAnimationInfoPair> out;
    // Reads the atlas list and not the table, so it builds nothing and leaves out atlases given
    // only by name.
    for (const auto& atlas : atlases) {
        if (!atlas) continue;
        // The pointer refers into the atlas's own animation list; the atlas stored beside it keeps
        // that list alive.
        for (const VoSpriteAnimationInfo& info : atlas->animations)
            if (info.name == name) out.push_back({atlas, &info});
    }
    return out;
}

}  // namespace VoTech
