// Touch data and touch handles: retain, release, exclusive ownership and their pools.
#include "framework/input/vo_touch_info.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/input/vo_input_layer.h"
#include "framework/object_pool.h"

namespace VoTech {
namespace {
using TouchDataPool = ObjectPool<VoTouchData, kUnboundedPool>;
using TouchInfoPool = ObjectPool<VoTouchInfo, kUnboundedPool>;
}  // namespace

// --- VoTouchData --------------------------------------------------------------------------------------------

VoInputLayer* VoTouchData::Layer() const { return layer_.get(); }

// Also caches the layer's camera, which ToWorld falls back on when layer_ reads null.
void VoTouchData::SetLayer(VoInputLayer* layer) {
    layer_ = layer;
    camera_ = layer ? layer->camera() : nullptr;
}

engine::Vec3 VoTouchData::ToWorld(engine::Vec2 screen) {
    // Refreshed on each call while the layer lives, so a layer moved to another camera converts
    // through the new one.
    if (VoInputLayer* layer = layer_.get()) camera_ = layer->camera();
    if (engine::Camera* camera = camera_.get()) return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {screen.x, screen.y, 0};
}

VoTouchData* VoTouchData::New() {
    VoTouchData* data = TouchDataPool::Take();
    data->pooled_ = false;
    return data;
}

void VoTouchData::Release() {
    // A second call must do nothing: giving the record to the pool twice could make two touches
    // share it.
    if (pooled_) return;
    // Has to run before the fields below are cleared, since it reads Cancellable, Canceled and
    // layer_.
    if (Cancellable == 2 && !Canceled)
        if (VoInputLayer* layer = layer_.get()) layer->gotCancelCheck_ = true;
    Infos.clear();
    RetainCount = 0;
    Exclusive = nullptr;
    layer_.reset();
    camera_.reset();
    Canceled = false;
    Cancellable = 0;
    State = VoTouchState::Began;
    FingerId = 0;
    ScreenPosition = ScreenOrigin = Position = Origin = {};
    pooled_ = true;
    TouchDataPool::Give(this);
}

void VoTouchData::CheckCancellable(engine::Vec2 position) {
    if (Exclusive) return;
    VoInputLayer* layer = layer_.get();
    // The earlier value of Cancellable is not looked at here; that the touch began in the area is
    // the caller's to check.
    if (layer && layer->CancelCheckDelegate && layer->CancelCheckDelegate({position.x, position.y, 0})) Cancellable = 2;
}

// --- VoTouchInfo --------------------------------------------------------------------------------------------

VoTouchInfo* VoTouchInfo::Acquire(VoTouchData* data, bool base) {
    VoTouchInfo* info = TouchInfoPool::Take();
    info->base_ = base;
    info->data_ = data;
    return info;
}

VoTouchInfo* VoTouchInfo::Init(const engine::Touch& touch) { return InitMouse(touch.fingerId); }

VoTouchInfo* VoTouchInfo::InitMouse(std::int32_t fingerId) {
    VoTouchData* data = VoTouchData::New();
    data->FingerId = fingerId;
    data->State = VoTouchState::Began;
    // The base handle counts as one, so the data outlives it while a consumer still holds a handle
    // from Retain.
    data->RetainCount = 1;
    VoTouchInfo* info = Acquire(data, true);
    data->Infos.push_back(info);
    return info;
}

VoTouchState VoTouchInfo::State() const {
    // Tested before the shared state, so that a handle shut out by another's ownership reads
    // Canceled while the owner still sees the real state.
    if (!data_ || data_->Canceled || (data_->Exclusive && data_->Exclusive != this)) return VoTouchState::Canceled;
    return data_->State;
}

VoTouchInfo* VoTouchInfo::Retain() {
    if (!data_ || data_->Exclusive) return nullptr;
    VoTouchInfo* info = Acquire(data_, false);
    ++data_->RetainCount;
    data_->Infos.push_back(info);
    return info;
}

VoTouchInfo* VoTouchInfo::RetainExclusive() {
    VoTouchInfo* info = Retain();
    // Retain succeeded, so data_ is set and nobody owned the touch until now.
    if (info) data_->Exclusive = info;
    return info;
}

bool VoTouchInfo::UpgradeToExclusive() {
    if (!data_ || data_->Exclusive) return false;
    data_->Exclusive = this;
    return true;
}

void VoTouchInfo::Cancel() {
    if (data_) data_->Canceled = true;
}

void VoTouchInfo::Release(bool isBase) {
    if (!data_) {
        engine::Log::Warning("a touch handle was released twice");
        return;
    }
    if (base_ && !isBase) {
        engine::Log::Warning("Can't release base touch");
        return;
    }
    // Kept in a local because data_ is cleared before the handle is pooled; the null is also what
    // makes a second release stop at the first check.
    VoTouchData* data = data_;
    base_ = false;
    data_ = nullptr;
    --data->RetainCount;
    std::erase(data->Infos, this);
    // When the owner lets go, the remaining handles read the shared state again and Retain works
    // once more.
    if (data->Exclusive == this) data->Exclusive = nullptr;
    TouchInfoPool::Give(this);
    // With the base handle and one retained handle the count goes 2, 1, 0, and only the last
    // release, whichever handle it is, recycles the data.
    if (data->RetainCount <= 0) data->Release();
}

}  // namespace VoTech
