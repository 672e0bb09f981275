// The input manager: layers, the per-frame synchronisation, dispatch, keys and the input mode.
#include "framework/input/vo_input_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "framework/input/input_layer_order.h"
#include "framework/object_pool.h"

namespace VoTech {
namespace {

// Without an engine the frame is 0, so repeated refreshes then count as the same frame.
std::int64_t CurrentFrame() {
    engine::Engine* e = engine::Engine::instance();
    return e ? e->time().frameCount : 0;
}

// The mouse plays finger 0 on the desktop: its touches mean the mouse is in use, not a touch screen.
using LayerPool = ObjectPool<VoInputLayer, kUnboundedPool>;

VoInputMode ModeOfFinger(std::int32_t finger) {
    return finger == 0 ? VoInputMode::MouseAndKeyboard : VoInputMode::Touch;
}

}  // namespace

// Drives the synchronisation in frames where nobody reads a layer's touches. If a reader came
// first, RefreshTouches finds the frame already done and returns.
void VoInputManagerHelper::Update() {
    if (VoInputManager* manager = singleton()) manager->RefreshTouches();
}

VoInputManager::VoInputManager() {
    groundLayer_ = TakeLayer();
    // No camera is given, so the layer looks one up when it is first asked for it. The z of 1000
    // does not decide its place: Compare puts the ground layer lowest by identity.
    groundLayer_->Init(this, 1000, nullptr);
    layers_.insert(layers_.begin(), groundLayer_);
}

void VoInputManager::DoAwake() {
    engine::Input* input = engine::Input::instance();
    if (input) input->SetMouseEmulation(false);
    // Unknown differs from either mode chosen below, so the first Sync reports the starting mode
    // through modeChanged.
    oldMode_ = VoInputMode::Unknown;
    mode_ = input && input->touchSupported() ? VoInputMode::Touch : VoInputMode::MouseAndKeyboard;
    // Read before the cursor is hidden below, so that ApplyCursor can bring back the original
    // visibility when the mouse comes into use.
    showCursor_ = input ? input->cursorVisible() : true;
    if (input && mode_ != VoInputMode::MouseAndKeyboard && input->cursorVisible()) input->SetCursorVisible(false);
}

void VoInputManager::DoDestroy() {
    // The touches still live go back with their base handles; a consumer's handle keeps its data until it
    // lets go.
    for (VoTouchInfo* queued : removeTouchQueue_)
        if (queued->Data()) queued->Release(true);
    removeTouchQueue_.clear();
    for (auto& [finger, touch] : touches_)
        if (touch->Data()) touch->Release(true);
    touches_.clear();
    // Layers go back without ReleaseLayer, which would erase from the list during this walk and
    // fire layersChanged for each one.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        VoInputLayer* layer = *it;
        GiveLayer(layer);
    }
    layers_.clear();
    groundLayer_ = nullptr;
}

void VoInputManager::SetShowCursor(bool show) {
    if (engine::Input* input = engine::Input::instance()) {
        const bool visible = show && mode_ == VoInputMode::MouseAndKeyboard;
        if (input->cursorVisible() != visible) input->SetCursorVisible(visible);
    }
    // The wish is kept even when the cursor has to stay hidden in the present mode; ApplyCursor
    // honours it on the next change to the mouse.
    showCursor_ = show;
}

// --- Plug-ins and sync callbacks ----------------------------------------------------------------------------

engine::Connection VoInputManager::RegisterPlugin(IVoInputPlugin* plugin) {
    if (!plugin) return {};
    // A second registration gets an empty connection, so only the first connection can remove the
    // plug-in.
    for (const Plugin& p : *plugins_)
        if (p.plugin == plugin) return {};
    plugins_->push_back({plugin, engine::Ref<IVoInputPlugin>(plugin)});
    // The connection may outlive the manager; with a weak pointer it then finds no list and does
    // nothing.
    std::weak_ptr<std::vector<Plugin>> list = plugins_;
    return engine::Connection([list, plugin] {
        if (auto plugins = list.lock())
            std::erase_if(*plugins, [plugin](const Plugin& p) { return p.plugin == plugin; });
    });
}

engine::Connection VoInputManager::RegisterSync(const SyncHandler& sync) {
    if (sync.empty()) return {};
    auto& syncs = *syncDelegates_;
    if (std::find(syncs.begin(), syncs.end(), sync) != syncs.end()) return {};
    syncs.push_back(sync);
    std::weak_ptr<std::vector<SyncHandler>> list = syncDelegates_;
    return engine::Connection([list, sync] {
        if (auto live = list.lock()) std::erase(*live, sync);
    });
}

void VoInputManager::UnregisterSync(const SyncHandler& sync) {
    auto& syncs = *syncDelegates_;
    auto it = std::find(syncs.begin(), syncs.end(), sync);
    if (it != syncs.end()) syncs.erase(it);
}

