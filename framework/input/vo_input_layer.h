// VoInputLayer: one screen region that takes input (a popup, a panel, the battle field, the ground of the
// scene). It receives the touches that begin on it, in depth order with the other layers of its manager, and
// is canceled for one frame by the back key when it is the topmost layer that receives cancels.
// Layers are made, moved and released through VoInputManager and recycled; an owner keeps its layer in a
// VoInputLayerRef, which reads null once the layer was released.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/camera.h"
#include "framework/framework_types.h"
#include "framework/input/vo_touch_info.h"

namespace VoTech {

// A read-only view of a layer's touches that enumerates without allocating.
class TouchesCollection {
public:
    using const_iterator = std::vector<VoTouchInfo*>::const_iterator;
    explicit TouchesCollection(const std::vector<VoTouchInfo*>& touches) : touches_(&touches) {}
    const_iterator begin() const { return touches_->begin(); }
    const_iterator end() const { return touches_->end(); }
    std::size_t size() const { return touches_->size(); }
    bool empty() const { return touches_->empty(); }
    VoTouchInfo* operator[](std::size_t index) const { return (*touches_)[index]; }

private:
    const std::vector<VoTouchInfo*>* touches_;
};

// An engine instance, so that an engine::Ref (VoInputLayerRef) to it reads null once it is released.
class VoInputLayer final : public engine::Instance {
public:
    // World point (x, y, z) -> whether a touch beginning there belongs to this layer; none accepts everything.
    std::function<bool(engine::Vec3)> AreaCheckDelegate;
    // World point -> whether it counts as outside, for the tap-outside cancel; none means never.
    std::function<bool(engine::Vec3)> CancelCheckDelegate;
    // Whether this layer keeps keyboard input from the layers below it.
    std::function<bool()> CheckBlocksInputDelegate;
    // Whether the back key and taps outside cancel this layer.
    bool ReceiveCancel = true;
    // An overlay of the screen beneath (a battle's buttons over its board), not a window: it stands above
    // the ground layer and under every window, and the pad's Cancel passes it by as it passes the ground.
    bool Overlay = false;

    VoInputLayer() = default;

    // The base handles of the touches that began here, oldest first; the manager synchronises first when it
    // has not yet in this frame.
    const TouchesCollection& Touches();
    // The camera through which screen points become world points: the stored one, else the main camera,
    // else the first camera that renders layer 0 (stored once found); null when there is none.
    engine::Camera* camera();
    // Depth among the layers under cameras of equal depth: the smaller value is above.
    float ZIndex() const { return zIndex_; }
    // Canceled in this frame's synchronisation.
    bool Canceled() const { return canceled_; }
    VoTouchInfo* Hover() const { return hover_; }
    VoInputManager* Manager() const { return manager_; }
    // A disabled layer receives no touches and no cancel. Enabling a listed layer again is reported through
    // the manager's layersChanged.
    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);

    void Init(VoInputManager* manager, float zIndex, engine::Camera* camera);
    void Update(float zIndex, engine::Camera* camera);
    // Appends a base handle and makes this its touch's layer.
    void AddTouch(VoTouchInfo* touch);
    void SetHover(VoTouchInfo* touch);
    // Back to a blank layer (delegates, touches, manager, flags, camera); the z stays. The touches' handles are
    // not released here.
    void Clear();

private:
    friend class VoInputManager;
    friend class VoTouchData;

    std::vector<VoTouchInfo*> touches_;
    TouchesCollection readOnlyTouches_{touches_};
    // A tap outside finished since the last synchronisation.
    bool gotCancelCheck_ = false;
    engine::Ref<engine::Camera> camera_;
    bool isEnabled_ = true;
    float zIndex_ = 0;
    bool canceled_ = false;
    VoTouchInfo* hover_ = nullptr;
    VoInputManager* manager_ = nullptr;
};

using VoInputLayerRef = engine::Ref<VoInputLayer>;

}  // namespace VoTech
