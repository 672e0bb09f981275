/*
 * Moves touches through two stages: retained candidates in touches_, then at most one exclusive
 * drag in currentTouch_. Each Update follows the drag if there is one; otherwise it judges the
 * candidates and then gathers new ones. A retained touch is released when it is dropped, ends or
 * the slider is disabled, and a grabbed one stays held for the drag.
 */
#include "ui/panel_slider.h"

#include <cmath>

#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/touch_layer_area.h"

namespace VoTech {

namespace {

float Travel(const VoTouchInfo& touch) { return touch.Position().x - touch.Origin().x; }

}  // namespace

VoInputLayer* PanelSlider::touchLayer() const {
    if (TouchLayerArea* area = TouchLayerArea::FindLayer(this)) return area->Layer();
    const VoInputManager* input = VoInputManager::current();
    return input ? input->groundLayer() : nullptr;
}

float PanelSlider::offset() const {
    const VoTouchInfo* touch = currentTouch_.get();
    return touch ? Travel(*touch) : 0.0f;
}

void PanelSlider::Report(const OffsetHandler& handler, float value) {
    if (handler) handler(this, value);
}

bool PanelSlider::ProcessCurrent() {
    VoTouchInfo* touch = currentTouch_.get();
    // The reference no longer leads to a touch, so there is no travel to report and no handler is
    // called.
    if (!touch) {
        currentTouch_.reset();
        return false;
    }
    const VoTouchState state = touch->State();
    if (state == VoTouchState::Moved) {
        Report(onOffset, Travel(*touch));
    } else if (state == VoTouchState::Ended || state == VoTouchState::Canceled) {
        // The travel is read before the release, and the drag is cleared before the handlers run,
        // so they see grabbed() false and must use the value passed.
        const float last = Travel(*touch);
        touch->Release();
        currentTouch_.reset();
        Report(onOffset, last);
        Report(onStop, last);
    }
    // Tested again because a handler may have disabled the slider, which clears the drag.
    return static_cast<bool>(currentTouch_);
}

void PanelSlider::ScanCandidates() {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        VoTouchInfo* touch = touches_[i].get();
        const VoTouchState state = touch ? touch->State() : VoTouchState::Canceled;
        if (!touch || state == VoTouchState::Ended || state == VoTouchState::Canceled || touch->IsRetainedExclusive()) {
            if (touch) touch->Release();
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // With grabOffset 25, a travel of 25 keeps waiting while 26 or -26 goes on to the grab.
        if (state != VoTouchState::Moved || !(std::fabs(Travel(*touch)) > grabOffset)) continue;
        // onStart is asked before exclusivity is sought. If either refuses, the touch is dropped
        // for good, since only touches in the Began state are collected.
        if ((!onStart || onStart(this)) && touch->UpgradeToExclusive()) currentTouch_ = VoTouchRef(touch);
        else touch->Release();
        touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
}

void PanelSlider::ReleaseCandidates() {
    for (VoTouchRef& held : touches_)
        if (VoTouchInfo* touch = held.get()) touch->Release();
    touches_.clear();
}

void PanelSlider::CollectCandidates(VoInputLayer& layer) {
    const TouchesCollection& touches = layer.Touches();
    for (std::size_t i = touches.size(); i-- > 0;) {
        VoTouchInfo* touch = touches[i];
        if (!touch || touch->State() != VoTouchState::Began || touch->IsRetainedExclusive()) continue;
        // touchArea is relative to center_, the slider's position when it was last enabled.
        const engine::Vec2 p = touch->Position() - center_;
        if (!touchArea.Contains(p)) continue;
        if (VoTouchInfo* held = touch->Retain()) touches_.emplace_back(held);
    }
}

void PanelSlider::Update() {
    // The touches as they are in this frame, whichever component the engine updates first.
    if (VoInputManager* input = VoInputManager::current()) input->RefreshTouches();
    if (currentTouch_ && ProcessCurrent()) return;
    // Scanning comes before collecting, so a touch gathered now is first judged in the next frame.
    ScanCandidates();
    if (currentTouch_) {
        ReleaseCandidates();
        // The grab frame reports its travel at once, so the panel does not wait for the next Moved
        // state.
        Report(onOffset, offset());
        return;
    }
    if (VoInputLayer* layer = touchLayer()) CollectCandidates(*layer);
}

void PanelSlider::OnEnable() {
    const engine::Vec3 at = transform().position();
    center_ = {at.x, at.y};
}

void PanelSlider::OnDisable() {
    if (VoTouchInfo* touch = currentTouch_.get()) {
        const float last = Travel(*touch);
        touch->Release();
        // Cleared before onStop, so the handler finds no drag in progress.
        currentTouch_.reset();
        Report(onStop, last);
    }
    currentTouch_.reset();
    ReleaseCandidates();
}

void PanelSlider::OnDestroy() {
    // Dropping the handlers also frees whatever they captured.
    onStart = nullptr;
    onStop = nullptr;
    onOffset = nullptr;
}

}  // namespace VoTech
