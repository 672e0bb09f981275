// TouchLayerArea: gives a region of the screen (a popup, a panel) an input layer of its own, enabled while its
// opacity controller's opacity is above 0. Buttons below it in the hierarchy take their touches from it. An
// overlay area (a battle's buttons over its board) holds only the points over its own buttons that take
// input, blocks nothing and stays under every window (see VoInputLayer::Overlay). The layer's camera is the
// one drawn last of those that show the object's render layer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "framework/input/vo_input_layer.h"
#include "render/opacity/opacity_controllable.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

class TouchLayerArea : public engine::Component, public IVoOpacityControllable {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;
    void ControllerOpacityChanged(float value) override;

    // The area on the owner's object or on its nearest ancestor that has one; null for a missing or destroyed
    // owner or when no ancestor has one.
    static TouchLayerArea* FindLayer(const engine::Component* owner);

    // The layer, made on first access (also before the area wakes); null once the area is being destroyed.
    VoInputLayer* Layer();
    void CreateLayer();
    // Moves the layer to the object's current z and camera; nothing before the layer exists.
    void RefreshLayer();
    bool CheckArea(engine::Vec3 point) const;
    bool CheckBlocksInput() const;
    bool parentEnabled() const { return parentEnabled_; }

    engine::Rect TouchArea;
    bool FullScreen = false;
    bool IsEnabled = true;
    bool ReceiveCancel = true;
    bool Overlay = false;
    bool IgnoreOpacityConroller = false;
    engine::Ref<VoOpacityController> OpacityController;

private:
    engine::Camera* FindCamera() const;
    // An overlay: one of the area's active buttons that take input holds the point.
    bool OverButton(engine::Vec3 point) const;

    VoInputLayerRef layer_;
    bool parentEnabled_ = true;
    // Held as members: the layer is released and the controller left when the area is destroyed, whether or
    // not it ever woke.
    engine::Connection layerConnection_;
    engine::Connection opacityConnection_;
};

}  // namespace VoTech
