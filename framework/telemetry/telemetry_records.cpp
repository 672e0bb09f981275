// The telemetry service's records: sessions, game progress, engine log messages, and the record line itself.
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/file_io.h"
#include "framework/telemetry/cvalue_json.h"
#include "framework/telemetry/telemetry_manager.h"
#include "framework/telemetry/telemetry_utilities.h"

namespace VoTech::Telemetry {
namespace {

// Turns game events and engine log messages into telemetry records and queues each one as a JSON
// line. The event methods and TakeLogMessages all end in SaveLog, which adds the client, session
// and progress ids and appends the line to localLogs_ for a later write step. A progress id that
// is stored goes into both progressId_ and state_, and state_ is then written to disk. The session
// id, progress id and record counter are changed here without a lock; only the clock and the inbox
// of log messages have a mutex.
struct ClockState {
    std::mutex mutex;
    TelemetryManager::Clock clock;
};

// The state is built on the first call, so a clock can be set even while other static objects are
// still being constructed.
ClockState& Clocks() {
    static ClockState state;
    return state;
}

// Empty text also finds no other character, so "" and " \t" are both blank.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// "yyyy-MM-ddTHH:mm:ss" in universal time, without a zone.
std::string SortableUtc(std::chrono::system_clock::time_point moment) {
    // The pattern is 19 characters long, 10 for the date, 1 for the "T" and 8 for the time, so the
    // cut drops whatever follows the seconds.
    return FormatRoundTripUtc(moment).substr(0, 19);
}

}  // namespace

void TelemetryManager::SetClock(Clock clock) {
    ClockState& s = Clocks();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

std::chrono::system_clock::time_point TelemetryManager::Now() {
    ClockState& s = Clocks();
    std::lock_guard lock(s.mutex);
    // The clock runs while the mutex is held, so it must not call Now or SetClock itself: the
    // mutex is not recursive. An empty function selects the system clock.
    return s.clock ? s.clock() : std::chrono::system_clock::now();
}

void TelemetryManager::NewSession() {
    // The new id and the counter are set before SaveLog runs, so the "NewSession" record already
    // belongs to the session it announces.
    sessionId_ = Utilities::GenerateRandomHexString(16);
    engine::Engine* e = engine::Engine::instance();
    sessionStartTime_ = e ? e->time().unscaledTime : 0;
    // Ids count within one session: with telemetry on, "NewSession" takes 1 and the next record
    // that is not a ping takes 2.
    logIdValue_ = 1;
    const TelemetryConfiguration* config = Config();
    if (!config) return;
    const engine::DeviceDescription d = engine::Device::description();
    SaveLog("NewSession", CValueDictionary{{"gameId", config->gameId},
                                           {"deviceName", d.deviceName},
                                           {"applicationVersion", engine::Device::applicationVersion()},
                                           {"deviceModel", d.deviceModel},
                                           {"graphicsDeviceName", d.graphicsDeviceName},
                                           {"graphicsDeviceType", d.graphicsDeviceType},
                                           {"graphicsMemorySize", d.graphicsMemorySize},
                                           {"operatingSystem", d.operatingSystem},
                                           {"processorFrequency", d.processorFrequency},
                                           {"processorType", d.processorType},
                                           {"systemMemorySize", d.systemMemorySize}});
}

std::string TelemetryManager::NewProgress(std::string_view progressId) {
    std::string id = progressId.empty() ? Utilities::GenerateRandomHexString(16) : std::string(progressId);
    // Removed before StoreProgress, which writes the whole of state_, so one write of the file
    // covers both changes.
    state_.Dictionary()->Remove("singletonEvents");
    StoreProgress(id);
    // Must follow StoreProgress, so that the "NewSession" record carries the new progress id.
    // "NewGame" comes after it and so falls in the new session, with id 2.
    NewSession();
    if (const TelemetryConfiguration* config = Config())
        SaveLog("NewGame", CValueDictionary{{"gameId", config->gameId}});
    return id;
}

void TelemetryManager::ContinueProgress(std::string_view progressId) {
    std::string id(progressId);
    if (IsBlank(id)) id = progressId_.value_or("");
    if (IsBlank(id)) {
        StoreProgress(Utilities::GenerateRandomHexString(16));
    } else {
        // Changes only the id in memory; state_ and its file keep the progress they had.
        progressId_ = id;
    }
    if (const TelemetryConfiguration* config = Config())
        SaveLog("ContinueGame", CValueDictionary{{"gameId", config->gameId}});
}

void TelemetryManager::SetProgressId(std::string_view progressId, bool overwrite) {
    if (IsBlank(progressId)) return;
    // A blank current id does not count as one, so it is replaced even when overwrite is false.
    if (progressId_ && !IsBlank(*progressId_) && !overwrite) return;
    StoreProgress(std::string(progressId));
}

void TelemetryManager::StoreProgress(std::string id) {
    // Set has to come before the next line, which moves the id away. SaveConfig comes last because
    // it serialises state_.
    state_.Dictionary()->Set("progress", id);
    progressId_ = std::move(id);
    SaveConfig();
}

void TelemetryManager::SaveConfig() {
    const std::filesystem::path file = std::filesystem::path(TelemetryDirectory()) / std::string(kStateFile);
    // The file is replaced as a whole with everything in state_, not just the value that changed.
    engine::WriteFileAtomically(file, CValueJson::ToJson(state_));
}

// Only raises flags and returns at once; nothing has been written when the caller continues.
void TelemetryManager::FlushLog() {
    const TelemetryConfiguration* config = Config();
    if (!config || !config->IsEnabled) return;
    forceLag_ = true;
    waitingForceSend_ = true;
}

void TelemetryManager::ErrorEvent(std::string_view condition, std::string_view stackTrace) {
    LogEvent("Error", condition, stackTrace);
}

void TelemetryManager::WarningEvent(std::string_view condition, std::string_view stackTrace) {
    LogEvent("Warning", condition, stackTrace);
}

void TelemetryManager::ExceptionEvent(std::string_view condition, std::string_view stackTrace) {
    LogEvent("Exception", condition, stackTrace);
}

// Common body of the three public event methods. It passes no timestamp, so the record gets the
// time of the call.
void TelemetryManager::LogEvent(std::string_view type, std::string_view condition, std::string_view stackTrace) {
    const TelemetryConfiguration* config = Config();
    if (!config) return;
    SaveLog(type, CValueDictionary{{"gameId", config->gameId},
                                   {"version", engine::Device::applicationVersion()},
                                   {"condition", condition},
                                   {"stackTrace", stackTrace}});
}

void TelemetryManager::TakeLogMessages() {
    std::vector<LogInbox::Message> messages;
    {
        std::lock_guard lock(inbox_->mutex);
        // The lock is held just for the swap, so logging threads hardly wait. Messages that arrive
        // while the records are being made go into the emptied inbox and are taken by the next
        // call.
        messages.swap(inbox_->messages);
    }
    const TelemetryConfiguration* config = Config();
    // The inbox has already been emptied here, so without a configuration the messages are dropped
    // instead of piling up.
    if (!config) return;
    for (const LogInbox::Message& m : messages) {
        std::string_view type;
        if (m.level == engine::LogLevel::Error && config->SendErrors) type = "Error";
        else if (m.level == engine::LogLevel::Warning && config->SendWarnings) type = "Warning";
        else if (m.level == engine::LogLevel::Exception && config->SendExceptions) type = "Exception";
        // The type stays empty for other levels and for levels switched off in the configuration.
        if (type.empty()) continue;
        // Passes the time stored with the message, since it may have waited in the inbox. A
        // message holds no stack trace, so that field is empty.
        SaveLog(type,
                CValueDictionary{{"gameId", config->gameId},
                                 {"version", engine::Device::applicationVersion()},
                                 {"condition", m.text},
                                 {"stackTrace", ""}},
                m.time);
    }
}

// Builds the outer record around a "data" part that holds the type, the time and, unless null, the
// parameters. The line is serialised at once, so later changes of session or progress do not
// affect records already queued.
void TelemetryManager::SaveLog(std::string_view type, const CValue& parameters,
                               std::optional<std::chrono::system_clock::time_point> timestamp, bool force) {
    const TelemetryConfiguration* config = Config();
    if (!config || !config->IsEnabled) return;
    CValueDictionary data{{"type", type},
                          {"timeUtc", SortableUtc(timestamp.value_or(Now()))},
                          {"applicationVersion", engine::Device::applicationVersion()}};
    if (!parameters.IsNull()) data.Set("parameters", parameters);
    // A ping neither carries an id nor uses one up: after record 5, a ping leaves 6 for the next
    // ordinary record.
    const bool ping = type == "Ping";
    CValueDictionary record;
    if (!ping) record.Set("id", logIdValue_);
    record.Set("clientId", clientId_);
    // Records made before any session has started carry "1" as their session id.
    record.Set("sessionId", sessionId_.empty() ? std::string("1") : sessionId_);
    record.Set("progressId", progressId_ && !IsBlank(*progressId_) ? *progressId_ : std::string(s_dummyProgress));
    record.Set("data", std::move(data));
    localLogs_.push_back(CValueJson::ToJson(CValue(std::move(record))));
    waitingForceSend_ = true;
    // Every record sets waitingForceSend_, but only a forced one also sets forceLag_, as FlushLog
    // does.
    if (force) forceLag_ = true;
    if (!ping) ++logIdValue_;
}

}  // namespace VoTech::Telemetry
