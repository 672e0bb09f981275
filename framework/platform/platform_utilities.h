// PlatformUtilities: the framework's calls into the program's own platform side (the utilities class of the
// Android side), through the engine's platform bridge, and the application's files folder.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/http.h"
#include "engine/platform/platform_bridge.h"

namespace VoTech {

class PlatformUtilities {
public:
    // The application's files folder, ending in "/": computed once per run by GetSaveDataDirectory.
    static const std::string& saveDataDirectory();
    // The platform's files folder with "/" appended unless it ends in one; created when missing.
    static std::string GetSaveDataDirectory();

    // Opens an http or https address; any other address is refused and logged, and reaches no platform.
    // True when the platform opened it.
    static bool OpenUrl(std::string_view url);
    // The package name; "" when the platform does not answer.
    static std::string GetAppId();
    // The version text; "" when the platform answers null or not at all.
    static std::string GetVersion();
    static void Share(std::string_view imagePath, std::string_view message, std::string_view title);
    // The platform's HTTP proxy as "http://<address>:<port>" when it names one with a port above 0 and an
    // address; otherwise false with `proxyUrl` empty. `url` is not used.
    static bool GetProxy(std::string_view url, std::optional<std::string>& proxyUrl);
    // Hands a request to the platform to send in the background; only http and https addresses.
    static void SendBackgroundGetRequest(std::string_view url);
    static void SendBackgroundPostRequest(std::string_view url, const engine::HttpForm& form);

    // Whether an answer stands for null (the bridge delivers the platform's placeholder as null).
    static bool IsDummyNull(const engine::BridgeValue& value);
    // The answer, or nothing when it stands for null.
    static std::optional<engine::BridgeValue> OrNull(engine::BridgeValue value);

    // Seconds from 2001-01-01 00:00:00 UTC to the moment.
    static double GetIntervalSinceReferenceDate(std::chrono::system_clock::time_point moment);
    // The standard name of the device's local time zone ("UTC", "CET").
    static std::string GetSystemTimeZoneCode();
};

}  // namespace VoTech
