// Loading and applying the platform configuration.
#include "framework/platform/platform_configuration.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "framework/singleton_containers.h"

namespace VoTech {
namespace {

// Loads the platform settings on first use, keeps them for the run and turns them into engine
// frame settings. Loading ends in Configure, which remembers the engine's current frame rate and
// vertical-sync count before it applies a preset. SetFps relies on those remembered values when it
// resolves to the Default preset.
struct CurrentState {
    std::unique_ptr<PlatformConfiguration> configuration;
};

RunScoped<CurrentState>& Current() {
    static RunScoped<CurrentState> state;
    return state;
}

// Does nothing without an engine. A rate of 0 or less leaves the current target in place, while
// the vertical-sync count is still set.
void ApplyFrameSettings(int vSyncCount, float targetFrameRate) {
    engine::Engine* e = engine::Engine::instance();
    if (!e) return;
    e->time().vSyncCount = vSyncCount;
    if (targetFrameRate > 0) e->time().targetFrameRate = targetFrameRate;
}

}  // namespace

PlatformConfiguration& PlatformConfiguration::current() {
    CurrentState& state = Current().get();
    if (!state.configuration) state.configuration = LoadConfiguration();
    return *state.configuration;
}

void PlatformConfiguration::Initialize() { current(); }

std::unique_ptr<PlatformConfiguration> PlatformConfiguration::LoadConfiguration() {
    auto configuration = std::make_unique<PlatformConfiguration>();
    if (engine::Resources::Exists(kResourcePath)) {
        if (auto asset = engine::Resources::LoadJson(kResourcePath); asset && asset->is_object()) {
            nlohmann::json node = *asset;
            engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, kResourcePath);
            configuration->Fields(fields);
        } else if (asset) {
            engine::Log::Error(std::string(kResourcePath) + " is not an object; the defaults are used");
        }
    }
    // Runs for a missing or unusable asset too, since the remembered frame settings and the
    // loading decision are needed with the defaults as well.
    configuration->Configure();
    return configuration;
}

void PlatformConfiguration::Fields(engine::FieldSet& f) {
    f("asyncLoading", asyncLoading)("ayncLoadingMinCores", ayncLoadingMinCores)(
        "asyncLoadingPriority", asyncLoadingPriority)("defaultFps", defaultFps);
}

void PlatformConfiguration::Configure() { Configure(engine::Device::processorCount()); }

void PlatformConfiguration::Configure(int processorCount) {
    // With asyncLoading on and a minimum of 4, a device with 4 processors loads asynchronously and
    // one with 2 does not.
    shouldLoadAsync_ = asyncLoading && processorCount >= ayncLoadingMinCores;
    if (engine::Engine* e = engine::Engine::instance()) {
        // Must be read before the presets below, or the High preset's own 60 would be remembered
        // as the engine's setting. The rate is rounded to a whole number, so 59.94 is kept as 60.
        targetFps = static_cast<std::int32_t>(std::lround(e->time().targetFrameRate));
        vSyncCount = e->time().vSyncCount;
    }
    if (defaultFps == PlatformConfigurationFps::High) ApplyFrameSettings(0, 60);
    else if (defaultFps == PlatformConfigurationFps::Normal) ApplyFrameSettings(0, 30);
}

void PlatformConfiguration::SetFps(PlatformConfigurationFps fps) {
    // With defaultFps High, asking for Default gives 60 per second; the remembered settings come
    // back only when defaultFps is Default as well.
    if (fps == PlatformConfigurationFps::Default) fps = defaultFps;
    switch (fps) {
        case PlatformConfigurationFps::Default: ApplyFrameSettings(vSyncCount, static_cast<float>(targetFps)); break;
        case PlatformConfigurationFps::Normal: ApplyFrameSettings(0, 30); break;
        case PlatformConfigurationFps::High: ApplyFrameSettings(0, 60); break;
    }
}

}  // namespace VoTech
