// VoGraphicsConfiguration: the authored graphics settings (design screen, camera adaptation, snapping, the
// default sprite material) and the policy a game may override: retina test, split alpha, platform tags.
//
// The asset is JSON at a resource path, normally "Configuration/VoGraphicsConfiguration":
//   {"type": "VoGraphicsConfiguration", "defaultAnimationFps": 30, "defaultAspectRatio": [4, 3],
//    "defaultSize": 384, "adaptCameraSize": true, "defaultMaterial": null, "ceilCoordinates": false}
// "type" picks a registered subclass (the game registers its own); "defaultMaterial" is a material path or
// a material description (see engine::MaterialFromDescription).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/material.h"

namespace VoTech {

class VoGraphicsConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/VoGraphicsConfiguration";
    static constexpr std::string_view kTypeName = "VoGraphicsConfiguration";

    using Factory = std::function<std::shared_ptr<VoGraphicsConfiguration>()>;
    // Makes the subclass an asset names with this "type". Registering a name again replaces it.
    static void RegisterType(std::string name, Factory factory);
    // The asset at a resource path, read once per run and then shared; null when there is none. A malformed
    // asset or an unknown type is logged (an unknown type reads as the base class).
    static std::shared_ptr<VoGraphicsConfiguration> Load(std::string_view path);
    // A configuration from a description (tests, tools); never null.
    static std::shared_ptr<VoGraphicsConfiguration> FromJson(const nlohmann::json& description,
                                                             std::string_view origin = {});

    VoGraphicsConfiguration() = default;
    VoGraphicsConfiguration(const VoGraphicsConfiguration&) = delete;
    VoGraphicsConfiguration& operator=(const VoGraphicsConfiguration&) = delete;
    // Destroys the default material it made.
    virtual ~VoGraphicsConfiguration();

    // The authored fields; subclasses call the base first.
    virtual void Fields(engine::FieldSet& f);

    // Policy, in the order a subclass overrides it.
    virtual bool checkAlternativeAssetLocations() const { return false; }
    // The screen is at least 2048 pixels wide and 1280 high (asked at every call).
    virtual bool isRetina() const;
    virtual bool useSplitAlpha() const { return true; }
    virtual bool useRetinaCamera() const { return isRetina(); }
    // Appends "retina" on a retina screen.
    virtual void FillPlatformTags(std::vector<std::string>& tags) const;
    virtual int CountPlatformTags() const;
    virtual void FillExcludedPlatformTags(std::vector<std::string>& tags) const;
    virtual int CountExcludedPlatformTags() const { return 0; }

    // The authored default material, else one made on "VoTech/Sprite" on first use and kept.
    engine::Material* GetDefaultMaterial();

    float defaultAnimationFps = 30;
    engine::Vec2 defaultAspectRatio{4, 3};
    float defaultSize = 384;
    bool adaptCameraSize = false;
    nlohmann::json defaultMaterial;  // null, a material path or a description
    bool ceilCoordinates = false;

private:
    engine::Ref<engine::Material> authoredMaterial_;
    bool authoredMaterialOwned_ = false;
    bool authoredMaterialRead_ = false;
    engine::Ref<engine::Material> createdMaterial_;
};

}  // namespace VoTech
