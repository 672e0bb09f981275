/*
 * Passes requests straight to the engine's game service and turns its answers into events for the
 * game. The first sign-in report, successful or not, marks the bridge initialised and releases the
 * callbacks held by GpgInitialize.
 */
#include "model/achievements/game_service_bridge.h"

namespace Kestrava {

void GooglePlatformExtras::DoAwake() {
    engine::GameService& service = engine::GameService::current();
    // Both handlers are connected before the silent sign-in below, so an answer given during that
    // call is not lost.
    signInAnswers_ = service.OnSignInReported([this] { ReportSignIn(); });
    loadAnswers_ = service.OnAchievementsLoaded([this] { AchievementsLoaded(); });
    GpgAuthenticate(true);
}

// The handlers capture this and must not outlive the object; callbacks still waiting are dropped
// without being run.
void GooglePlatformExtras::DoDestroy() {
    signInAnswers_.Disconnect();
    loadAnswers_.Disconnect();
    onInitialized_.clear();
}

bool GooglePlatformExtras::GpgIsAuthenticated() const { return engine::GameService::current().isSignedIn(); }

void GooglePlatformExtras::GpgAuthenticate(bool silent) { engine::GameService::current().SignIn(silent); }

void GooglePlatformExtras::GpgReportLeaderboard(std::string_view id, std::int64_t score) {
    if (!id.empty()) engine::GameService::current().ReportScore(id, score);
}

void GooglePlatformExtras::GpgReportAchievement(std::string_view id) {
    if (!id.empty()) engine::GameService::current().ReportAchievement(id);
}

void GooglePlatformExtras::GpgShowAchievementsUI() { engine::GameService::current().ShowAchievements(); }

void GooglePlatformExtras::GpgLoadAchievements() { engine::GameService::current().LoadAchievements(); }

std::optional<std::vector<engine::LoadedAchievement>> GooglePlatformExtras::GpgGetLoadedAchievements() const {
    return engine::GameService::current().loadedAchievements();
}

void GooglePlatformExtras::GpgInitialize(Callback callback) {
    if (!callback) return;
    // May run the callback before returning, so the caller's state must be ready beforehand.
    if (initialized_) callback();
    else onInitialized_.push_back(std::move(callback));
}

void GooglePlatformExtras::ReportSignIn() {
    if (!initialized_) {
        // Set before the callbacks run, so a callback that itself calls GpgInitialize is served at
        // once instead of joining a list nobody will run again.
        initialized_ = true;
        std::vector<Callback> waiting;
        waiting.swap(onInitialized_);
        for (Callback& callback : waiting) callback();
    }
    // Comes after the waiting callbacks, so at the first report listeners find the bridge's
    // initialisation work already done.
    authenticated.Fire();
}

void GooglePlatformExtras::AchievementsLoaded() { achievementsLoaded.Fire(); }

}  // namespace Kestrava