engine::Connection VoInputManager::LayerConnection(VoInputLayer* layer) {
    // The reference reads null once the layer was released, so a late disconnect cannot release
    // the same recycled object in its next use.
    return engine::Connection([ref = VoInputLayerRef(layer)] {
        if (VoInputLayer* live = ref.get()) ReleaseLayer(live);
    });
}

// --- Layers -------------------------------------------------------------------------------------------------

VoInputLayer* VoInputManager::CreateLayer(float z, engine::Camera* camera, VoInputLayerMode /*mode*/,
                                          bool fireActionCallBack) {
    if (!camera) camera = engine::Camera::main();
    VoInputLayer* layer = TakeLayer();
    layer->Init(this, z, camera);
    InsertLayer(layer);
    if (fireActionCallBack) layersChanged.Fire(this);
    return layer;
}

void VoInputManager::UpdateLayer(VoInputLayer* layer, float z, engine::Camera* camera) {
    if (!IsListed(layer)) return;
    // Null keeps the stored camera. The field is read directly because camera() would search for a
    // camera and store it.
    if (!camera) camera = layer->camera_.get();
    layer->Update(z, camera);
    // The layer must be out of the list before the search: with its new keys at its old place the
    // list might not be sorted, and a binary search needs it sorted. Erasing goes by pointer, so
    // the changed keys do not matter.
    std::erase(layers_, layer);
    InsertLayer(layer);
    layersChanged.Fire(this);
}

void VoInputManager::ReleaseLayer(VoInputLayer* layer) {
    if (!layer || !layer->manager_) return;
    // Copied first, because GiveLayer clears the layer's own manager pointer and the event below
    // still needs it.
    VoInputManager* manager = layer->manager_;
    if (!manager->IsListed(layer)) return;
    std::erase(manager->layers_, layer);
    // The object will be reused, so a pointer left here would later name an unrelated layer. With
    // no ground layer, Compare orders by overlay, depth and z alone.
    if (layer == manager->groundLayer_) manager->groundLayer_ = nullptr;
    if (layer == manager->pointerLayer_) manager->pointerLayer_ = nullptr;
    GiveLayer(layer);
    manager->layersChanged.Fire(manager);
}

VoInputLayer* VoInputManager::TakeLayer() { return LayerPool::Take(); }

void VoInputManager::GiveLayer(VoInputLayer* layer) {
    layer->Clear();
    LayerPool::Give(layer);
}

void VoInputManager::InsertLayer(VoInputLayer* layer) {
    // Under cameras of equal depth, with the ground, z 10 and z 5 listed, a layer of z 7 is above
    // index 1 and below index 2, so it goes in at 2.
    const std::size_t at = InputLayerOrder::InsertionIndex(layers_, layer, groundLayer_);
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(at), layer);
}

