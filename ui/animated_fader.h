// AnimatedFader: the full-screen black quad that dims everything behind the topmost window. One shared
// instance is managed through Popup::AddFade and Popup::RemoveFade; it fades at 4 opacity units a second, keeps
// no mesh while invisible, and is fitted one world unit beyond the view of the camera that renders its layer.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/graphics/graphics_types.h"
#include "render/layout/resolution_aware_behaviour.h"
#include "render/opacity/opacity_controllable.h"
#include "render/quads/quad_mesh.h"

namespace VoTech {

class AnimatedFader final : public ResolutionAwareBehaviour, public IVoOpaque {
public:
    static constexpr std::string_view ObjectName = "AnimatedFader";
    static constexpr std::string_view DefaultMaterial = "VoTech/Materials/Black";
    // Opacity units per second of both fades.
    static constexpr float FadeSpeed = 4;

    // A new object "AnimatedFader" at (0, 0, z) with the fader, drawn with `material` or, for none, the
    // resource material "VoTech/Materials/Black". It destroys its own object once it has faded out.
    static AnimatedFader* Create(float z, engine::Material* material);

    void Fields(engine::FieldSet& f) override { f("material", materialPath); }
    void Start() override;
    void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) override;

    // Fades up to the opacity (clamped to 0..1). Ignored while a fade runs, and when the fader has started
    // and already stands at or above it.
    void Show(float opacity);
    // Fades out (stopping a fade-in); a standalone fader then destroys its object. Before the fader has
    // started, a standalone one is destroyed at once and another simply goes to 0.
    void Hide();
    // Takes, when the current camera does not render the fader's layer, the last camera that does, refits the
    // quad to it and moves to its x and y.
    void UpdateCamera();

    float opacity() const override { return opacity_; }
    void SetOpacity(float value) override;

    bool isStarted() const { return started_; }
    bool isShowing() const { return showing_; }
    bool isHiding() const { return hiding_; }
    bool isStandalone() const { return standalone_; }
    float targetOpacity() const { return targetOpacity_; }
    engine::Camera* camera() const { return camera_.get(); }
    // The quad while the fader is visible; null otherwise.
    VoQuadMesh* quad() const { return mesh_.get(); }

    std::string materialPath;

protected:
    void DoDestroy() override;

private:
    void UpdateState();
    void FitQuad();
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    engine::Ref<engine::Material> material_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Ref<engine::MeshFilter> filter_;
    engine::Ref<engine::Camera> camera_;
    VoQuadMeshPtr mesh_;
    float opacity_ = 0;
    float targetOpacity_ = 0;
    bool started_ = false;
    bool standalone_ = false;
    bool showing_ = false;
    bool hiding_ = false;
    engine::WaitHandle showRoutine_;
};

}  // namespace VoTech
