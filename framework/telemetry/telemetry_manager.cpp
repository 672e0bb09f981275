// The telemetry service: its start, its per-frame write and read steps, and the deletion of sent files.
// Records themselves are made in telemetry_records.cpp.
#include "framework/telemetry/telemetry_manager.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/gamepad_set.h"
#include "engine/input/input.h"
#include "engine/platform/file_io.h"
#include "engine/platform/thread_pool.h"
#include "framework/platform/platform_utilities.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/singleton_containers.h"
#include "framework/telemetry/cvalue_json.h"
#include "framework/telemetry/logs_stream.h"
#include "framework/telemetry/sending_manager.h"
#include "framework/telemetry/telemetry_utilities.h"

namespace VoTech::Telemetry {
namespace {

// Runs the telemetry service as one routine on the main thread, with file work handed to the
// thread pool. Process opens the folder, then in each frame collects log messages, writes waiting
// records about once a second and, while the sender is free, hands it the oldest complete file.
// Once the sender reports success, DeleteRoutine removes that file and releases the sender. Jobs
// return failures as text, which is logged on the main thread. sendingFile_ links the steps: it
// names the file to delete and the one trimming must spare.
struct Statics {
    std::function<bool()> checkIdleCallback;
    std::optional<std::string> directory;
};

RunScoped<Statics>& StaticState() {
    static RunScoped<Statics> state;
    return state;
}

// Runs the work and keeps what it throws as text, so that a failure reaches the main thread as a value and
// is reported there.
template <class F>
void Guard(std::string& error, F&& work) {
    try {
        work();
    } catch (const std::exception& e) { error = e.what(); } catch (...) {
        error = "unknown error";
    }
}

// Only the opening job fills `stream`. `file` stays 0 when no complete file had lines.
struct ReadResult {
    std::shared_ptr<LogsStream> stream;
    std::vector<std::string> lines;
    int file = 0;
    std::string error;
};

// `unwritten` holds what SaveLogs left behind, which is empty after full success.
struct WriteResult {
    std::vector<std::string> unwritten;
    std::vector<LogsStream::Removed> removed;
    std::string error;
};

struct DeleteResult {
    std::string error;
};

const engine::Time* EngineTime() {
    engine::Engine* e = engine::Engine::instance();
    return e ? &e->time() : nullptr;
}

double RealTime() {
    const engine::Time* t = EngineTime();
    return t ? t->realTime : 0;
}

}  // namespace

// The pause is measured with Now() and not with engine time. A resume without a recorded pause is
// ignored, and the stored time is cleared so that one pause is not counted twice.
void TelemetryManagerHelper::OnApplicationPause(bool paused) {
    if (paused) {
        pausedOn_ = TelemetryManager::Now();
        return;
    }
    if (!pausedOn_) return;
    const auto pause = TelemetryManager::Now() - *pausedOn_;
    pausedOn_.reset();
    if (TelemetryManager* manager = singleton()) manager->OnResumed(pause);
}

void TelemetryManager::Initialize(std::unique_ptr<TelemetryConfiguration> config,
                                  std::function<bool()> checkIdleCallback) {
    // The configuration and the callback are set before current(), so that Process finds them and
    // does not load the asset. A null `config` leaves the one in use as it is.
    if (config) TelemetryConfiguration::Use(std::move(config));
    StaticState().get().checkIdleCallback = checkIdleCallback ? std::move(checkIdleCallback) : &CheckIdle;
    current();
}

// Only the first pad is looked at; without input or a pad the answer is idle.
bool TelemetryManager::CheckIdle() {
    engine::Input* input = engine::Input::instance();
    if (!input) return true;
    const engine::Gamepad* pad = input->firstPad();
    return !pad || !pad->anyButtonDown();
}

const std::function<bool()>& TelemetryManager::CheckIdleCallback() {
    Statics& s = StaticState().get();
    if (!s.checkIdleCallback) s.checkIdleCallback = &CheckIdle;
    return s.checkIdleCallback;
}

const std::string& TelemetryManager::TelemetryDirectory() {
    Statics& s = StaticState().get();
    if (!s.directory) {
        s.directory = PlatformUtilities::saveDataDirectory() + "telemetry/";
        // The state file is replaced atomically here; what an interrupted run left of it goes first.
        if (engine::EnsureFolder(std::filesystem::path(*s.directory)))
            engine::RemoveLeftoverTemporaries(std::filesystem::path(*s.directory));
    }
    return *s.directory;
}

// The sender's callback may outlive the manager; the shared flag tells it not to touch `this`.
TelemetryManager::~TelemetryManager() { *alive_ = false; }

void TelemetryManager::DoAwake() {
    const std::filesystem::path stateFile = std::filesystem::path(TelemetryDirectory()) / std::string(kStateFile);
    if (auto text = engine::ReadFileString(stateFile)) {
        try {
            state_ = CValueJson::FromJson(*text);
        } catch (const CValueJsonError&) {
            state_ = CValue::Null;  // an unreadable state is no state
        }
    }
    // Blank text reads as Null and malformed text was set to Null above, so both end here as an
    // empty dictionary, as does any other non-dictionary value.
    if (state_.Type() != CValueType::Dictionary) state_ = CValue(CValueDictionary{});
    const CValue& progress = state_.At("progress");
    if (!progress.IsNull()) progressId_ = progress.ToString();

    VoPlayerPrefs& prefs = *VoPlayerPrefs::current();
    // Generated once and saved at once, so that later runs find the same id.
    if (!prefs.HasKey(kClientIdKey)) {
        prefs.SetString(kClientIdKey, Utilities::GenerateRandomHexString(16));
        prefs.Save();
    }
    clientId_ = prefs.GetString(kClientIdKey).value_or("");

    // Stays false until Process has a stream; OnResumed starts no session before that.
    isReady_ = false;
    if (TelemetryManagerHelper* h = helper()) h->StartRoutine(Process());
}

void TelemetryManager::DoDestroy() {
    logSubscription_.Disconnect();
    *alive_ = false;
}

bool TelemetryManager::isSending() const { return sending_ && sending_->status() == SendingManager::Status::Sending; }

engine::Routine TelemetryManager::Process() {
    fpsCounter_ = FpsCounter();
    localLogs_.clear();
    pooledLogs_.clear();
    timeLag_ = timeRead_ = 0;

    if (!Config()) {
        // Loaded in the next frame, as an asynchronous load of the asset would be.
        co_yield engine::NextFrame{};
        auto loaded = TelemetryConfiguration::Load();
        TelemetryConfiguration::Use(loaded ? std::move(loaded) : TelemetryConfiguration::Disabled());
    }

    sending_ = SendingManager::current();
    // Captures the inbox and not `this`, and takes its lock, so a message can arrive from another
    // thread. Messages only wait here until the loop calls TakeLogMessages. When the inbox is full
    // the newest message is dropped, unlike in WriteStep, which drops the oldest records.
    logSubscription_ = engine::Log::Subscribe([inbox = inbox_](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Info) return;
        std::lock_guard lock(inbox->mutex);
        if (inbox->messages.size() < kMaxWaitingRecords)
            inbox->messages.push_back({level, std::string(message), Now()});
    });
    NewSession();

