// What the desktop answers for the program's platform calls.
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/platform_bridge.h"
#include "engine/platform/web_address.h"

namespace engine {

// Answers platform calls by matching the class and method names: three methods of the utilities
// class are handled, and the rest end in Unavailable. openUrl with wrong arguments is a failure,
// while a getter given arguments falls through to "not available".
BridgeResult DesktopPlatformBridge::CallStatic(std::string_view javaClass, std::string_view method,
                                               const std::vector<BridgeValue>& arguments) {
    if (javaClass == kUtilitiesClass) {
        if (method == "openUrl") {
            if (arguments.size() != 1 || !arguments[0].is_string())
                return BridgeResult::Failure("openUrl takes one address");
            return BridgeResult::Answer(UrlOpener::current().Open(arguments[0].get<std::string>()));
        }
        if (method == "getPackageName" && arguments.empty()) return BridgeResult::Answer(Device::packageName());
        if (method == "getVersionString" && arguments.empty())
            return BridgeResult::Answer(Device::applicationVersion());
    }
    return Unavailable(javaClass, method);
}

std::string DesktopPlatformBridge::FilesFolder() {
    // The outcome is not passed on: the path is returned even when the folder could not be made.
    EnsureFolder(Files::folder());
    return Files::folderText();
}

bool DesktopPlatformBridge::MoveToBackground() {
    Unavailable("application", "moveToBackground");
    return false;
}

BridgeResult DesktopPlatformBridge::Unavailable(std::string_view javaClass, std::string_view method) {
    std::string name = std::string(javaClass) + "." + std::string(method);
    std::lock_guard lock(mutex_);
    // insert tells whether the name is new, so a call repeated many times logs one line. The mutex
    // guards this set against concurrent calls.
    if (reported_.insert(name).second) Log::Info("not available on the desktop: " + name);
    return BridgeResult::NotAvailable();
}

}  // namespace engine
