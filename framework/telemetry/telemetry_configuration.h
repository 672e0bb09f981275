// TelemetryConfiguration: the optional asset "Configuration/VoTelemetryConfiguration" that switches the
// telemetry service on and names its endpoint, project and signing salt. The game ships without it, so the
// service, if anything ever started it, would record nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_set.h"

namespace VoTech::Telemetry {

class TelemetryConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/VoTelemetryConfiguration";
    static constexpr std::string_view ProjectIdKey = "projectId";
    static constexpr std::string_view SignatureIdKey = "signature";
    static constexpr std::string_view kDefaultApiUrl = "https://stats.quillfen.com/stats";

    // False: no record is made and FlushLog does nothing.
    bool IsEnabled = true;
    std::int32_t gameId = -1;
    std::string ApiUrl{kDefaultApiUrl};
    std::string ProjectId;
    // The secret the request signature is computed with. It comes from the asset only and is never written
    // into a request, a record or the log. Without it nothing is sent.
    std::string SignatureSalt;
    bool CompressData = true;
    // A pause of the application longer than this starts a new session.
    float MaxSessionPauseSeconds = 60;
    bool SendWarnings = false;
    bool SendErrors = true;
    bool SendExceptions = true;
    bool LogDebug = false;
    // The most the log files may take together; past it the oldest complete files are removed (and that is
    // logged). 0 or less: no bound.
    std::int64_t MaxLogFolderBytes = std::int64_t{2} << 20;

    // Both the project and the salt are set, so that a request can be signed.
    bool canSign() const { return !ProjectId.empty() && !SignatureSalt.empty(); }

    void Fields(engine::FieldSet& f);

    // The asset, or null when there is none (a malformed asset is logged and counts as none).
    static std::unique_ptr<TelemetryConfiguration> Load();
    // What the service runs with when there is no asset: switched off.
    static std::unique_ptr<TelemetryConfiguration> Disabled();

    // The configuration the service and its sender use in this run; null until one is set.
    static TelemetryConfiguration* inUse();
    static void Use(std::unique_ptr<TelemetryConfiguration> configuration);
};

}  // namespace VoTech::Telemetry
