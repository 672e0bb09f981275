// VoInputManager: turns the engine's touch list and the back key into touch handles and hands every new
// touch to the topmost enabled input layer whose area accepts it. Layers are ordered by the depth of their
// camera, then by their z; the ground layer is always at the bottom and takes what nothing above it takes.
// It synchronises once per frame, on the first demand: its helper's per-frame step, RefreshTouches, or a
// consumer reading a layer's touches. It also tracks the input mode and the controller hardware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_types.h"
#include "framework/event.h"
#include "framework/framework_types.h"
#include "framework/global_singleton.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_types.h"
#include "framework/input/vo_touch_info.h"

namespace VoTech {

// Something synchronised with the manager, once per synchronisation, in registration order (a gamepad layer).
class IVoInputPlugin {
public:
    virtual ~IVoInputPlugin() = default;
    virtual void Sync(VoInputManager& manager) = 0;
};

// The hidden component under "Singletons" whose only work is the per-frame synchronisation.
class VoInputManagerHelper final : public GlobalSingletonHelper<VoInputManager> {
public:
    void Update() override;
};

class VoInputManager final : public GlobalSingletonWithBehaviour<VoInputManager, VoInputManagerHelper> {
public:
    // Finger ids reserved for touches made from the mouse.
    static constexpr std::int32_t MOUSE_CLICK = -1;
    static constexpr std::int32_t MOUSE_HOVER = -2;

    using SyncHandler = EventHandler<void(VoInputManager*)>;

    // Bottom to top: index 0 is the ground layer, the last is the topmost.
    const std::vector<VoInputLayer*>& layers() const { return layers_; }
    // The always-present bottom layer: z 1000, no camera of its own, no area check.
    VoInputLayer* groundLayer() const { return groundLayer_; }

    VoInputMode mode() const { return mode_; }
    // Reported at the next synchronisation.
    // Where the mouse pointer was at the last synchronisation, in the world of the layer it was over, when that
    // is `layer`: the topmost enabled layer whose area takes the pointer's screen point, as a touch there would
    // go. None for every other layer, before the mouse reported a position, and while the pad or a finger is
    // the input. Asking does not synchronise.
    std::optional<engine::Vec2> PointerOver(const VoInputLayer* layer) const;
    // A back press from outside the keyboard (a pad's Cancel), during a synchronisation: cancels for this frame
    // the topmost enabled layer that receives cancels, as the back key does, unless that layer is the ground
    // layer or an overlay of it, whose readers (the battle's input, a screen's navigator) take such a press
    // themselves. True when a layer was cancelled.
    bool CancelTopWindow();
    void SetMode(VoInputMode mode) { mode_ = mode; }
    // Whether the mouse cursor may be shown; it is visible only in MouseAndKeyboard mode.
    bool showCursor() const { return showCursor_; }
    void SetShowCursor(bool show);

    Event<VoInputManager*, VoInputMode, VoInputMode> modeChanged;            // manager, from, to
    Event<VoInputManager*, VoHardwareGuid, VoHardwareGuid> hardwareChanged;  // manager, from, to
    // A layer was added, moved, enabled again or released.
    Event<VoInputManager*> layersChanged;

    // Appended unless null or already listed (an empty connection then); listed until the connection ends. A
    // plug-in that is an engine component is also dropped once it is destroyed.
    [[nodiscard]] engine::Connection RegisterPlugin(IVoInputPlugin* plugin);
    [[nodiscard]] engine::Connection RegisterSync(const SyncHandler& sync);
    void UnregisterSync(const SyncHandler& sync);

