// An input layer's touches, camera and state.
#include "framework/input/vo_input_layer.h"

#include "framework/input/vo_input_manager.h"

namespace VoTech {

const TouchesCollection& VoInputLayer::Touches() {
    // A layer that was cleared has no manager; its view is then read without a synchronisation.
    if (manager_) manager_->RefreshTouches();
    return readOnlyTouches_;
}

engine::Camera* VoInputLayer::camera() {
    if (engine::Camera* stored = camera_.get()) return stored;
    engine::Camera* found = engine::Camera::main();
    if (!found)
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->Culls(0)) {
                found = c;
                break;
            }
    // Storing the result spares later calls the search. When the stored camera is destroyed the
    // reference reads null and the search runs again; a null result is likewise searched for anew
    // on each call.
    camera_ = found;
    return found;
}

void VoInputLayer::SetIsEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    // Disabling is silent; only the change from disabled to enabled is reported.
    if (enabled && manager_) manager_->ReportLayersChanged();
}

void VoInputLayer::Init(VoInputManager* manager, float zIndex, engine::Camera* camera) {
    manager_ = manager;
    zIndex_ = zIndex;
    camera_ = camera;
    gotCancelCheck_ = false;
}

// Changes only the sort keys. The layer's place in the manager's list is now stale, so the manager
// has to take it out and insert it again, as UpdateLayer does.
void VoInputLayer::Update(float zIndex, engine::Camera* camera) {
    zIndex_ = zIndex;
    camera_ = camera;
}

void VoInputLayer::AddTouch(VoTouchInfo* touch) {
    if (!touch) return;
    touches_.push_back(touch);
    if (VoTouchData* data = touch->Data()) data->SetLayer(this);
}

void VoInputLayer::SetHover(VoTouchInfo* touch) {
    hover_ = touch;
    if (touch && touch->Data()) touch->Data()->SetLayer(this);
}

void VoInputLayer::Clear() {
    AreaCheckDelegate = nullptr;
    CancelCheckDelegate = nullptr;
    CheckBlocksInputDelegate = nullptr;
    Overlay = false;
    touches_.clear();
    // ReleaseLayer returns at once for a layer without a manager, so a second release does
    // nothing.
    manager_ = nullptr;
    gotCancelCheck_ = false;
    canceled_ = false;
    isEnabled_ = true;
    ReceiveCancel = true;
    hover_ = nullptr;
    camera_.reset();
}

}  // namespace VoTech