    auto open = engine::ThreadPool::shared().Compute([directory = TelemetryDirectory()] {
        ReadResult r;
        Guard(r.error, [&] {
            r.stream = std::make_shared<LogsStream>(directory);
            r.file = r.stream->ReadLogs(r.lines);
        });
        return r;
    });
    co_yield open.wait();
    // A stream can come with an error, when the folder was opened but reading its oldest file
    // threw. The stream is then kept and only the read is reported.
    if (ReadResult* r = open.result(); r && r->stream) {
        stream_ = r->stream;
        pooledLogs_ = std::move(r->lines);
        // The first batch is already in memory at this point, so the first ReadStep that may send
        // does so without reading again.
        sendingFile_ = r->file;
        if (!r->error.empty()) ReportFailure("reading the oldest log file", r->error);
    } else {
        ReportFailure("opening the log files", r ? r->error : open.error());
        stream_ = std::make_shared<LogsStream>(TelemetryDirectory());
    }
    isReady_ = true;

    for (;;) {
        waitingForceSend_ = false;
        TakeLogMessages();
        const engine::Time* time = EngineTime();
        // Unscaled time, so slowing or pausing the game's time scale does not hold up writing.
        const double dt = time ? time->unscaledDeltaTime : 0;
        timeLag_ += dt;
        // Taken and cleared before the step, so that a request made while WriteStep is suspended
        // is not lost but served on the next pass.
        const bool forced = forceLag_;
        forceLag_ = false;
        // A forced write closes its file, and this lets ReadStep look for it in the same pass
        // instead of waiting for its second to fill.
        if (forced) forceRead_ = true;
        if (timeLag_ >= 1 || forced) co_yield WriteStep(forced);
        // timeRead_ grows only while the sender is free, so the time spent on a delivery does not
        // count towards the next read.
        if (sending_ && sending_->status() == SendingManager::Status::Ready) {
            timeRead_ += dt;
            co_yield ReadStep();
        }
        co_yield engine::NextFrame{};
    }
}

