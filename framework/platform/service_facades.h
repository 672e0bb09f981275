// Platform services that do nothing in this game but are reached by name: the rating prompt, a second
// game-service facade and a social-network facade.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/global_singleton.h"
#include "framework/singleton_behaviour.h"

namespace VoTech {

namespace IRate {

// Story scripts call TryShow after the last boss battle; no prompt is shown.
class IRateManager final : public GlobalSingleton<IRateManager> {
public:
    void TryShow() {}
    void Show() {}
    void SetAppStoreId(std::string_view) {}
    void SetLogging(bool) {}

private:
    friend class GlobalSingleton<IRateManager>;
    IRateManager() = default;
};

}  // namespace IRate

namespace GameCenter {

struct GameCenterAchievementData {
    std::string id;
    double progress = 0;
};

// An authored scene may hold it; it reports nothing anywhere.
class GameCenterManager final : public GlobalSingletonBehaviour<GameCenterManager> {
public:
    enum class ReportType { Score, Achievement };
    struct Report {
        ReportType Type = ReportType::Score;
        std::string Id;
        std::int64_t Value = 0;
        double Value2 = 0;
    };

    static bool isAuthenticated() { return true; }
    bool isInitialized() const { return isInitialized_; }
    const std::deque<Report>& reports() const { return reports_; }
    // Run once when the component starts; added later, they wait for nothing and are never run.
    std::vector<std::function<void()>> onInitialized;

    void Start() override;
    void ReportScore(std::string_view, std::int64_t) {}
    void ReportAchievement(std::string_view, double, bool) {}
    void RequestAchievements(const std::function<void(const std::vector<GameCenterAchievementData>&)>&) {}
    void ShowSettings() {}
    void Authenticate(bool) {}
    bool CheckSettings() const { return false; }

protected:
    std::string ResolveGameObjectName() const override { return "VoGameCenterManager"; }

private:
    bool isInitialized_ = false;
    std::deque<Report> reports_;
};

}  // namespace GameCenter

namespace Facebook {

// An authored scene may hold it; it talks to no network.
class FacebookManager final : public GlobalSingletonBehaviour<FacebookManager> {
public:
    bool started = false;
    bool configured = false;

    void Configure(std::string_view) {}
    void LogAchievement(std::string_view) {}
};

}  // namespace Facebook

}  // namespace VoTech
