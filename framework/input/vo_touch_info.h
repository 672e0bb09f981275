// Touches as the input manager hands them out: VoTouchData, one per physical touch and shared by all its
// handles, and VoTouchInfo, a handle on it. The manager owns each touch's base handle; a consumer that follows
// a touch takes a handle of its own with Retain, keeps it in a VoTouchRef across frames, and releases it once.
// A handle that owns a touch exclusively makes every other handle read it as canceled.
//
//   for (VoTouchInfo* t : layer->Touches())
//       if (t->State() == VoTouchState::Began && Inside(t->Position())) held_ = t->Retain();
//   if (VoTouchInfo* t = held_.get(); t && t->State() >= VoTouchState::Ended) { t->Release(); held_.reset(); }
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_types.h"
#include "framework/framework_types.h"
#include "framework/input/vo_input_types.h"

namespace VoTech {

class VoTouchData {
public:
    engine::Vec2 ScreenPosition;  // screen pixels from the lower left
    engine::Vec2 ScreenOrigin;
    engine::Vec2 Position;  // world units, through the camera of the touch's layer
    engine::Vec2 Origin;
    VoTouchState State = VoTouchState::Began;
    std::int32_t FingerId = 0;
    // Set by Cancel: every handle then reads Canceled.
    bool Canceled = false;
    // The tap-outside test: 0 no, 1 began where the layer's cancel check accepted, 2 also ended there.
    std::int32_t Cancellable = 0;
    std::int32_t RetainCount = 0;
    // The handle that owns the touch exclusively, if any.
    VoTouchInfo* Exclusive = nullptr;
    // The live handles, the base handle first.
    std::vector<VoTouchInfo*> Infos;

    // The layer the touch began on; null once that layer was released (and so possibly handed to another
    // owner), so a touch never reaches a layer that is no longer the one it began on.
    VoInputLayer* Layer() const;
    void SetLayer(VoInputLayer* layer);
    // A screen point in world units through the layer's camera; once the layer is gone, through the camera
    // it had when last seen; without any camera the point stays as it is.
    engine::Vec3 ToWorld(engine::Vec2 screen);

    // A clean record from the pool.
    static VoTouchData* New();
    // Sets the layer's tap-outside flag when the touch qualified, clears the record and gives it back.
    void Release();
    // Marks the touch as also ended inside the cancel area (nobody owning it exclusively).
    void CheckCancellable(engine::Vec2 position);

    bool pooled() const { return pooled_; }

private:
    engine::Ref<VoInputLayer> layer_;
    engine::Ref<engine::Camera> camera_;
    bool pooled_ = false;
};

// An engine instance, so that an engine::Ref (VoTouchRef) to it reads null once it is released.
class VoTouchInfo final : public engine::Instance {
public:
    VoTouchInfo() = default;

    // True for the handle the manager owns and the layer lists.
    bool Base() const { return base_; }
    // The shared data; null once the handle is released.
    VoTouchData* Data() const { return data_; }

    engine::Vec2 ScreenPosition() const { return data_ ? data_->ScreenPosition : engine::Vec2{}; }
    engine::Vec2 ScreenOrigin() const { return data_ ? data_->ScreenOrigin : engine::Vec2{}; }
    engine::Vec2 Position() const { return data_ ? data_->Position : engine::Vec2{}; }
    engine::Vec2 Origin() const { return data_ ? data_->Origin : engine::Vec2{}; }
    std::int32_t FingerId() const { return data_ ? data_->FingerId : 0; }
    VoInputLayer* Layer() const { return data_ ? data_->Layer() : nullptr; }
    // Canceled when the touch was canceled or another handle owns it (and for a released handle); else the
    // shared state.
    VoTouchState State() const;
    // Some handle owns the touch exclusively.
    bool IsRetainedExclusive() const { return data_ && data_->Exclusive; }
    // This handle owns it.
    bool IsExclusive() const { return data_ && data_->Exclusive == this; }

    // A new handle on the same touch; null while some handle owns it exclusively.
    VoTouchInfo* Retain();
    // The same, and the new handle owns the touch.
    VoTouchInfo* RetainExclusive();
    // Takes ownership when nobody has it; false (and nothing changes) otherwise.
    bool UpgradeToExclusive();
    // Gives this handle back. The base handle is the manager's: releasing it here only logs a warning.
    void Release() { Release(false); }
    // The touch was used up (a tap): every handle reads Canceled and the tap-outside test no longer fires.
    void Cancel();

    // A base handle for an engine touch, with fresh data of its finger; positions are set by the dispatch.
    static VoTouchInfo* Init(const engine::Touch& touch);
    // The same for a touch made from the mouse (MOUSE_CLICK, MOUSE_HOVER).
    static VoTouchInfo* InitMouse(std::int32_t fingerId);

    // Release with the base flag: the manager's way to give back its base handle.
    void Release(bool isBase);

private:
    static VoTouchInfo* Acquire(VoTouchData* data, bool base);

    bool base_ = false;
    VoTouchData* data_ = nullptr;
};

// A checked handle on a touch handle: null once that handle was released, even after it is reused.
using VoTouchRef = engine::Ref<VoTouchInfo>;

}  // namespace VoTech
