// The graphics core: configuration, platform tags, camera sizing and pixel snapping.
#include "render/core/graphics_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "render/core/vo_camera.h"
#include "render/core/vo_cameras.h"
#include "render/core/vo_math.h"

namespace VoTech {
namespace {

// Cameras without a VoCamera that a core of this run has sized. A camera kept across scene loads is in
// it when the next scene's core starts, and is not scaled again by its own (already adapted) size.
struct SizedCameras {
    std::vector<engine::Ref<engine::Camera>> cameras;
};
// The static is built on the first call, so the list exists whenever a core first asks for it.
RunScoped<SizedCameras>& sizedCameras() {
    static RunScoped<SizedCameras> s;
    return s;
}

// Entries that test false are erased before the search, so cameras that are gone do not pile up
// from scene to scene.
bool SizedBefore(const engine::Camera* camera) {
    auto& list = sizedCameras().get().cameras;
    std::erase_if(list, [](const engine::Ref<engine::Camera>& c) { return !c; });
    return std::any_of(list.begin(), list.end(),
                       [camera](const engine::Ref<engine::Camera>& c) { return c.get() == camera; });
}

// The check keeps one entry per camera, since a forced call can size a camera that is already
// listed.
void RememberSized(engine::Camera* camera) {
    if (!SizedBefore(camera)) sizedCameras().get().cameras.emplace_back(camera);
}

}  // namespace

// The order matters: the design size comes from the resolved configuration, and ConfigureCamera
// divides by originalCameraSize_, so the cameras are configured last.
void VoGraphicsCore::DoAwake() {
    ResolveConfiguration();
    requiresHalfTexelCorrection_ = engine::Screen::deviceVersion().starts_with("Direct3D 9.0c");
    startResolution_ = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    view_ = mainCamera ? mainCamera.get() : VoCameras::Main();
    originalCameraSize_ = configuration_->defaultSize;
    originalAspect_ = configuration_->defaultAspectRatio.x / configuration_->defaultAspectRatio.y;
    ConfigureCameras(false);
}

void VoGraphicsCore::OnEnable() {
    if (!configuration_) {
        ResolveConfiguration();
        ownConfiguration_ = false;
    }
}

void VoGraphicsCore::DoDestroy() {
    // This drops only the core's own reference to a configuration it made itself; loaded ones are
    // also held by the cache behind Load.
    if (ownConfiguration_) configuration_.reset();
}

// Tries three sources in turn: the custom path, the usual path, then a plain default object. A
// custom path that fails is logged and falls through, so configuration_ is set on return.
void VoGraphicsCore::ResolveConfiguration() {
    if (!customConfiguration.empty()) {
        configuration_ = VoGraphicsConfiguration::Load(customConfiguration);
        if (!configuration_) engine::Log::Error("graphics configuration not found: " + customConfiguration);
    }
    if (!configuration_) configuration_ = VoGraphicsConfiguration::Load(VoGraphicsConfiguration::kResourcePath);
    if (!configuration_) {
        configuration_ = std::make_shared<VoGraphicsConfiguration>();
        // The default object is not in the cache of loaded assets, and the flag tells DoDestroy to
        // let go of it.
        ownConfiguration_ = true;
    }
}

VoGraphicsConfiguration& VoGraphicsCore::configuration() {
    // Resolving on demand lets a caller that arrives before DoAwake still get a configuration.
    if (!configuration_) ResolveConfiguration();
    return *configuration_;
}

const std::vector<std::string>& VoGraphicsCore::platformTags() {
    if (!platformTagsBuilt_) {
        platformTagsBuilt_ = true;
        VoGraphicsConfiguration& c = configuration();
        // The count comes from an overridable method and only sizes the reservation. Clamping at 0
        // matters because a count of -1 cast to size_t would ask for an enormous block.
        platformTags_.reserve(static_cast<std::size_t>(std::max(c.CountPlatformTags(), 0)));
        c.FillPlatformTags(platformTags_);
        if (platformTags_.empty()) platformTags_.emplace_back(DefaultPlatformTag);
    }
    return platformTags_;
}

const std::vector<std::string>& VoGraphicsCore::excludedPlatformTags() {
    // An empty list is a normal result here, so a flag rather than the list's emptiness records
    // that the configuration was asked.
    if (!excludedTagsBuilt_) {
        excludedTagsBuilt_ = true;
        VoGraphicsConfiguration& c = configuration();
        excludedPlatformTags_.reserve(static_cast<std::size_t>(std::max(c.CountExcludedPlatformTags(), 0)));
        c.FillExcludedPlatformTags(excludedPlatformTags_);
    }
    return excludedPlatformTags_;
}

bool VoGraphicsCore::AreDefaultTags(std::span<const std::string> tags) {
    return std::all_of(tags.begin(), tags.end(), [](const std::string& t) { return t == DefaultPlatformTag; });
}

engine::Rect VoGraphicsCore::CorrectSpriteArea(engine::Rect spriteArea) {
    float scale = isRetina() && useRetinaCamera() ? 0.5f : 1.0f;
    return CorrectSpriteArea(spriteArea, scale);
}

engine::Rect VoGraphicsCore::CorrectSpriteArea(engine::Rect spriteArea, float scale) {
    // Written as a negated test so that NaN is caught too; `scale <= 0` would let it through.
    if (!(scale > 0)) {
        engine::Log::Error("Scale can't be 0 or negative");
        scale = 1;
    }
    float x = spriteArea.x, y = spriteArea.y;
    // Dividing by the scale turns grid steps into whole numbers, which are rounded below and
    // multiplied back. With scale 0.5, x = 10.3 becomes 20.6, rounds to 21 and ends as 10.5.
    if (scale != 1) {
        x /= scale;
        y /= scale;
    }
    // The two modes differ on negative halves as well: -1.5 goes to -1 with ceil and to -2 with
    // halves to even.
    if (configuration().ceilCoordinates) {
        x = std::ceil(x);
        y = std::ceil(y);
    } else {
        x = VoMath::RoundHalfEven(x);
        y = VoMath::RoundHalfEven(y);
    }
    if (scale != 1) {
        x *= scale;
        y *= scale;
    }
    return {x, y, spriteArea.width, spriteArea.height};
}

void VoGraphicsCore::CorrectMaterialTextureOffset(engine::Material* material, std::string_view property) const {
    if (!requiresHalfTexelCorrection_ || !material || !material->HasProperty(property)) return;
    engine::Texture* texture = material->GetTexture(property);
    if (!texture) return;
    // A 256 by 128 texture gives about (0.00195, -0.0039). The offset is worked out from the
    // texture size alone, so repeated calls set the same value and do not add up.
    material->SetTextureOffset(
        property, {0.5f / static_cast<float>(texture->width()), -0.5f / static_cast<float>(texture->height())});
}

engine::Camera* VoGraphicsCore::FindCameraFor(const engine::Object* object) {
    if (!object) return nullptr;
    // All() sorts by depth, so the lowest camera that draws the layer wins, whereas
    // VoCameras::Showing returns the topmost.
    for (engine::Camera* camera : VoCameras::All())
        if (camera->Culls(object->layer())) return camera;
    return nullptr;
}

void VoGraphicsCore::ConfigureCameras(bool force) {
    if (configuration().adaptCameraSize) {
        for (engine::Camera* camera : VoCameras::All()) {
            VoCamera* component = camera->object()->GetComponent<VoCamera>();
            // ConfigureCamera returns at once for a component marked as configured, so a forced
            // pass has to clear the mark first.
            if (force && component) component->configured = false;
            ConfigureCamera(component, camera, force);
        }
    }
    // The components are copied into references before any callback runs, because a callback may
    // add or destroy components and shift the indices. Those gone or being destroyed by their turn
    // are skipped.
    std::vector<engine::Ref<engine::Component>> components;
    engine::Object* own = object();
    for (std::size_t i = 0; i < own->componentCount(); ++i) components.emplace_back(own->component(i));
    for (auto& ref : components) {
        engine::Component* c = ref.get();
        if (!c || c->destroying()) continue;
        if (auto* configurable = dynamic_cast<IVoGraphicsCoreConfigurable*>(c))
            configurable->OnCoreConfigured(*this, force);
    }
}

void VoGraphicsCore::ConfigureCamera(VoCamera* component, engine::Camera* camera, bool force) {
    if (component) {
        // Both VoCamera::Awake and the core's own pass can reach the same camera. The first call
        // raises the flag and later ones stop here, so the size is not scaled twice.
        if (component->configured) return;
        component->configured = true;
    }
    VoGraphicsConfiguration& c = configuration();
    if (!c.adaptCameraSize) return;
    if (!camera) {
        camera = component ? component->camera() : nullptr;
        if (!camera) return;
    }
    // A camera without a component has no flag, so the list of sized cameras takes its place;
    // force bypasses it.
    if (!component && !force && SizedBefore(camera)) return;

    float minSize = 0, maxSize = 0;
    bool retain = false;
    if (component) {
        retain = component->retainOrthographicSize;
        minSize = component->minOrthographicSize;
        // Width limits become size limits through the aspect: a width of 512 at 4:3 gives 384. The
        // larger of the two minimums applies.
        if (component->minOrthographicWidth > 0)
            minSize = std::max(minSize, component->minOrthographicWidth / camera->aspect());
        maxSize = component->maxOrthographicSize;
        if (component->maxOrthographicWidth > 0) {
            float fromWidth = component->maxOrthographicWidth / camera->aspect();
            // The smaller maximum applies, but a maxSize of 0 or below means no limit, so the
            // width limit then simply replaces it.
            if (maxSize <= 0 || fromWidth < maxSize) maxSize = fromWidth;
        }
    }
    if (!retain) {
        // The orthographic size is half the visible height, so a 768 pixel high screen gives 384
        // and one unit covers one pixel. With the retina camera, 1536 pixels also give 384, at two
        // pixels per unit.
        float size = static_cast<float>(engine::Screen::height()) * 0.5f;
        if (c.useRetinaCamera()) size *= 0.5f;
        // For a design size of 384, a camera authored at 192 keeps its factor of 0.5, so a
        // computed 384 becomes 192. A forced call skips the factor, because the current size may
        // already be an adapted one.
        float current = camera->orthographicSize();
        // An authored zoom relative to the design size survives the adaptation.
        if (!VoMath::Approximately(current, originalCameraSize_) && !force) size *= current / originalCameraSize_;
        camera->SetOrthographicSize(size);
    }
    // The size is read again so that the limits also apply to a retained one. The minimum is
    // tested first and wins if the two limits contradict each other.
    float size = camera->orthographicSize();
    if (minSize > 0 && size < minSize) camera->SetOrthographicSize(minSize);
    else if (maxSize > 0 && size > maxSize) camera->SetOrthographicSize(maxSize);
    if (!component) RememberSized(camera);
}

}  // namespace VoTech