    // A layer at this z under this camera (null: the main camera), from the pool or new, put in order;
    // layersChanged is raised only when fireActionCallBack is true. The mode changes nothing.
    VoInputLayer* CreateLayer(float z, engine::Camera* camera = nullptr,
                              VoInputLayerMode mode = VoInputLayerMode::CancelAll, bool fireActionCallBack = true);
    // Moves a listed layer to this z and camera (a null or destroyed camera keeps the layer's own).
    void UpdateLayer(VoInputLayer* layer, float z, engine::Camera* camera);
    // Takes a listed layer out, clears it and pools it. Its touches go on, but no longer reach it.
    static void ReleaseLayer(VoInputLayer* layer);
    // The owner's hold on a layer it made: ReleaseLayer when the connection ends, unless the layer was released
    // before (then nothing, even when the layer went to another owner since).
    [[nodiscard]] static engine::Connection LayerConnection(VoInputLayer* layer);
    void ReportLayersChanged() { layersChanged.Fire(this); }

    void ForceHardwareChanged();
    // Reported at the next synchronisation.
    void SetHardwareGuid(VoHardwareGuid guid) { hardwareGuid_ = guid; }
    VoHardwareGuid hardwareGuid() const { return hardwareGuid_; }

    // Synchronises now unless that was done in this frame.
    void RefreshTouches();
    // The frame number of the last synchronisation (-1 before the first).
    std::int64_t SyncFrame() const { return syncFrame_; }
    // The layer a touch beginning at this screen point would go to, or null; nothing changes.
    VoInputLayer* GetLayer(engine::Vec2 screenPosition);

    // True when no layer above this one keeps keyboard input from it; false for a layer that is not listed.
    bool CheckAcceptsKeyboardInput(const VoInputLayer* layer);
    // The key held, pressed or released in this frame, and the layer accepts keyboard input. A key seen makes
    // the mode MouseAndKeyboard.
    bool GetKey(engine::Key key, const VoInputLayer* layer);
    bool GetKeyDown(engine::Key key, const VoInputLayer* layer);
    bool GetKeyUp(engine::Key key, const VoInputLayer* layer);

    // Touches with a live base handle (mapped by finger id).
    std::size_t touchCount() const { return touches_.size(); }

protected:
    void DoAwake() override;
    void DoDestroy() override;

private:
    friend class GlobalSingleton<VoInputManager>;
    VoInputManager();

    void Sync();
    void RemoveQueuedTouches();
    void SyncTouches();
    void SyncPointer();
    void SyncCancels();
    // Hands a new base handle to the topmost layer that accepts its screen point; false when none does.
    bool Dispatch(VoTouchInfo* touch, engine::Vec2 screen);
    VoInputLayer* FindLayer(engine::Vec2 screen, engine::Vec3* world);
    void ChangeMode();
    void ApplyCursor();
    // A layer from the pool for a new use (handles kept from its earlier use no longer reach it), and back.
    static VoInputLayer* TakeLayer();
    static void GiveLayer(VoInputLayer* layer);
    void InsertLayer(VoInputLayer* layer);
    bool IsListed(const VoInputLayer* layer) const;
    bool KeyResult(bool reported, const VoInputLayer* layer);

    struct Plugin {
        IVoInputPlugin* plugin;
        engine::Ref<IVoInputPlugin> instance;  // set when the plug-in is an engine instance
        bool Dead() const { return instance.assigned() && !instance; }
    };

    std::int64_t syncFrame_ = -1;
    std::deque<VoTouchInfo*> removeTouchQueue_;
    std::map<std::int32_t, VoTouchInfo*> touches_;
    std::vector<VoInputLayer*> layers_;
    // Shared with the connections, which may outlive the manager.
    std::shared_ptr<std::vector<Plugin>> plugins_ = std::make_shared<std::vector<Plugin>>();
    std::shared_ptr<std::vector<SyncHandler>> syncDelegates_ = std::make_shared<std::vector<SyncHandler>>();
    VoInputMode oldMode_ = VoInputMode::Unknown;
    VoInputMode mode_ = VoInputMode::Unknown;
    // The layer the mouse pointer was over at the last synchronisation, and the point under it there.
    const VoInputLayer* pointerLayer_ = nullptr;
    engine::Vec3 pointerWorld_{};
    VoHardwareGuid oldHardwareGuid_;
    VoHardwareGuid hardwareGuid_;
    bool showCursor_ = true;
    VoInputLayer* groundLayer_ = nullptr;
};

}  // namespace VoTech
