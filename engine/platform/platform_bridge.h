// The bridge to the program's own platform side (its Java classes on Android): static calls by class and
// method name, a few calls on the application itself, and the messages the platform sends back to a named
// scene object. DesktopPlatformBridge does what a desktop can and answers "not available" for the rest.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/json.h"

namespace engine {

// The program's platform classes.
inline constexpr std::string_view kUtilitiesClass = "com.vortane.tech.util.Utilities";
inline constexpr std::string_view kExtrasClass = "com.quillfen.kestrava.platform.Extras";

// Arguments and answers. The JSON kind stands for the platform type: a 32-bit or 64-bit integer (see
// NumberKind), a double, a bool, a string, bytes (a binary value), a list (array) or an object with named
// fields (object). The platform's placeholder for a null answer arrives as null.
using BridgeValue = OrderedJson;

struct BridgeResult {
    // False when this platform has no such call; `value` is then null.
    bool available = false;
    BridgeValue value;
    // Set when the call exists but failed on the platform's side (a wrong argument, an exception there).
    std::string error;

    bool ok() const { return available && error.empty(); }
    static BridgeResult NotAvailable() { return {}; }
    static BridgeResult Answer(BridgeValue value) { return {true, std::move(value), {}}; }
    static BridgeResult Failure(std::string error) { return {true, nullptr, std::move(error)}; }
};

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;

    // A static method of one of the program's platform classes, with its arguments in order.
    virtual BridgeResult CallStatic(std::string_view javaClass, std::string_view method,
                                    const std::vector<BridgeValue>& arguments = {}) = 0;
    // The application's files folder as the platform gives it, ending in "/"; created when missing.
    virtual std::string FilesFolder() = 0;
    // Sends the application to the background without ending it; false when the platform cannot.
    virtual bool MoveToBackground() = 0;

    // A message from the platform side, from any thread: on the main thread, at the start of the next frame,
    // every component of the first object named `objectName` that answers `method` gets `text` (a
    // std::string in the std::any argument). A message for an object that does not exist is logged.
    static void PostMessage(std::string objectName, std::string method, std::string text = {});

    // The bridge in use: the desktop one unless another was installed.
    static PlatformBridge& current();
    static void Install(std::unique_ptr<PlatformBridge> bridge);
};

// The desktop's answers. The utilities class: "openUrl"(address) opens http and https addresses through the
// installed UrlOpener and answers whether it did; "getPackageName"() and "getVersionString"() answer the
// application's package name and version. Every other call, and MoveToBackground, is not available; each
// is logged once, when first asked.
class DesktopPlatformBridge final : public PlatformBridge {
public:
    BridgeResult CallStatic(std::string_view javaClass, std::string_view method,
                            const std::vector<BridgeValue>& arguments = {}) override;
    std::string FilesFolder() override;
    bool MoveToBackground() override;

private:
    BridgeResult Unavailable(std::string_view javaClass, std::string_view method);
    std::mutex mutex_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
