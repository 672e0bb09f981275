// The shared dimming quad: its fades, its fit to the camera and its quad's life.
#include "ui/animated_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "render/core/vo_cameras.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_alpha.h"
#include "render/quads/quad_opacity.h"

namespace VoTech {

// Draws a dimming quad and moves its opacity towards a target frame by frame. Start resolves the
// components, material and camera, then begins any fade requested earlier. Show and Hide set the
// target and launch a routine; both routines write through SetOpacity, which leads to UpdateState,
// where the quad is acquired or released. The flags showing_ and hiding_ keep two fades from
// running at once.
AnimatedFader* AnimatedFader::Create(float z, engine::Material* material) {
    engine::Object* object = engine::Object::Create(std::string(ObjectName));
    object->transform().SetLocalPosition({0, 0, z});
    auto* fader = object->AddComponent<AnimatedFader>();
    fader->material_ = material ? material : engine::LoadMaterial(DefaultMaterial);
    fader->standalone_ = true;
    return fader;
}

void AnimatedFader::Start() {
    started_ = true;
    filter_ = FindOrAddMeshFilter(*object());
    renderer_ = FindOrAddMeshRenderer(*object());
    // A material given to Create comes first, then the one named by materialPath, then the
    // default.
    if (!material_ && !materialPath.empty()) material_ = engine::LoadMaterial(materialPath);
    if (!material_) material_ = engine::LoadMaterial(DefaultMaterial);
    renderer_->SetSharedMaterial(material_.get());
    if (!camera_) camera_ = VoCameras::Main();
    // Opacity set before the start was only stored, so it is drawn now. A Show from that time left
    // just its target, which the next line acts on.
    UpdateState();
    if (opacity_ < targetOpacity_) showRoutine_ = StartRoutine(ShowRoutine());
}

void AnimatedFader::OnResolutionChange(engine::Vec2, engine::Vec2) {
    // Without this reset, UpdateCamera would keep the present camera as long as it still covers
    // the layer.
    camera_.reset();
    UpdateCamera();
}

void AnimatedFader::DoDestroy() { VoQuadMeshFactory::Release(mesh_); }

void AnimatedFader::SetOpacity(float value) {
    // Clamping before the comparison makes 1.5 count as no change when the opacity is already 1.
    value = VoMath::Clamp01(value);
    if (value == opacity_) return;
    opacity_ = value;
    if (started_) UpdateState();
}

void AnimatedFader::Show(float opacity) {
    if (showing_ || hiding_) return;
    targetOpacity_ = VoMath::Clamp01(opacity);
    if (started_ && targetOpacity_ > opacity_) showRoutine_ = StartRoutine(ShowRoutine());
}

void AnimatedFader::Hide() {
    if (showing_) {
        StopRoutine(showRoutine_);
        // The stopped routine never reaches its own reset of this flag, and a flag left set would
        // make later Show calls return early.
        showing_ = false;
    }
    if (hiding_) return;
    targetOpacity_ = 0;
    if (started_) {
        StartRoutine(HideRoutine());
    } else if (standalone_) {
        engine::Destroy(object());
    } else {
        opacity_ = 0;
    }
}

void AnimatedFader::UpdateCamera() {
    const int layer = object()->layer();
    // A camera that still shows the layer is kept; the fader stands before it however it got moved.
    if (engine::Camera* current = camera_.get(); !current || !current->Culls(layer))
        if (engine::Camera* found = VoCameras::Showing(layer)) camera_ = found;
    engine::Camera* view = camera_.get();
    if (!view) return;
    if (mesh_) FitQuad();
    const engine::Vec3 at = view->transform().position();
    engine::Vec3 here = transform().position();
    // Only x and y follow the camera; z keeps the fader's depth.
    transform().SetPosition({at.x, at.y, here.z});
}

void AnimatedFader::FitQuad() {
    engine::Camera* view = camera_.get();
    const float h = view ? view->orthographicSize() : 0;
    const float w = view ? h * view->aspect() : 0;
    // The camera size is used as a half height: 5 with an aspect of 1.6 gives w = 8 and a quad
    // from (-9, -6), 18 by 12. Without a camera the quad is 2 by 2.
    const engine::Rect area{-(w + 1), -(h + 1), 2 * (w + 1), 2 * (h + 1)};
    if (mesh_) mesh_->Adjust(area, {1, 1}, {0, 0}, {0, 0, 1, 1});
    else mesh_ = VoQuadMeshFactory::Acquire(area, {1, 1}, {0, 0}, {0, 0, 1, 1}, object());
}

void AnimatedFader::UpdateState() {
    engine::MeshRenderer* renderer = renderer_.get();
    engine::MeshFilter* filter = filter_.get();
    if (opacity_ > 0) {
        if (!mesh_) {
            // A standalone fader keeps the depth passed to Create instead.
            if (!standalone_) transform().SetLocalPosition({0, 0, 5});
            FitQuad();
            if (filter) filter->SetMesh(mesh_->mesh());
        }
        mesh_->SetAlpha(VoOpacityAlpha::QuadAlpha(opacity_));
        if (renderer) renderer->SetEnabled(true);
        return;
    }
    if (renderer) renderer->SetEnabled(false);
    // The filter lets go of the mesh before it is handed back to the factory.
    if (filter) filter->SetMesh(nullptr);
    VoQuadMeshFactory::Release(mesh_);
}

engine::Routine AnimatedFader::ShowRoutine() {
    showing_ = true;
    float o = opacity_;
    for (;;) {
        // With a target of 0.5 and frames of 0.05 s, the opacity goes 0.2, 0.4, and then 0.6 ends
        // the loop, so the target itself is set last.
        o += FadeSpeed * engine::Engine::current().time().deltaTime;
        if (o >= targetOpacity_) break;
        SetOpacity(o);
        co_yield engine::NextFrame{};
    }
    SetOpacity(targetOpacity_);
    showing_ = false;
}

engine::Routine AnimatedFader::HideRoutine() {
    hiding_ = true;
    for (;;) {
        SetOpacity(std::max(0.0f, opacity_ - FadeSpeed * engine::Engine::current().time().deltaTime));
        if (opacity_ <= 0) break;
        co_yield engine::NextFrame{};
    }
    hiding_ = false;
    if (standalone_) engine::Destroy(object());
}

}  // namespace VoTech
