// The game's analytics entry points. The menu, the battle, the arena and the cross-promotion report their
// events here; in this game nothing is recorded, stored or sent, and no caller relies on any result.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "framework/singleton_behaviour.h"

namespace Kestrava {

// The persistent analytics hooks, made under "Singletons" when the loader scene starts.
class StatisticsManager final : public VoTech::GlobalSingletonBehaviour<StatisticsManager> {
public:
    void OnApplicationPause(bool /*paused*/) override {}

    void Activate() {}
    void Deactivate() {}
    void LogBanner(std::string_view /*id*/) {}
    void LogNewGame(std::int32_t /*difficulty*/) {}
    void LogCrossPromoTap() {}
    void LogBannerShow(std::int32_t /*version*/, std::string_view /*banner*/) {}
    void LogBannerOpen(std::int32_t /*version*/, std::string_view /*banner*/) {}
    void LogAnotherBookAd(std::int32_t /*maxLevel*/, std::int32_t /*mode*/) {}
    void LogDungeonEnter(std::int32_t /*difficulty*/, std::int32_t /*index*/) {}
    void LogDungeonWin(std::int32_t /*difficulty*/, std::int32_t /*index*/) {}
    void LogLevel(std::string_view /*name*/, std::int32_t /*difficulty*/) {}
    void LogSurvivalWave(std::int32_t /*wave*/, std::int32_t /*score*/) {}
    void LogSurvivalFinish(std::int32_t /*rank*/, std::int32_t /*score*/) {}
    void LogSurvivalStart() {}
    void LogSurvivalOpen() {}
};

namespace GameTelemetry {

// The telemetry facade of the game's events; nothing calls it and it does nothing.
class Telemetry {
public:
    Telemetry() = delete;
    static bool isLoading() { return false; }
    static void Initialize(std::string_view /*configurationName*/, std::string_view /*gameId*/) {}
    static void NewProgress(std::string_view /*progressId*/) {}
    static void ContinueProgress(std::string_view /*progressId*/) {}
    static void TrackBanner(std::string_view /*bannerId*/) {}
};

}  // namespace GameTelemetry

// Console re-engagement state kept for the platform; nothing uses it.
class XboxReengagementHelper final : public VoTech::GlobalSingletonBehaviour<XboxReengagementHelper> {
public:
    bool inited = false;
    engine::Ref<engine::Component> loader;
};

// A placeholder component that scenes may carry; it has no behaviour.
class Screenshooter final : public engine::Component {};

}  // namespace Kestrava
