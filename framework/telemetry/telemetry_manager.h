// TelemetryManager: records what happens in a play session (session starts with the device's description,
// new and continued games, and the errors, warnings and exceptions the engine logs) as one JSON line per
// record, keeps the lines in the numbered files of the "telemetry" folder, and hands the oldest complete file
// to the sender, deleting it once the endpoint has accepted it.
//
// Nothing in the game starts it: a product that wants telemetry calls Initialize once at start-up and ships
// a configuration asset. File work runs on the thread pool; each job has its own handle, which the main
// thread polls once per frame, and a job's failure is reported on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "framework/global_singleton.h"
#include "framework/telemetry/cvalue.h"
#include "framework/telemetry/fps_counter.h"
#include "framework/telemetry/telemetry_configuration.h"

namespace VoTech::Telemetry {

class LogsStream;
class SendingManager;
class TelemetryManager;

// Runs the processing routine and notices pauses of the application.
class TelemetryManagerHelper : public GlobalSingletonHelper<TelemetryManager> {
public:
    void OnApplicationPause(bool paused) override;

private:
    std::optional<std::chrono::system_clock::time_point> pausedOn_;
};

class TelemetryManager final : public GlobalSingletonWithBehaviour<TelemetryManager, TelemetryManagerHelper> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The progress id used while there is none: 16 zero digits.
    static constexpr std::string_view s_dummyProgress = "0000000000000000";
    static constexpr std::string_view kClientIdKey = "clientId";
    static constexpr std::string_view kStateFile = "config.json";
    // Records that could not be written wait in memory up to this many; beyond it the oldest are dropped.
    static constexpr std::size_t kMaxWaitingRecords = 2000;

    // Sets the configuration (none: the asset is loaded when the service starts, and without an asset the
    // service stays off) and the idle check (none: CheckIdle), then makes the service.
    static void Initialize(std::unique_ptr<TelemetryConfiguration> config = nullptr,
                           std::function<bool()> checkIdleCallback = {});
    static TelemetryConfiguration* Config() { return TelemetryConfiguration::inUse(); }
    // True when the player is idle; nothing in the game asks yet.
    static bool CheckIdle();
    static const std::function<bool()>& CheckIdleCallback();
    // "telemetry/" in the application's files folder, created when first needed; the temporaries that
    // interrupted writes left directly in it are removed then (its subfolders are never looked into).
    static const std::string& TelemetryDirectory();
    // Where universal time comes from (records, pauses); the system clock unless tests set one.
    static void SetClock(Clock clock);
    static std::chrono::system_clock::time_point Now();

    // A new game: the given id, or 16 random hex digits when empty; stored as "progress", a new session
    // started and "NewGame" recorded. Gives the id.
    std::string NewProgress(std::string_view progressId = {});
    // A continued game: the given id, else the current one, else a new one (stored); "ContinueGame" recorded.
    void ContinueProgress(std::string_view progressId = {});
    // Stores the id unless it is blank, or a current one is kept because `overwrite` is false.
    void SetProgressId(std::string_view progressId, bool overwrite);
    // The next write step writes everything and closes the open file.
    void FlushLog();
    void ErrorEvent(std::string_view condition, std::string_view stackTrace);
    void WarningEvent(std::string_view condition, std::string_view stackTrace);
    void ExceptionEvent(std::string_view condition, std::string_view stackTrace);
    // Makes a record of the type (nothing while telemetry is off). "Ping" records carry no "id".
    void SaveLog(std::string_view type, const CValue& parameters = CValue::Null,
                 std::optional<std::chrono::system_clock::time_point> timestamp = std::nullopt, bool force = false);
    // The sender accepted the batch: its file is deleted, then the sender is told.
    void OnSuccessResultRequest();

    bool isReady() const { return isReady_; }
    bool isSending() const;
    bool waitingForceSend() const { return waitingForceSend_; }
    float FpsReportingPeriod() const { return 60; }
    const std::string& sessionId() const { return sessionId_; }
    const std::optional<std::string>& progressId() const { return progressId_; }
    // Records made and not yet handed to a write step.
    const std::vector<std::string>& localLogs() const { return localLogs_; }
    LogsStream* stream() const { return stream_.get(); }

    ~TelemetryManager() override;

    // Resumed after a pause: a pause longer than the configured limit starts a new session.
    void OnResumed(std::chrono::system_clock::duration pause);

private:
    friend class GlobalSingleton<TelemetryManager>;
    TelemetryManager() = default;

    // Engine log messages reach the service from any thread; they wait here for the main thread.
    struct LogInbox {
        struct Message {
            engine::LogLevel level;
            std::string text;
            std::chrono::system_clock::time_point time;
        };
        std::mutex mutex;
        std::vector<Message> messages;
    };

    void DoAwake() override;
    void DoDestroy() override;
    engine::Routine Process();
    engine::Routine WriteStep(bool forced);
    engine::Routine ReadStep();
    engine::Routine DeleteRoutine();
    void NewSession();
    void LogEvent(std::string_view type, std::string_view condition, std::string_view stackTrace);
    void TakeLogMessages();
    void SaveConfig();
    void StoreProgress(std::string id);
    void ReportFailure(std::string_view what, const std::string& error);

    std::string sessionId_;
    double sessionStartTime_ = 0;
    std::vector<std::string> localLogs_;
    double timeLag_ = 0;
    double timeRead_ = 0;
    bool forceLag_ = false;
    bool forceRead_ = false;
    std::int64_t logIdValue_ = 1;
    SendingManager* sending_ = nullptr;
    std::optional<std::string> progressId_;
    CValue state_;
    FpsCounter fpsCounter_;
    bool isReady_ = false;
    std::shared_ptr<LogsStream> stream_;
    // The lines read from the oldest complete file, and its number while the sender has it (0: none).
    std::vector<std::string> pooledLogs_;
    int sendingFile_ = 0;
    bool waitingForceSend_ = false;
    std::string clientId_;
    std::shared_ptr<LogInbox> inbox_ = std::make_shared<LogInbox>();
    engine::Connection logSubscription_;
    // Read by the sender's callback: false once this service is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace VoTech::Telemetry