bool VoInputManager::IsListed(const VoInputLayer* layer) const {
    return layer && std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

// --- Hardware -----------------------------------------------------------------------------------------------

void VoInputManager::ForceHardwareChanged() {
    // Fires even when both ids are equal. Copying the id afterwards keeps the next Sync from
    // reporting the same change again.
    hardwareChanged.Fire(this, oldHardwareGuid_, hardwareGuid_);
    oldHardwareGuid_ = hardwareGuid_;
}

// --- Synchronisation ----------------------------------------------------------------------------------------

void VoInputManager::RefreshTouches() {
    if (syncFrame_ != CurrentFrame()) Sync();
}

void VoInputManager::Sync() {
    // Set before any work, so a delegate or callback that reads Touches() during the
    // synchronisation does not start another one.
    syncFrame_ = CurrentFrame();
    // Touches that ended in the previous Sync go first. They stayed in their layers until now,
    // which gave consumers one frame to see the Ended or Canceled state.
    RemoveQueuedTouches();
    SyncTouches();
    // Must follow SyncTouches, which runs the tap-outside check of ended touches, so that such a
    // tap can cancel its layer in the same frame.
    SyncCancels();
    SyncPointer();
    std::erase_if(*plugins_, [](const Plugin& p) { return p.Dead(); });
    const auto plugins = *plugins_;  // a plug-in may register or unregister another
    auto listed = [this](const IVoInputPlugin* plugin) {
        return std::any_of(plugins_->begin(), plugins_->end(),
                           [plugin](const Plugin& p) { return p.plugin == plugin; });
    };
    for (const Plugin& p : plugins)
        if (!p.Dead() && listed(p.plugin)) p.plugin->Sync(*this);
    const auto syncs = *syncDelegates_;
    for (const SyncHandler& sync : syncs)
        if (!sync.dead()) sync(this);
    // Compared once, after touches, plug-ins and callbacks have run: several changes since the
    // last Sync give one event, and a mode that went and came back gives none.
    if (mode_ != oldMode_) ChangeMode();
    if (!(hardwareGuid_ == oldHardwareGuid_)) {
        const VoHardwareGuid from = oldHardwareGuid_;
        oldHardwareGuid_ = hardwareGuid_;
        hardwareChanged.Fire(this, from, hardwareGuid_);
    }
}

void VoInputManager::RemoveQueuedTouches() {
    while (!removeTouchQueue_.empty()) {
        VoTouchInfo* touch = removeTouchQueue_.front();
        removeTouchQueue_.pop_front();
        VoTouchData* data = touch->Data();
        if (!data) continue;
        // Has to happen before the release below, or the layer would go on listing a handle that
        // was given back.
        if (VoInputLayer* layer = data->Layer()) std::erase(layer->touches_, touch);
        // The finger may already carry a newer touch, so the entry is erased only when it still
        // holds this touch's data.
        if (auto it = touches_.find(data->FingerId); it != touches_.end() && it->second->Data() == data)
            touches_.erase(it);
        touch->Release(true);
    }
}

void VoInputManager::SyncTouches() {
    engine::Input* input = engine::Input::instance();
    if (!input) return;
    const std::vector<engine::Touch>& list = input->touches();
    for (std::size_t i = list.size(); i-- > 0;) {
        const engine::Touch& t = list[i];
        auto mapped = touches_.find(t.fingerId);
        if (t.phase == engine::TouchPhase::Began) {
            if (mapped != touches_.end()) {
                // Its end was never seen: the old touch is over.
                mapped->second->Data()->State = VoTouchState::Canceled;
                removeTouchQueue_.push_back(mapped->second);
                touches_.erase(mapped);
            }
            VoTouchInfo* touch = VoTouchInfo::Init(t);
            // Only accepted touches are mapped. The later phases of a refused one find no entry
            // and are skipped, so a finger that began outside every layer cannot enter one by
            // moving.
            if (Dispatch(touch, t.position)) touches_[t.fingerId] = touch;
            else touch->Release(true);  // no layer took it: nothing may keep its handle or data
            // The mode follows the finger even when no layer took the touch.
            mode_ = ModeOfFinger(t.fingerId);
            continue;
        }
        if (mapped == touches_.end()) continue;
        VoTouchData* data = mapped->second->Data();
        // Updates the screen point and the world point together. Stationary does not call it, so
        // that phase leaves both as they were.
        auto follow = [&] {
            data->ScreenPosition = t.position;
            data->Position = data->ToWorld(t.position).xy();
        };
        switch (t.phase) {
            case engine::TouchPhase::Moved:
                follow();
                data->State = VoTouchState::Moved;
                mode_ = ModeOfFinger(t.fingerId);
                break;
            case engine::TouchPhase::Stationary: data->State = VoTouchState::Stationary; break;
            case engine::TouchPhase::Ended:
                follow();
                data->State = VoTouchState::Ended;
                // Runs after follow, so the check gets the point where the finger was lifted.
                // Cancellable is set only for a touch that began outside; the Canceled phase skips
                // the check.
                if (data->Cancellable != 0) data->CheckCancellable(data->Position);
                // Queued before the erase, which invalidates the iterator. The finger is free for
                // a new touch at once, while this handle stays in its layer until the next Sync.
                removeTouchQueue_.push_back(mapped->second);
                touches_.erase(mapped);
                mode_ = ModeOfFinger(t.fingerId);
                break;
            case engine::TouchPhase::Canceled:
                follow();
                data->State = VoTouchState::Canceled;
                removeTouchQueue_.push_back(mapped->second);
                touches_.erase(mapped);
                break;
            case engine::TouchPhase::Began: break;
        }
    }
}

void VoInputManager::SyncCancels() {
    engine::Input* input = engine::Input::instance();
    bool back = input && input->GetKeyUp(engine::kBackKey);
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        VoInputLayer* layer = *it;
        // Taken from every layer, disabled ones too, so that an old tap cannot cancel a layer
        // enabled later.
        const bool tappedOutside = std::exchange(layer->gotCancelCheck_, false);
        if (layer->isEnabled_ && layer->ReceiveCancel) {
            layer->canceled_ = back || tappedOutside;
            // The first layer from the top that is enabled and receives cancels uses up the back
            // key. Those below can then be canceled only by their own tap outside.
            back = false;
        } else {
            layer->canceled_ = false;
        }
    }
}

void VoInputManager::SyncPointer() {
    // Cleared first, so each early return leaves no layer under the pointer.
    pointerLayer_ = nullptr;
    engine::Input* input = engine::Input::instance();
    // The pointer hovers while the mouse is what the player uses: not once a finger or the pad took over.
    if (!input || !input->mousePresent() || mode_ == VoInputMode::Gamepad ||
        input->mode() != engine::InputMode::MouseAndKeyboard)
        return;
    // FindLayer writes the world point only on a hit. After a miss pointerWorld_ keeps its old
    // value, which PointerOver hides by comparing the layer first.
    pointerLayer_ = FindLayer(input->mousePosition(), &pointerWorld_);
}

