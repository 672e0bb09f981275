// PlatformConfiguration: the configuration asset "Configuration/VoPlatformConfiguration" that decides whether
// assets load asynchronously and which frame-rate preset the device starts with.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/field_set.h"

namespace VoTech {

enum class PlatformConfigurationFps { Default = 0, Normal = 1, High = 2 };

// The priority of background loading, with the engine's numbering.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class PlatformConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/VoPlatformConfiguration";

    // The engine's frame-rate target and vertical-sync count as found when the configuration was applied,
    // restored by the Default preset.
    std::int32_t targetFps = 0;
    std::int32_t vSyncCount = 0;
    bool asyncLoading = false;
    std::int32_t ayncLoadingMinCores = 0;
    // Kept for the loaders that run in the background; the engine's own loads have no priority.
    ThreadPriority asyncLoadingPriority = ThreadPriority::High;
    PlatformConfigurationFps defaultFps = PlatformConfigurationFps::Default;

    bool shouldLoadAsync() const { return shouldLoadAsync_; }

    // The configuration of this run, loaded and applied on first use.
    static PlatformConfiguration& current();
    static void Initialize();
    // The asset (defaults when it is missing), applied.
    static std::unique_ptr<PlatformConfiguration> LoadConfiguration();

    // Decides shouldLoadAsync for the device's processor count, remembers the engine's frame settings and
    // applies defaultFps (Normal: 30 per second, High: 60, both without vertical sync; Default: untouched).
    void Configure();
    void Configure(int processorCount);
    // Default means defaultFps; a Default preset then restores the remembered settings.
    void SetFps(PlatformConfigurationFps fps);

    void Fields(engine::FieldSet& f);

private:
    bool shouldLoadAsync_ = false;
};

}  // namespace VoTech
