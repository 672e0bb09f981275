// TouchLayerArea: an input layer per screen region.
#include "render/buttons/touch_layer_area.h"

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/buttons/button_rect.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_button_base.h"
#include "render/core/vo_cameras.h"

namespace VoTech {

void TouchLayerArea::Fields(engine::FieldSet& f) {
    f("TouchArea", TouchArea)("FullScreen", FullScreen)("IsEnabled", IsEnabled)("ReceiveCancel", ReceiveCancel)(
        "IgnoreOpacityConroller", IgnoreOpacityConroller)("OpacityController", OpacityController)("Overlay", Overlay);
}

void TouchLayerArea::Start() {
    if (VoOpacityController* controller = OpacityController.get()) opacityConnection_ = controller->Connect(this);
    // The layer may already exist, because Layer creates it on demand for a caller that runs
    // before this Start.
    if (!layer_) CreateLayer();
}

void TouchLayerArea::OnDestroy() {
    layerConnection_.Disconnect();
    layer_.reset();
    // Ends the registration made in Start, so the controller does not keep an area that is going
    // away.
    if (VoOpacityController* controller = OpacityController.get()) controller->Unregister(this);
}

void TouchLayerArea::ControllerOpacityChanged(float value) {
    // The state is stored even while there is no layer; CreateLayer applies it later. With
    // IgnoreOpacityConroller set, an opacity of 0 does not disable the area.
    parentEnabled_ = IgnoreOpacityConroller || value > 0;
    if (VoInputLayer* layer = layer_.get()) {
        layer->SetIsEnabled(parentEnabled_);
        RefreshLayer();
    }
}

// Gives null for an owner that is being destroyed or has no object, so callers must be ready for
// no area.
TouchLayerArea* TouchLayerArea::FindLayer(const engine::Component* owner) {
    if (!owner || owner->destroying() || !owner->object()) return nullptr;
    return owner->object()->GetComponentInParent<TouchLayerArea>();
}

// Can still return null: CreateLayer makes nothing without an input manager or while the area is
// being destroyed.
VoInputLayer* TouchLayerArea::Layer() {
    if (!layer_) CreateLayer();
    return layer_.get();
}

engine::Camera* TouchLayerArea::FindCamera() const { return VoCameras::Showing(object()->layer()); }

void TouchLayerArea::CreateLayer() {
    // A layer asked for while the area ends (another component's OnDestroy) would outlive it.
    if (destroying() || object()->destroying()) return;
    VoInputManager* manager = VoInputManager::current();
    if (!manager) return;
    VoInputLayer* layer =
        manager->CreateLayer(transform().position().z, FindCamera(), VoInputLayerMode::CancelAll, false);
    // The delegates hold a reference to the area instead of a bare this. Should the layer call
    // them after the area is gone, they find null and answer false.
    const engine::Ref<TouchLayerArea> self(this);
    layer->AreaCheckDelegate = [self](engine::Vec3 p) {
        const TouchLayerArea* area = self.get();
        return area && area->CheckArea(p);
    };
    layer->CheckBlocksInputDelegate = [self] {
        const TouchLayerArea* area = self.get();
        return area && area->CheckBlocksInput();
    };
    layer->SetIsEnabled(parentEnabled_);
    layer->ReceiveCancel = ReceiveCancel;
    if (Overlay) {
        layer->Overlay = true;
        // The layer was created before Overlay was set, so it is passed to the manager again with
        // the same depth and camera now that the flag is in place.
        manager->UpdateLayer(layer, transform().position().z, layer->camera());
    }
    layer_ = VoInputLayerRef(layer);
    layerConnection_ = VoInputManager::LayerConnection(layer);
    manager->ReportLayersChanged();
}

// Passes the area's present depth and camera to the manager, since the layer was created with the
// values of that moment.
void TouchLayerArea::RefreshLayer() {
    VoInputLayer* layer = layer_.get();
    if (!layer) return;
    if (VoInputManager* manager = VoInputManager::current())
        manager->UpdateLayer(layer, transform().position().z, FindCamera());
}

bool TouchLayerArea::CheckArea(engine::Vec3 point) const {
    if (!parentEnabled_ || !IsEnabled) return false;
    // Overlay is tested before FullScreen, so an overlay takes only points over its buttons even
    // when FullScreen is also set.
    if (Overlay) return OverButton(point);
    if (FullScreen) return true;
    return AreaContains(TouchArea, transform().position(), transform().worldScale(), {point.x, point.y});
}

// One usable button under the point is enough. A button that is disabled or does not receive input
// is passed over, leaving that point free.
bool TouchLayerArea::OverButton(engine::Vec3 point) const {
    for (VoButtonBase* button : object()->GetComponentsInChildren<VoButtonBase>())
        if (button->enabled() && button->IsEnabled && button->ShouldReceiveInput &&
            button->CheckPosition({point.x, point.y}))
            return true;
    return false;
}

// An overlay or an area smaller than the screen does not block input, and neither does one
// switched off by its opacity or by IsEnabled.
bool TouchLayerArea::CheckBlocksInput() const { return FullScreen && !Overlay && parentEnabled_ && IsEnabled; }

}  // namespace VoTech