engine::Routine TelemetryManager::WriteStep(bool forced) {
    timeLag_ = 0;
    std::vector<std::string> lines = std::move(localLogs_);
    // A moved-from vector has no guaranteed content, so it is cleared before new records are
    // added.
    localLogs_.clear();
    const double now = RealTime();
    // With no new records the open file may still have run out of time; closing it makes it
    // available for sending.
    if (lines.empty()) {
        stream_->CheckNextWriteFile(now);
        co_return;
    }
    waitingForceSend_ = true;
    const TelemetryConfiguration* config = Config();
    // The job shares ownership of the stream and owns its lines, so it does not depend on the
    // manager while it runs. `keep` spares the file being sent, which would otherwise often be the
    // first to be trimmed as the oldest.
    auto job = engine::ThreadPool::shared().Compute([stream = stream_, lines = std::move(lines), now, forced,
                                                     bound = config ? config->MaxLogFolderBytes : 0,
                                                     keep = sendingFile_]() mutable {
        WriteResult r;
        Guard(r.error, [&] {
            stream->SaveLogs(lines, now, forced);
            r.removed = stream->TrimTo(bound, keep);
        });
        // Done outside Guard so that it also happens after a throw: SaveLogs erases each written
        // part from `lines`, so just the remainder returns and no record is written twice.
        r.unwritten = std::move(lines);
        return r;
    });
    co_yield job.wait();
    WriteResult* r = job.result();
    // No result means that the job itself failed, so there are no lines to take back.
    if (!r) {
        ReportFailure("writing the log files", job.error());
        co_return;
    }
    for (const LogsStream::Removed& removed : r->removed)
        engine::Log::Warning("telemetry: the log folder is over its limit of " +
                             std::to_string(config ? config->MaxLogFolderBytes : 0) + " bytes; the oldest records (" +
                             std::to_string(removed.file) + ".log, " + std::to_string(removed.bytes) +
                             " bytes) were removed unsent");
    if (!r->error.empty()) {
        ReportFailure("writing the log files", r->error);
        // What was not written waits for the next step, ahead of what came meanwhile.
        r->unwritten.insert(r->unwritten.end(), std::make_move_iterator(localLogs_.begin()),
                            std::make_move_iterator(localLogs_.end()));
        localLogs_ = std::move(r->unwritten);
        if (localLogs_.size() > kMaxWaitingRecords) {
            // The oldest records go first: if the limit were 100, then of 130 waiting the first 30
            // would be dropped.
            const std::size_t dropped = localLogs_.size() - kMaxWaitingRecords;
            localLogs_.erase(localLogs_.begin(), localLogs_.begin() + static_cast<std::ptrdiff_t>(dropped));
            engine::Log::Warning("telemetry: " + std::to_string(dropped) +
                                 " records that could not be written were dropped");
        }
    }
}

