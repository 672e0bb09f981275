// VoGraphicsCore: the scene-local graphics service. It resolves the graphics configuration, keeps the
// platform tags that choose asset variants, sizes the orthographic cameras from the screen height, and snaps
// quad corners to the pixel grid. One per scene: found in the scene or made under "AutoSingletons".
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "framework/event.h"
#include "framework/singleton_behaviour.h"
#include "render/core/vo_graphics_configuration.h"
#include "render/render_types.h"

namespace VoTech {

// Scene camera components (the battle field's, the world map's) on the core's object that adjust their
// cameras once the core has sized them.
class IVoGraphicsCoreConfigurable {
public:
    virtual ~IVoGraphicsCoreConfigurable() = default;
    virtual void OnCoreConfigured(VoGraphicsCore& core, bool force) = 0;

protected:
    IVoGraphicsCoreConfigurable() = default;
    IVoGraphicsCoreConfigurable(const IVoGraphicsCoreConfigurable&) = default;
    IVoGraphicsCoreConfigurable& operator=(const IVoGraphicsCoreConfigurable&) = default;
};

class VoGraphicsCore final : public AutoSingletonBehaviour<VoGraphicsCore> {
public:
    static constexpr std::string_view DefaultPlatformTag = "default";

    // "customConfiguration": the resource path of a configuration to use instead of the usual one;
    // "mainCamera": the view camera, when it is not the main camera.
    void Fields(engine::FieldSet& f) override {
        f("customConfiguration", customConfiguration)("mainCamera", mainCamera);
    }
    void OnEnable() override;

    // The configuration in force (a default one when no asset exists).
    VoGraphicsConfiguration& configuration();
    bool isRetina() { return configuration().isRetina(); }
    bool useSplitAlpha() { return configuration().useSplitAlpha(); }
    bool useRetinaCamera() { return configuration().useRetinaCamera(); }

    // Fixed at first use: the configuration's tags, or the single tag "default" when it gives none.
    const std::vector<std::string>& platformTags();
    const std::vector<std::string>& excludedPlatformTags();
    // True for no tags, or when every tag is "default".
    static bool AreDefaultTags(std::span<const std::string> tags);

    // Snaps a rectangle's corner to the pixel grid (0.5 on a retina screen with the retina camera, else 1).
    engine::Rect CorrectSpriteArea(engine::Rect spriteArea);
    // Snaps the corner to multiples of `scale`, halves to even (up with ceilCoordinates); the size stays. A
    // scale of 0 or below is logged and read as 1.
    engine::Rect CorrectSpriteArea(engine::Rect spriteArea, float scale);
    // The half-texel offset for devices that need it (none of ours).
    void CorrectMaterialTextureOffset(engine::Material* material, std::string_view property) const;
    void CorrectUVArea(engine::Rect& /*uvArea*/, const engine::Texture* /*texture*/) const {}

    // The first camera whose culling mask holds the object's layer; null when none does.
    static engine::Camera* FindCameraFor(const engine::Object* object);
    // Sizes every camera when the configuration adapts them (see ConfigureCamera), then tells the
    // IVoGraphicsCoreConfigurable components on the core's object. The core does this once when it starts.
    void ConfigureCameras(bool force);
    // Sizes one camera to the screen height (with the component's limits); with a component, only once.
    void ConfigureCamera(VoCamera* component, engine::Camera* camera, bool force);

    engine::Camera* view() const { return view_.get(); }
    float originalCameraSize() const { return originalCameraSize_; }
    float originalAspect() const { return originalAspect_; }
    // The screen size when the core started.
    engine::Vec2 startResolution() const { return startResolution_; }

    // (previous size, new size). Resolution-aware components listen; nothing raises it, since the screen is
    // read once per scene.
    Event<engine::Vec2, engine::Vec2> OnResolutionChange;

    std::string customConfiguration;
    engine::Ref<engine::Camera> mainCamera;

protected:
    void DoAwake() override;
    void DoDestroy() override;

private:
    void ResolveConfiguration();

    std::shared_ptr<VoGraphicsConfiguration> configuration_;
    bool ownConfiguration_ = false;
    bool requiresHalfTexelCorrection_ = false;
    bool platformTagsBuilt_ = false;
    bool excludedTagsBuilt_ = false;
    std::vector<std::string> platformTags_;
    std::vector<std::string> excludedPlatformTags_;
    engine::Ref<engine::Camera> view_;
    engine::Vec2 startResolution_;
    float originalCameraSize_ = 384;
    float originalAspect_ = 4.0f / 3.0f;
};

}  // namespace VoTech
