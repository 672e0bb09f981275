// Sending one batch: the body is built and compressed on the thread pool, then posted until the endpoint
// accepts it, pausing 10, 20, 30 and then 40 seconds between attempts.
#include "framework/telemetry/sending_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/compression.h"
#include "engine/platform/crypto.h"
#include "engine/platform/thread_pool.h"
#include "framework/singleton_containers.h"
#include "framework/telemetry/cvalue_json.h"
#include "framework/telemetry/telemetry_configuration.h"

namespace VoTech::Telemetry {
namespace {

// Delivers one batch at a time. Send stores the lines and starts SendRoutine, which has a worker
// sign, encode and compress them, then posts the same body until Refusal finds nothing against the
// answer. It then runs the callback and stays in Sending until DeleteLogs reports the file gone,
// so that the next batch cannot start before that. The endpoint is looked up once and held in
// run-scoped state.
struct UrlState {
    std::optional<std::string> url;
};

RunScoped<UrlState>& LocalUrl() {
    static RunScoped<UrlState> state;
    return state;
}

// Text from outside, cut short for the log.
std::string Excerpt(std::string_view text) {
    // The limit is in bytes, so a multi-byte character at the cut may be split.
    constexpr std::size_t kMax = 200;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

// All of the batch's state is set before the routine starts, as the routine reads logs_ and
// callBack_ and is the one that sets the status back to Ready. Calling this during a send would
// overwrite the batch in flight.
void SendingManager::Send(const std::vector<std::string>& logs, std::function<void()> callBack) {
    callBack_ = std::move(callBack);
    logs_ = logs;
    status_ = Status::Sending;
    attempts_ = 0;
    lastError_.clear();
    if (SendingManagerHelper* h = helper()) {
        h->StartRoutine(SendRoutine());
    } else {
        // No engine to run the routine: nothing can be sent in this run.
        status_ = Status::Ready;
        logs_.clear();
        callBack_ = nullptr;
    }
}

FormFields SendingManager::GetFormByEvent(const std::vector<std::string>& logs, std::string_view projectId,
                                          std::string_view signatureSalt) {
    CValueList lines;
    lines.reserve(logs.size());
    // Each record goes in as a string and is not parsed, so "Logs" is an array of JSON texts, not
    // of objects.
    for (const std::string& line : logs) lines.emplace_back(line);
    FormFields fields{{std::string(TelemetryConfiguration::ProjectIdKey), std::string(projectId)},
                      {"Logs", CValueJson::ToJson(CValue(std::move(lines)))}};
    // Computed before the signature field is added, so it covers the other two fields and not
    // itself.
    std::string signature = Utilities::CalculateSignature(fields, signatureSalt);
    fields.emplace_back(std::string(TelemetryConfiguration::SignatureIdKey), std::move(signature));
    return fields;
}

// Packed bytes are used only when strictly smaller: 900 bytes that pack to 400 go out compressed,
// while 30 that pack to 32 go out as they are. The flag travels with the bytes, so that Post names
// the matching content type.
SendingManager::Body SendingManager::BuildBody(const FormFields& form, bool compress) {
    engine::HttpForm encoder;
    for (const auto& [name, value] : form) encoder.Add(name, value);
    Body body{encoder.Encode(), false};
    if (compress && !body.bytes.empty()) {
        engine::Bytes packed = engine::DeflateRaw(engine::AsBytes(body.bytes), engine::kBestCompression);
        if (packed.size() < body.bytes.size()) {
            body.bytes.assign(reinterpret_cast<const char*>(packed.data()), packed.size());
            body.compressed = true;
        }
    }
    return body;
}

engine::HttpRequest SendingManager::Post(const std::string& uri, const Body& body) {
    engine::HttpOptions options;
    options.headers.push_back({"Content-Type", std::string(body.compressed ? CompressedContentType : ContentType)});
    return engine::HttpClient::shared().Post(uri, body.bytes, std::move(options));
}

// The checks run from the transport inwards: a request error first, then a blank body, which
// passes, then the JSON itself. So an HTML page or "[1]" is a refusal, and so is {"error":"busy"}.
std::string SendingManager::Refusal(const engine::HttpRequest& request) {
    if (!request.error().empty()) return request.error();
    const std::string& text = request.text();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    CValue answer;
    try {
        answer = CValueJson::FromJson(text);
    } catch (const CValueJsonError&) { return "the answer is not JSON: " + Excerpt(text); }
    if (answer.Type() != CValueType::Dictionary) return "the answer is not a JSON object: " + Excerpt(text);
    const CValue& error = answer.At("error");
    if (error.IsEmpty()) return {};
    return "the endpoint refused the batch: " + Excerpt(error.ToString().value_or(""));
}

const std::string& SendingManager::GetLocalUrl() {
    UrlState& state = LocalUrl().get();
    // An empty address is not kept: it is looked up again on the next call. A non-empty one stays
    // for the run, even if another configuration is put in use later.
    if (!state.url || state.url->empty()) {
        const TelemetryConfiguration* config = TelemetryConfiguration::inUse();
        state.url = config ? config->ApiUrl : std::string(TelemetryConfiguration::kDefaultApiUrl);
    }
    return *state.url;
}

engine::Routine SendingManager::SendRoutine() {
    const TelemetryConfiguration* config = TelemetryConfiguration::inUse();
    // Ends without running the callback, so the log file is not deleted. The warning appears once
    // per manager, and not at all for an empty batch.
    if (logs_.empty() || !config || !config->canSign()) {
        if (!logs_.empty() && !reportedUnsigned_) {
            reportedUnsigned_ = true;
            engine::Log::Warning("telemetry: no project or signing salt is configured; nothing is sent");
        }
        status_ = Status::Ready;
        logs_.clear();
        callBack_ = nullptr;
        co_return;
    }

    // The worker gets copies: nothing it reads is touched by the main thread meanwhile.
    auto build = engine::ThreadPool::shared().Compute(
        [logs = logs_, projectId = config->ProjectId, salt = config->SignatureSalt, compress = config->CompressData] {
            return BuildBody(GetFormByEvent(logs, projectId, salt), compress);
        });
    co_yield build.wait();
    if (!build.succeeded()) {
        // The file stays where it is and is read again for the next batch.
        engine::Log::Warning("telemetry: the request could not be built: " + build.error());
        status_ = Status::Ready;
        logs_.clear();
        callBack_ = nullptr;
        co_return;
    }
    // Built once and reused, so that every attempt posts identical bytes with the same signature.
    const Body body = std::move(*build.result());

    std::size_t delayIndex = 0;
    for (;;) {
        ++attempts_;
        engine::HttpRequest request = Post(GetLocalUrl(), body);
        co_yield request.wait();
        lastError_ = Refusal(request);
        if (lastError_.empty()) break;
        // A refusal or a page that is not our answer means the batch was not taken: it is kept and sent again.
        if (request.error().empty()) engine::Log::Warning("telemetry: " + lastError_);
        // The status stays Sending through the pause, which keeps the service from handing over
        // another batch.
        retryDelay_ = RepeatTimeDelay[delayIndex];
        co_yield engine::WaitRealtime{retryDelay_};
        retryDelay_ = 0;
        // The index stops at the last entry, so the pauses run 10, 20, 30, 40, 40 and so on; the
        // fifth attempt follows 100 seconds of pauses.
        delayIndex = std::min(delayIndex + 1, RepeatTimeDelay.size() - 1);
    }

    // Cleared before the callback runs, because the callback leads to DeleteLogs; clearing it
    // afterwards could wipe out that signal and leave the wait below without an end.
    deleteLogsDone_ = false;
    if (callBack_) {
        callBack_();
        co_yield engine::WaitUntil{[this] { return deleteLogsDone_; }};
    }
    callBack_ = nullptr;
    status_ = Status::Ready;
    logs_.clear();
}

}  // namespace VoTech::Telemetry