engine::Routine TelemetryManager::ReadStep() {
    const bool read = forceRead_;
    forceRead_ = false;
    // At most one read a second unless a forced write asked for one: at 0.4 seconds an unforced
    // step returns and lets the time add up.
    if (timeRead_ < 1 && !read) co_return;
    timeRead_ = 0;
    const TelemetryConfiguration* config = Config();
    // Unsigned batches would be refused: the files wait for a configuration that can sign them.
    if (!config || !config->canSign()) co_return;
    if (pooledLogs_.empty()) {
        waitingForceSend_ = true;
        auto job = engine::ThreadPool::shared().Compute([stream = stream_] {
            ReadResult r;
            Guard(r.error, [&] { r.file = stream->ReadLogs(r.lines); });
            return r;
        });
        co_yield job.wait();
        ReadResult* r = job.result();
        if (!r || !r->error.empty()) {
            ReportFailure("reading the oldest log file", r ? r->error : job.error());
            co_return;
        }
        pooledLogs_ = std::move(r->lines);
        // Remembered for DeleteRoutine and for the trimming in WriteStep; 0 when there was nothing
        // to read.
        sendingFile_ = r->file;
    }
    if (!pooledLogs_.empty() && sending_) {
        // Two checks are needed: the weak pointer fails once the manager is gone, and the flag is
        // false from DoDestroy on, when the object may still exist.
        sending_->Send(pooledLogs_, [alive = std::weak_ptr<bool>(alive_), this] {
            if (auto live = alive.lock(); live && *live) OnSuccessResultRequest();
        });
        // Send has taken its own copy. The records also remain in their file until delivery, so if
        // the sender gives up, the next ReadStep finds this empty and reads the file again.
        pooledLogs_.clear();
    }
}

void TelemetryManager::OnSuccessResultRequest() {
    // Deleting has to wait for a worker, which a plain callback cannot do, so it gets a routine of
    // its own.
    if (TelemetryManagerHelper* h = helper()) h->StartRoutine(DeleteRoutine());
}

engine::Routine TelemetryManager::DeleteRoutine() {
    const int file = sendingFile_;
    auto job = engine::ThreadPool::shared().Compute([stream = stream_, file] {
        DeleteResult r;
        Guard(r.error, [&] {
            // File numbers start at 1; 0 means the batch came from no file.
            if (file > 0) stream->DeleteLogs(file);
        });
        return r;
    });
    co_yield job.wait();
    const DeleteResult* r = job.result();
    if (!r || !r->error.empty()) ReportFailure("deleting a sent log file", r ? r->error : job.error());
    // Reset only after the job is done, so that trimming spares the file until then.
    sendingFile_ = 0;
    // Called after a failed deletion too; without it the sender would wait without end and stay in
    // Sending.
    if (sending_) sending_->DeleteLogs();
}

void TelemetryManager::OnResumed(std::chrono::system_clock::duration pause) {
    const TelemetryConfiguration* config = Config();
    if (!isReady_ || !config) return;
    // Strictly longer: with the default of 60, a pause of exactly 60 seconds continues the session
    // and one of 61 starts a new one.
    if (std::chrono::duration<double>(pause).count() > config->MaxSessionPauseSeconds) NewSession();
}

void TelemetryManager::ReportFailure(std::string_view what, const std::string& error) {
    // A warning: with the default settings it does not become a record of its own.
    engine::Log::Warning("telemetry: " + std::string(what) + " failed: " + error);
}

}  // namespace VoTech::Telemetry
