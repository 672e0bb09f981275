// The installed bridge and the delivery of platform messages to scene objects.
#include "engine/platform/platform_bridge.h"

#include <any>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/main_thread.h"

namespace engine {
namespace {

// Keeps one process-wide bridge, built as the desktop one on first request if none is installed,
// and passes platform messages to scene objects through the main-thread queue. The mutex covers
// looking up or replacing the pointer, not the calls made on the bridge.
struct BridgeState {
    std::mutex mutex;
    std::unique_ptr<PlatformBridge> bridge;
};

BridgeState& bridgeState() {
    static BridgeState state;
    return state;
}

}  // namespace

void PlatformBridge::PostMessage(std::string objectName, std::string method, std::string text) {
    // The strings are moved into the callback because it outlives this call. The object is looked
    // up when the callback runs, so one created after posting can still receive the message.
    MainThread::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        Engine* engine = Engine::instance();
        Object* target = engine ? engine->FindObject(objectName) : nullptr;
        if (!target) {
            Log::Warning("platform message " + method + " for the missing object " + objectName + " dropped");
            return;
        }
        target->SendMessage(method, std::any(text));
    });
}

// The reference outlives the lock, and Install destroys the previous bridge, so callers must not
// hold it across an Install.
PlatformBridge& PlatformBridge::current() {
    std::lock_guard lock(bridgeState().mutex);
    if (!bridgeState().bridge) bridgeState().bridge = std::make_unique<DesktopPlatformBridge>();
    return *bridgeState().bridge;
}

void PlatformBridge::Install(std::unique_ptr<PlatformBridge> bridge) {
    std::lock_guard lock(bridgeState().mutex);
    // Installing null makes the next current() build a desktop bridge.
    bridgeState().bridge = std::move(bridge);
}

}  // namespace engine
