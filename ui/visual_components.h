// Small components that each do one visual job on a scene object:
// - BackgroundUVScroll scrolls the texture of a background quad at `speed` texture widths a second;
// - BundleVersion writes the application's version into a label;
// - ColorPulse swings a sprite's colour from `startValue` to `stopValue` and back, `period` seconds each way,
//   along an easing curve;
// - DestroyParticles destroys its object once its particle system has nothing left to show;
// - Disabler makes the button on its object switch a set of objects off and on;
// - OceanRenderer gives the sea's mesh its material from a texture bundle, holding it only while enabled.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "framework/easings.h"
#include "render/render_types.h"

namespace VoTech {

class VoBackgroundArea;

class BackgroundUVScroll final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Update() override;

    // One step of an origin: moved by `distance` and brought back into 0..1 (v - floor v, so a negative speed
    // scrolls the other way).
    static float Scroll(float origin, float distance);

    engine::Ref<VoBackgroundArea> background;
    engine::Vec2 speed{0, 0};
};

class BundleVersion final : public engine::Component {
public:
    // Shown when the platform names no version.
    static constexpr std::string_view FallbackVersion = "1.6.5.346";

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::Ref<VoTextMesh> textMesh;
};

class ColorPulse final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // The colour `elapsed` seconds into the pulse. A period of 0 or less has no swing: the start colour.
    static engine::Color ColorAt(float elapsed, float period, EasingFunc easing, engine::Color start,
                                 engine::Color stop);

    float elapsed() const { return elapsed_; }

    engine::Ref<VoSprite> sprite;
    engine::Color startValue{1, 1, 1, 1};
    engine::Color stopValue{1, 1, 1, 1};
    float period = 1;
    EasingType easing = EasingType::linear;

private:
    float elapsed_ = 0;
    EasingFunc easing_ = nullptr;
};

class DestroyParticles final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("particles", particles); }
    void Start() override;
    void Update() override;

    engine::Ref<engine::ParticleSystem> particles;
};

class Disabler final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("disables", disables)("disabled", disabled); }
    void Start() override;

    void Toggle();

    std::vector<engine::Ref<engine::Object>> disables;
    bool disabled = false;

private:
    void Apply();
};

class VoMaterial;
class VoTextureBundleBase;

class OceanRenderer final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A renderer exists and a camera sees it.
    bool isVisible() const;
    VoMaterial* material() const { return material_.get(); }
    engine::MeshRenderer* meshRenderer() const { return renderer_.get(); }

    std::shared_ptr<VoTextureBundleBase> textureBundle;

private:
    void EnableStep();

    std::string textureBundlePath_;
    std::shared_ptr<VoMaterial> material_;
    engine::Ref<engine::Material> effectiveMaterial_;
    engine::Ref<engine::MeshRenderer> renderer_;
    bool started_ = false;
};

}  // namespace VoTech
