// The graphics configuration asset, its subclasses by name, and its base policy.
#include "render/core/vo_graphics_configuration.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "framework/singleton_containers.h"

namespace VoTech {
namespace {

// A function-local static is built on first use, so a registration that runs during static
// initialisation in another source file still finds a constructed map.
std::map<std::string, VoGraphicsConfiguration::Factory, std::less<>>& types() {
    static std::map<std::string, VoGraphicsConfiguration::Factory, std::less<>> registered;
    return registered;
}

// Loaded assets are shared for the run, like any loaded asset.
struct ConfigurationCache {
    // The cache holds a shared reference, so a configuration outlives the core that loaded it. The
    // transparent std::less<> lets Load search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<VoGraphicsConfiguration>, std::less<>> byPath;
};
RunScoped<ConfigurationCache>& configurationCache() {
    static RunScoped<ConfigurationCache> c;
    return c;
}

}  // namespace

void VoGraphicsConfiguration::RegisterType(std::string name, Factory factory) {
    types()[std::move(name)] = std::move(factory);
}

// Only successful loads are cached. A missing or malformed asset gives null and is looked up again
// at the next call, so its error can be logged more than once.
std::shared_ptr<VoGraphicsConfiguration> VoGraphicsConfiguration::Load(std::string_view path) {
    auto& byPath = configurationCache().get().byPath;
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    auto json = engine::Resources::LoadJson(path);
    if (!json) return nullptr;
    if (!json->is_object()) {
        engine::Log::Error("graphics configuration " + std::string(path) + " is not a JSON object");
        return nullptr;
    }
    auto configuration = FromJson(*json, path);
    byPath.emplace(std::string(path), configuration);
    return configuration;
}

// Picks the class first, then reads the authored fields over that object's defaults, so a key left
// out of the description is meant to keep its default.
std::shared_ptr<VoGraphicsConfiguration> VoGraphicsConfiguration::FromJson(const nlohmann::json& description,
                                                                           std::string_view origin) {
    std::shared_ptr<VoGraphicsConfiguration> made;
    std::string type(kTypeName);
    // On a JSON value that is not an object, find returns end(), so such a description keeps the
    // base type, as does a "type" that is not a string.
    if (auto t = description.find("type"); t != description.end() && t->is_string()) type = t->get<std::string>();
    if (type != kTypeName) {
        auto& registered = types();
        // Testing it->second skips an empty factory, since calling an empty std::function throws.
        if (auto it = registered.find(type); it != registered.end() && it->second) made = it->second();
        else engine::Log::Error("graphics configuration " + std::string(origin) + ": unknown type " + type);
    }
    // Reached with null for the base type, for an unknown type and for a factory that returned
    // null, which is why the result is never null.
    if (!made) made = std::make_shared<VoGraphicsConfiguration>();
    // The field set works on a copy, since the description is const; a value that is not an object
    // is replaced by an empty one.
    nlohmann::json node = description.is_object() ? description : nlohmann::json::object();
    engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, origin);
    // Fields is virtual and the object is complete by now, so a subclass reads its own fields as
    // well.
    made->Fields(fields);
    return made;
}

VoGraphicsConfiguration::~VoGraphicsConfiguration() {
    engine::DestroyAsset(createdMaterial_.get());
    // Only a material built here from a description is destroyed. One loaded by path is left
    // alone, as it was not made by this object.
    if (authoredMaterialOwned_) engine::DestroyAsset(authoredMaterial_.get());
}

void VoGraphicsConfiguration::Fields(engine::FieldSet& f) {
    f("defaultAnimationFps", defaultAnimationFps)("defaultAspectRatio", defaultAspectRatio)("defaultSize", defaultSize)(
        "adaptCameraSize", adaptCameraSize)("defaultMaterial", defaultMaterial)("ceilCoordinates", ceilCoordinates);
}

bool VoGraphicsConfiguration::isRetina() const {
    return engine::Screen::width() >= 2048 && engine::Screen::height() >= 1280;
}

void VoGraphicsConfiguration::FillPlatformTags(std::vector<std::string>& tags) const {
    if (isRetina()) tags.emplace_back("retina");
}

// Must agree with FillPlatformTags, because the core reserves its tag list by this count; a
// subclass that adds tags should override both.
int VoGraphicsConfiguration::CountPlatformTags() const { return isRetina() ? 1 : 0; }

void VoGraphicsConfiguration::FillExcludedPlatformTags(std::vector<std::string>& /*tags*/) const {}

engine::Material* VoGraphicsConfiguration::GetDefaultMaterial() {
    // The flag goes up before the attempt, so an authored material that fails to load is not tried
    // again at every call.
    if (!authoredMaterialRead_) {
        authoredMaterialRead_ = true;
        if (defaultMaterial.is_string()) {
            authoredMaterial_ = engine::LoadMaterial(defaultMaterial.get<std::string>());
        } else if (defaultMaterial.is_object()) {
            authoredMaterial_ = engine::MaterialFromDescription(defaultMaterial, "default material");
            authoredMaterialOwned_ = true;
        }
    }
    // The reference is checked at each call, so if the authored material is absent the created one
    // takes over.
    if (engine::Material* authored = authoredMaterial_.get()) return authored;
    if (!createdMaterial_) createdMaterial_ = engine::Material::Create("VoTech/Sprite");
    return createdMaterial_.get();
}

}  // namespace VoTech
