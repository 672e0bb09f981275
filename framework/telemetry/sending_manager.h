// SendingManager: delivers one batch of record lines (one complete log file) to the statistics endpoint as a
// signed form POST, compressed when that makes it smaller, trying again with growing pauses until the
// endpoint accepts it, and then waits until the telemetry service has deleted the file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/platform/http.h"
#include "framework/global_singleton.h"
#include "framework/telemetry/telemetry_utilities.h"

namespace VoTech::Telemetry {

class SendingManager;
class TelemetryConfiguration;

// Runs the send routine.
class SendingManagerHelper : public GlobalSingletonHelper<SendingManager> {};

class SendingManager final : public GlobalSingletonWithBehaviour<SendingManager, SendingManagerHelper> {
public:
    enum class Status { Ready = 0, Sending = 1 };

    static constexpr std::string_view ContentType = "application/x-www-form-urlencoded";
    // The wire contract's name for a raw DEFLATE body (it has no gzip header).
    static constexpr std::string_view CompressedContentType = "application/x-www-form-urlencoded-gzip";
    // Seconds between attempts; the last one repeats.
    static constexpr std::array<float, 4> RepeatTimeDelay{10, 20, 30, 40};

    // A request body ready to post.
    struct Body {
        std::string bytes;
        bool compressed = false;
    };

    Status status() const { return status_; }
    // Takes a copy of the lines and starts sending them; `callBack` runs once the endpoint accepted them and
    // must lead to DeleteLogs. Only while Ready.
    void Send(const std::vector<std::string>& logs, std::function<void()> callBack);
    // The service has deleted the delivered file.
    void DeleteLogs() { deleteLogsDone_ = true; }

    // Attempts made for the batch in flight, and why the last one failed ("" when none failed).
    int attempts() const { return attempts_; }
    const std::string& lastError() const { return lastError_; }
    // The pause before the next attempt, while one is awaited; 0 otherwise.
    float retryDelay() const { return retryDelay_; }

    // The three fields in order: "Logs" (a JSON array of the lines), "projectId", "signature".
    static FormFields GetFormByEvent(const std::vector<std::string>& logs, std::string_view projectId,
                                     std::string_view signatureSalt);
    // The form's encoded text, or its raw DEFLATE stream when `compress` and that is smaller.
    static Body BuildBody(const FormFields& form, bool compress);
    static engine::HttpRequest Post(const std::string& uri, const Body& body);
    // Why an answer does not count as delivered: a connection or HTTP error, a body that is not a JSON
    // object, or a non-empty "error" member. "" when it counts as delivered (an empty body included).
    static std::string Refusal(const engine::HttpRequest& request);
    // The endpoint, taken from the configuration on first use and kept for the run.
    static const std::string& GetLocalUrl();

private:
    friend class GlobalSingleton<SendingManager>;
    SendingManager() = default;

    engine::Routine SendRoutine();

    Status status_ = Status::Ready;
    std::function<void()> callBack_;
    std::vector<std::string> logs_;
    bool deleteLogsDone_ = false;
    int attempts_ = 0;
    float retryDelay_ = 0;
    std::string lastError_;
    bool reportedUnsigned_ = false;
};

}  // namespace VoTech::Telemetry
