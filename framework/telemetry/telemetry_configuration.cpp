// Reading the telemetry configuration asset.
#include "framework/telemetry/telemetry_configuration.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_containers.h"

namespace VoTech::Telemetry {
namespace {

// Keeps the telemetry configuration of the current run and reads it from the asset. Load gives
// null without a usable asset, in which case the caller can fall back on Disabled; Use then hands
// the result to the run-scoped slot, which owns it, and inUse lends out a plain pointer.
struct InUse {
    std::unique_ptr<TelemetryConfiguration> configuration;
};

RunScoped<InUse>& telemetryInUse() {
    static RunScoped<InUse> state;
    return state;
}

}  // namespace

TelemetryConfiguration* TelemetryConfiguration::inUse() { return telemetryInUse().get().configuration.get(); }

// The previous configuration is destroyed here, so a pointer taken from inUse must not be kept
// across this call.
void TelemetryConfiguration::Use(std::unique_ptr<TelemetryConfiguration> configuration) {
    telemetryInUse().get().configuration = std::move(configuration);
}

void TelemetryConfiguration::Fields(engine::FieldSet& f) {
    // The strings are the names looked up in the asset; renaming one cuts existing assets off from
    // that setting.
    f("IsEnabled", IsEnabled)("gameId", gameId)("ApiUrl", ApiUrl)("ProjectId", ProjectId)(
        "SignatureSalt", SignatureSalt)("CompressData", CompressData)("MaxSessionPauseSeconds", MaxSessionPauseSeconds)(
        "SendWarnings", SendWarnings)("SendErrors", SendErrors)("SendExceptions", SendExceptions)("LogDebug", LogDebug)(
        "MaxLogFolderBytes", MaxLogFolderBytes);
}

std::unique_ptr<TelemetryConfiguration> TelemetryConfiguration::Load() {
    // A missing asset is a normal case and returns quietly; only a malformed one is logged.
    if (!engine::Resources::Exists(kResourcePath)) return nullptr;
    auto asset = engine::Resources::LoadJson(kResourcePath);
    if (!asset || !asset->is_object()) {
        engine::Log::Error(std::string(kResourcePath) + " is not an object; telemetry stays off");
        return nullptr;
    }
    auto configuration = std::make_unique<TelemetryConfiguration>();
    nlohmann::json node = *asset;
    engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, kResourcePath);
    configuration->Fields(fields);
    return configuration;
}

std::unique_ptr<TelemetryConfiguration> TelemetryConfiguration::Disabled() {
    auto configuration = std::make_unique<TelemetryConfiguration>();
    // The member defaults to true, so it has to be switched off explicitly.
    configuration->IsEnabled = false;
    return configuration;
}

}  // namespace VoTech::Telemetry
