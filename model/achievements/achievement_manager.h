// AchievementManager: the one entry for reporting achievement progress and leaderboard scores. Progress of
// the current book's achievements is kept in the local document, only ever raised; a completed achievement
// goes to the game service while the player is signed in, and otherwise as soon as a sign-in is reported
// later in the run. At the first sign-in, completed achievements that the service still shows locked are
// sent again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/event.h"

namespace Kestrava {

class AchievementManager {
public:
    // From a game id to the service's id; nothing for an id the service does not know.
    using Resolver = std::function<std::optional<std::string>(std::string_view)>;

    // Once: follows the bridge's sign-in reports and waits for its initialisation.
    static void Initialize();
    static bool IsAuthenticated();
    static void Authenticate(bool silent);

    static void ReportAchievement(std::string_view id, float progress = 1.0f);
    // Only a positive score with a leaderboard id, while signed in.
    static void ReportScore(std::string_view leaderboardId, std::int64_t score);

    static void SetResolver(Resolver resolver);
    // The current book's service id of an achievement or leaderboard.
    static std::optional<std::string> ResolveWithCurrentBook(std::string_view id);
    static std::string DoResolveId(std::string_view id);

    static std::string GetSettingsTitle() { return "Google Play"; }
    // Once initialised: the service's achievements screen when signed in, else an interactive sign-in.
    static void ShowSettings();

    // Raised with the signed-in state on every sign-in report.
    static VoTech::Event<bool>& Authenticated();

private:
    static void OnAuthenticate();
    static void OnInitialized();
    static void OnAchievementsLoaded();
};

}  // namespace Kestrava
