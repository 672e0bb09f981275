// GooglePlatformExtras: the game's one way to the platform's game service (sign-in, achievements,
// leaderboards), over the engine's game service. Its hidden helper object "GooglePlatformExtras" lives under
// "Singletons". It is initialised by the service's first sign-in report; callbacks given to GpgInitialize
// before that wait for it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/connection.h"
#include "engine/platform/game_service.h"
#include "framework/event.h"
#include "framework/global_singleton.h"

namespace Kestrava {

class GooglePlatformExtras;

class GooglePlatformExtrasSingleton final : public VoTech::GlobalSingletonHelper<GooglePlatformExtras> {};

class GooglePlatformExtras final
    : public VoTech::GlobalSingletonWithBehaviour<GooglePlatformExtras, GooglePlatformExtrasSingleton> {
public:
    using Callback = std::function<void()>;

    bool GpgIsAuthenticated() const;
    void GpgAuthenticate(bool silent);
    // An empty id (an id the service has no mapping for) makes no request.
    void GpgReportLeaderboard(std::string_view id, std::int64_t score);
    void GpgReportAchievement(std::string_view id);
    void GpgShowAchievementsUI();
    void GpgLoadAchievements();
    // The list the last answered load brought; nothing when there is none.
    std::optional<std::vector<engine::LoadedAchievement>> GpgGetLoadedAchievements() const;
    // Runs the callback at once when initialised, else at the first sign-in report; null is ignored.
    void GpgInitialize(Callback callback);
    bool initialized() const { return initialized_; }

    // Raised on every sign-in report, whether it succeeded or not.
    VoTech::Event<> authenticated;
    // Raised when the service's achievements have been loaded.
    VoTech::Event<> achievementsLoaded;

    // The service's answers.
    void ReportSignIn();
    void AchievementsLoaded();

protected:
    std::string ResolveHelperName() const override { return "GooglePlatformExtras"; }
    void DoAwake() override;
    void DoDestroy() override;

private:
    friend class VoTech::GlobalSingleton<GooglePlatformExtras>;
    GooglePlatformExtras() = default;

    bool initialized_ = false;
    std::vector<Callback> onInitialized_;
    engine::Connection signInAnswers_;
    engine::Connection loadAnswers_;
};

}  // namespace Kestrava
