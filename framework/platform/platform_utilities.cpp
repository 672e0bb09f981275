// The utilities calls over the platform bridge.
#include "framework/platform/platform_utilities.h"

#include <ctime>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/web_address.h"
#include "framework/singleton_containers.h"

namespace VoTech {
namespace {

using engine::BridgeResult;
using engine::BridgeValue;

// Forwards calls to the platform's utilities class and reduces failed or wrongly typed answers to
// false or empty text. CallUtilities is the shared path: it logs an error only when the bridge is
// available, and callers that need an answer check its success and type before reading it.
// Addresses to open or request are checked first, so a refused one never gets that far. The files
// folder comes from the bridge directly and is kept for the run.
BridgeResult CallUtilities(std::string_view method, const std::vector<BridgeValue>& arguments = {}) {
    BridgeResult result = engine::PlatformBridge::current().CallStatic(engine::kUtilitiesClass, method, arguments);
    if (result.available && !result.error.empty())
        engine::Log::Error("the platform call " + std::string(method) + " failed: " + result.error);
    return result;
}

std::string StringAnswer(std::string_view method) {
    BridgeResult result = CallUtilities(method);
    // Reading a string from a value of another type throws, so a null answer has to leave here as
    // empty text.
    if (!result.ok() || !result.value.is_string()) return {};
    return result.value.get<std::string>();
}

bool CheckWebAddress(std::string_view url, std::string_view what) {
    if (engine::IsWebAddress(url)) return true;
    engine::Log::Warning("refused to " + std::string(what) +
                         " an address that is not http or https: " + std::string(url));
    return false;
}

struct SaveDataState {
    std::optional<std::string> directory;
};

RunScoped<SaveDataState>& SaveDataDirectoryState() {
    static RunScoped<SaveDataState> state;
    return state;
}

}  // namespace

const std::string& PlatformUtilities::saveDataDirectory() {
    SaveDataState& state = SaveDataDirectoryState().get();
    // Only the first call in a run asks the bridge and creates the folder; later calls return the
    // kept text.
    if (!state.directory) state.directory = GetSaveDataDirectory();
    return *state.directory;
}

std::string PlatformUtilities::GetSaveDataDirectory() {
    std::string path = engine::PlatformBridge::current().FilesFolder();
    // The empty test comes first because back() on an empty string is undefined; an empty path
    // becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    engine::EnsureFolder(std::filesystem::path(path));
    return path;
}

bool PlatformUtilities::OpenUrl(std::string_view url) {
    if (!CheckWebAddress(url, "open")) return false;
    BridgeResult result = CallUtilities("openUrl", {BridgeValue(std::string(url))});
    // An answer that is not a boolean counts as not opened.
    return result.ok() && result.value.is_boolean() && result.value.get<bool>();
}

std::string PlatformUtilities::GetAppId() { return StringAnswer("getPackageName"); }

std::string PlatformUtilities::GetVersion() { return StringAnswer("getVersionString"); }

void PlatformUtilities::Share(std::string_view imagePath, std::string_view message, std::string_view title) {
    CallUtilities("share", {BridgeValue(std::string(imagePath)), BridgeValue(std::string(message)),
                            BridgeValue(std::string(title))});
}

bool PlatformUtilities::GetProxy(std::string_view, std::optional<std::string>& proxyUrl) {
    // Cleared before the first early return, so a value the caller passed in does not survive a
    // false result.
    proxyUrl.reset();
    BridgeResult result = CallUtilities("getProxySettings");
    if (!result.ok()) return false;
    std::optional<BridgeValue> settings = OrNull(std::move(result.value));
    if (!settings || !settings->is_object()) return false;
    auto address = settings->find("address");
    auto port = settings->find("port");
    // Both members must be found before they are read, and the address must be a string because
    // get_ref throws on another type.
    if (address == settings->end() || !address->is_string() || port == settings->end()) return false;
    std::optional<std::int32_t> portNumber = engine::JsonInt32(*port);
    const std::string& host = address->get_ref<const std::string&>();
    if (!portNumber || *portNumber <= 0 || host.empty()) return false;
    proxyUrl = "http://" + host + ":" + std::to_string(*portNumber);
    return true;
}

void PlatformUtilities::SendBackgroundGetRequest(std::string_view url) {
    if (!CheckWebAddress(url, "send a request to")) return;
    // The second argument is the request body: null here, the encoded form as bytes in the POST
    // call to the same platform method.
    CallUtilities("addBackgroundRequest", {BridgeValue(std::string(url)), BridgeValue(nullptr)});
}

void PlatformUtilities::SendBackgroundPostRequest(std::string_view url, const engine::HttpForm& form) {
    if (!CheckWebAddress(url, "send a request to")) return;
    std::string body = form.Encode();
    CallUtilities("addBackgroundRequest", {BridgeValue(std::string(url)),
                                           BridgeValue::binary(std::vector<std::uint8_t>(body.begin(), body.end()))});
}

bool PlatformUtilities::IsDummyNull(const engine::BridgeValue& value) { return value.is_null(); }

std::optional<engine::BridgeValue> PlatformUtilities::OrNull(engine::BridgeValue value) {
    // Turns a null value into an empty optional, so GetProxy can test for absence before it looks
    // for members.
    if (IsDummyNull(value)) return std::nullopt;
    return value;
}

double PlatformUtilities::GetIntervalSinceReferenceDate(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const sys_days reference = year{2001} / January / 1;
    // Keeps fractions of a second and is negative before the reference: 2001-01-02 00:00:00 UTC
    // gives 86400.
    return duration_cast<duration<double>>(moment - time_point_cast<system_clock::duration>(reference)).count();
}

std::string PlatformUtilities::GetSystemTimeZoneCode() {
    ::tzset();
    // tzset fills tzname, so it has to run first. Entry 0 is the standard name and entry 1 the
    // summer one, so the result does not change with daylight saving.
    return ::tzname[0] ? std::string(::tzname[0]) : std::string();
}

}  // namespace VoTech
