/*
 * Drives small visual effects on scene objects, some by the frame and some only at certain
 * moments. The scroll and the colour pulse advance by the frame time, and the particle check polls
 * its system in Update. The version label, the toggle button and the sea's material are set up in
 * Start, after which the button reacts to taps and the material follows enabling and disabling.
 * The components share no state, and most tolerate an unset reference by doing nothing.
 */
#include "ui/visual_components.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/platform/platform_utilities.h"
#include "render/buttons/vo_state_button.h"
#include "render/core/vo_math.h"
#include "render/materials/texture_bundle.h"
#include "render/materials/vo_material.h"
#include "render/quads/background_area.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "ui/pulses.h"

namespace VoTech {

namespace {

using engine::FrameTime;

}  // namespace

void BackgroundUVScroll::Fields(engine::FieldSet& f) { f("background", background)("speed", speed); }

// Keeps the fraction only: 0.9 moved by 0.25 gives 0.15, and 0.1 moved by -0.25 gives 0.85.
// Wrapping at each step also stops the origin growing until a float loses precision. Rounding can
// turn a tiny negative value into exactly 1, so 1 is a possible result.
float BackgroundUVScroll::Scroll(float origin, float distance) {
    const float v = origin + distance;
    return std::clamp(v - std::floor(v), 0.0f, 1.0f);
}

void BackgroundUVScroll::Update() {
    VoBackgroundArea* area = background.get();
    if (!area) return;
    const float dt = FrameTime();
    area->uvArea.x = Scroll(area->uvArea.x, dt * speed.x);
    area->uvArea.y = Scroll(area->uvArea.y, dt * speed.y);
    // Called once both axes have moved, so a diagonal scroll is applied as one change.
    area->UpdateUV();
}

void BundleVersion::Fields(engine::FieldSet& f) { f("textMesh", textMesh); }

void BundleVersion::Start() {
    VoTextMesh* label = textMesh.get();
    if (!label) return;
    const std::string version = PlatformUtilities::GetVersion();
    label->SetText(version.empty() ? std::string(FallbackVersion) : version);
}

void ColorPulse::Fields(engine::FieldSet& f) {
    f("sprite", sprite)("startValue", startValue)("stopValue", stopValue)("period", period)("easing", easing);
}

// The curve's function is looked up once here, and Update reuses it in each frame.
void ColorPulse::Start() { easing_ = PulseEasing(easing, "ColorPulse"); }

engine::Color ColorPulse::ColorAt(float elapsed, float period, EasingFunc easing, engine::Color start,
                                  engine::Color stop) {
    // A pulse without a period stands still on its start colour.
    const float e = VoMath::Clamp01(EasePhase(easing, PulsePhase(elapsed, period)));
    return {start.r + (stop.r - start.r) * e, start.g + (stop.g - start.g) * e, start.b + (stop.b - start.b) * e,
            start.a + (stop.a - start.a) * e};
}

void ColorPulse::Update() {
    elapsed_ += FrameTime();
    if (VoSprite* s = sprite.get()) s->SetColor(ColorAt(elapsed_, period, easing_, startValue, stopValue));
}

void DestroyParticles::Start() {
    // A system assigned through the fields takes precedence; the one on this object is only the
    // fallback.
    if (!particles) particles = engine::Ref<engine::ParticleSystem>(object()->GetComponent<engine::ParticleSystem>());
}

void DestroyParticles::Update() {
    const engine::ParticleSystem* system = particles.get();
    // What goes is this component's object, even if the system belongs to another. Without a
    // system the object stays.
    if (system && !system->IsAlive()) engine::Destroy(object());
}

void Disabler::Start() {
    // Applied at the start only when disabled is set; otherwise the objects keep whatever active
    // state the scene gave them until the first toggle.
    if (disabled) Apply();
    if (VoButton* button = object()->GetComponent<VoButton>())
        button->TapHandler = [self = engine::Ref<Disabler>(this)](VoButtonBase*) {
            if (Disabler* d = self.get()) d->Toggle();
        };
}

void Disabler::Toggle() {
    disabled = !disabled;
    Apply();
}

void Disabler::Apply() {
    for (const engine::Ref<engine::Object>& o : disables)
        if (engine::Object* target = o.get()) target->SetActive(!disabled);
}

void OceanRenderer::Fields(engine::FieldSet& f) {
    f("textureBundle", textureBundlePath_);
    // Only reading loads the bundle; writing just stores the path.
    if (f.reading() && !textureBundlePath_.empty()) textureBundle = VoTextureBundleBase::Load(textureBundlePath_);
}

void OceanRenderer::Start() {
    started_ = true;
    EnableStep();
}

void OceanRenderer::OnEnable() {
    // Before Start has run this does nothing, which leaves the first set-up to Start; later
    // enabling repeats the step.
    if (started_) EnableStep();
}

void OceanRenderer::EnableStep() {
    // The check on material_ keeps it to one acquisition per enabled spell, matched by the single
    // Release in OnDisable.
    if (!material_ && textureBundle) {
        material_ = textureBundle->AcquireMaterial();
        effectiveMaterial_ = engine::Ref<engine::Material>(material_ ? material_->material() : nullptr);
    }
    if (!renderer_) {
        auto* renderer = object()->GetComponent<engine::MeshRenderer>();
        renderer_ =
            engine::Ref<engine::MeshRenderer>(renderer ? renderer : object()->AddComponent<engine::MeshRenderer>());
    }
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterial(effectiveMaterial_.get());
}

void OceanRenderer::OnDisable() {
    // The renderer drops the material before it is released, so it does not go on pointing at one
    // this component has given up. The renderer reference is kept for the next enabling.
    if (engine::MeshRenderer* renderer = renderer_.get()) renderer->SetSharedMaterial(nullptr);
    effectiveMaterial_.reset();
    if (material_) material_->Release();
    material_.reset();
}

bool OceanRenderer::isVisible() const {
    const engine::MeshRenderer* renderer = renderer_.get();
    return renderer && renderer->isVisible();
}

}  // namespace VoTech