std::optional<engine::Vec2> VoInputManager::PointerOver(const VoInputLayer* layer) const {
    // The null test is needed because pointerLayer_ is null when nothing is hovered, and a null
    // argument would match it.
    if (!layer || layer != pointerLayer_) return std::nullopt;
    return pointerWorld_.xy();
}

bool VoInputManager::CancelTopWindow() {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        VoInputLayer* layer = *it;
        if (!layer->isEnabled_ || !layer->ReceiveCancel) continue;
        // Stops the search instead of passing on: overlays and the ground sort below every window,
        // so no window can follow.
        if (layer == groundLayer_ || layer->Overlay) return false;
        // Lasts until the next SyncCancels, which sets the flag of every listed layer anew.
        layer->canceled_ = true;
        return true;
    }
    return false;
}

VoInputLayer* VoInputManager::FindLayer(engine::Vec2 screen, engine::Vec3* world) {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        VoInputLayer* layer = *it;
        if (!layer->isEnabled_) continue;
        engine::Camera* camera = layer->camera();
        // Converted for each layer, since each may have its own camera and so a different world
        // point for the same pixel. Without a camera the screen coordinates serve as the world
        // point.
        const engine::Vec3 point =
            camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vec3{screen.x, screen.y, 0};
        if (!layer->AreaCheckDelegate || layer->AreaCheckDelegate(point)) {
            if (world) *world = point;
            return layer;
        }
    }
    return nullptr;
}

VoInputLayer* VoInputManager::GetLayer(engine::Vec2 screenPosition) { return FindLayer(screenPosition, nullptr); }

bool VoInputManager::Dispatch(VoTouchInfo* touch, engine::Vec2 screen) {
    engine::Vec3 world;
    VoInputLayer* layer = FindLayer(screen, &world);
    if (!layer) return false;
    VoTouchData* data = touch->Data();
    // Decided once, where the touch begins: 1 when the layer's delegate counts that point as
    // outside, 0 otherwise or without a delegate.
    data->Cancellable = layer->CancelCheckDelegate && layer->CancelCheckDelegate(world) ? 1 : 0;
    layer->AddTouch(touch);
    // Origin and current position start out equal, so the touch has travelled no distance yet.
    data->ScreenOrigin = data->ScreenPosition = screen;
    data->Origin = data->Position = world.xy();
    return true;
}

void VoInputManager::ChangeMode() {
    const VoInputMode from = oldMode_;
    // Updated before the event, so the same change is not reported again by the next Sync.
    oldMode_ = mode_;
    // The cursor depends only on whether the mouse is in use, so a change such as Touch to Gamepad
    // leaves it alone.
    if (from == VoInputMode::MouseAndKeyboard || mode_ == VoInputMode::MouseAndKeyboard) ApplyCursor();
    modeChanged.Fire(this, from, mode_);
}

void VoInputManager::ApplyCursor() {
    engine::Input* input = engine::Input::instance();
    if (!input) return;
    const bool visible = mode_ == VoInputMode::MouseAndKeyboard && showCursor_;
    if (input->cursorVisible() != visible) input->SetCursorVisible(visible);
}

// --- Keys ---------------------------------------------------------------------------------------------------

bool VoInputManager::CheckAcceptsKeyboardInput(const VoInputLayer* layer) {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        // Tested before the blocking delegate, so a layer never blocks itself; only layers above
        // it can. A null or unlisted layer is never met and gets false.
        if (*it == layer) return true;
        if ((*it)->CheckBlocksInputDelegate && (*it)->CheckBlocksInputDelegate()) return false;
    }
    return false;
}

bool VoInputManager::KeyResult(bool reported, const VoInputLayer* layer) {
    if (!reported) return false;
    // Any reported key switches the mode, even when a higher layer then keeps the key from this
    // one. The next Sync sends the event.
    mode_ = VoInputMode::MouseAndKeyboard;
    return CheckAcceptsKeyboardInput(layer);
}

bool VoInputManager::GetKey(engine::Key key, const VoInputLayer* layer) {
    engine::Input* input = engine::Input::instance();
    return KeyResult(input && input->GetKey(key), layer);
}

bool VoInputManager::GetKeyDown(engine::Key key, const VoInputLayer* layer) {
    engine::Input* input = engine::Input::instance();
    return KeyResult(input && input->GetKeyDown(key), layer);
}

bool VoInputManager::GetKeyUp(engine::Key key, const VoInputLayer* layer) {
    engine::Input* input = engine::Input::instance();
    return KeyResult(input && input->GetKeyUp(key), layer);
}

}  // namespace VoTech
