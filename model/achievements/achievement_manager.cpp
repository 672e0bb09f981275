/*
 * Takes achievement progress and scores from the game, records the progress locally and turns what
 * the game service should hear about into requests on the bridge. Initialize hooks two callbacks
 * to the bridge: OnInitialized, which starts a load of the service's list, and OnAuthenticate,
 * which sends the ids collected while signed out. The answer to that load ends in
 * OnAchievementsLoaded, where the local document is compared with the list. The static methods
 * share one ManagerState, and ids stay game ids in it until DoResolveId translates them just
 * before a request.
 */
#include "model/achievements/achievement_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/connection.h"
#include "framework/singleton_containers.h"
#include "model/achievements/achievements.h"
#include "model/achievements/game_service_bridge.h"
#include "model/books/products_manager.h"

namespace Kestrava {

namespace {

struct ManagerState {
    // Set only once a bridge was found, so an Initialize call made too early can be repeated.
    bool initializeCalled = false;
    // Set by the bridge's callback, not by Initialize itself; ShowSettings does nothing until
    // then.
    bool initialized = false;
    AchievementManager::Resolver resolver;
    // Held by pointer: an event is not movable.
    std::unique_ptr<VoTech::Event<bool>> authenticated = std::make_unique<VoTech::Event<bool>>();
    engine::Connection signIns;
    engine::Connection loads;
    // Achievements completed while signed out, waiting for a sign-in (game ids, in completion order).
    std::vector<std::string> unsent;
};

// The holder is a function-local static, built at the first call, so it does not depend on the
// order in which other statics are built.
VoTech::RunScoped<ManagerState>& managerState() {
    static VoTech::RunScoped<ManagerState> s;
    return s;
}

// Exact match against the book that is current at the moment of the call, so the same id can pass
// for one book and fail for another.
bool IsListed(std::string_view id) {
    const auto& list = GameData::ProductsManager::CurrentProduct().AvailableAchievements;
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

VoTech::Event<bool>& AchievementManager::Authenticated() { return *managerState().get().authenticated; }

void AchievementManager::Initialize() {
    ManagerState& state = managerState().get();
    if (state.initializeCalled) return;
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    if (!bridge) return;
    state.initializeCalled = true;
    // Listen before GpgInitialize: an initialised bridge runs the callback inside that call, and
    // an uninitialised one runs it during its first sign-in report, just before it fires the event
    // listened to here.
    state.signIns = bridge->authenticated.Listen(VoTech::EventHandler<void()>::Bind([] { OnAuthenticate(); }));
    bridge->GpgInitialize([] { OnInitialized(); });
}

bool AchievementManager::IsAuthenticated() {
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    return bridge && bridge->GpgIsAuthenticated();
}

void AchievementManager::Authenticate(bool silent) {
    if (GooglePlatformExtras* bridge = GooglePlatformExtras::current()) bridge->GpgAuthenticate(silent);
}

// The local document decides whether anything happens: after 0.6, a report of 0.5 or 0.6 is
// neither saved nor sent. A repeated completion stops at the same check, so it makes no second
// request.
void AchievementManager::ReportAchievement(std::string_view id, float progress) {
    if (!IsListed(id)) return;
    GameData::Achievements& achievements = GameData::Achievements::Current();
    if (!achievements.AddAchievement(id, progress)) return;
    achievements.Save();
    // This is the caller's value, not the clamped one: 1.5 is stored as 1 and counts as complete
    // here, while 0.9 stays local.
    if (progress < 1.0f) return;
    if (IsAuthenticated()) {
        // IsAuthenticated is true only with a bridge, so current() is used here without another
        // check.
        GooglePlatformExtras::current()->GpgReportAchievement(DoResolveId(id));
    } else {
        auto& unsent = managerState().get().unsent;
        // The game id is kept rather than the service id, so it is resolved with the resolver in
        // force when it is finally sent.
        if (std::find(unsent.begin(), unsent.end(), id) == unsent.end()) unsent.emplace_back(id);
    }
}

void AchievementManager::ReportScore(std::string_view leaderboardId, std::int64_t score) {
    // A score that arrives while signed out is dropped; unlike achievements, scores have no
    // waiting list.
    if (score <= 0 || leaderboardId.empty() || !IsAuthenticated()) return;
    GooglePlatformExtras::current()->GpgReportLeaderboard(DoResolveId(leaderboardId), score);
}

void AchievementManager::SetResolver(Resolver resolver) { managerState().get().resolver = std::move(resolver); }

std::optional<std::string> AchievementManager::ResolveWithCurrentBook(std::string_view id) {
    const auto& map = GameData::ProductsManager::CurrentProduct().SocialIdsMap;
    if (auto it = map.find(id); it != map.end()) return it->second;
    return std::nullopt;
}

// Without a resolver the game id goes through unchanged. A resolver that finds nothing gives an
// empty string, for which the bridge makes no request, so callers need no check of their own.
std::string AchievementManager::DoResolveId(std::string_view id) {
    const Resolver& resolver = managerState().get().resolver;
    if (!resolver) return std::string(id);
    return resolver(id).value_or(std::string());
}

void AchievementManager::ShowSettings() {
    if (!managerState().get().initialized) return;
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    if (!bridge) return;
    if (bridge->GpgIsAuthenticated()) bridge->GpgShowAchievementsUI();
    else bridge->GpgAuthenticate(false);
}

void AchievementManager::OnAuthenticate() {
    const bool signedIn = IsAuthenticated();
    ManagerState& state = managerState().get();
    if (signedIn && !state.unsent.empty()) {
        std::vector<std::string> waiting;
        // The shared list is emptied before sending, so an id added meanwhile lands in a fresh
        // list and cannot disturb the loop.
        waiting.swap(state.unsent);
        for (const std::string& id : waiting) GooglePlatformExtras::current()->GpgReportAchievement(DoResolveId(id));
    }
    // Fired last, and also for a failed sign-in, so listeners hear of a sign-in after the waiting
    // ids have been passed on.
    state.authenticated->Fire(signedIn);
}

void AchievementManager::OnInitialized() {
    ManagerState& state = managerState().get();
    if (state.initialized) return;
    state.initialized = true;
    if (!IsAuthenticated()) return;
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    // Connected before the request, so that an answer arriving during the call is not missed.
    state.loads = bridge->achievementsLoaded.Listen(VoTech::EventHandler<void()>::Bind([] { OnAchievementsLoaded(); }));
    bridge->GpgLoadAchievements();
}

void AchievementManager::OnAchievementsLoaded() {
    GooglePlatformExtras* bridge = GooglePlatformExtras::current();
    if (!bridge) return;
    const auto loaded = bridge->GpgGetLoadedAchievements();
    // With no list the connection stays, and a later load answer gets another try.
    if (!loaded) return;
    // One usable list is enough; later loads no longer come here.
    managerState().get().loads.Disconnect();
    for (const GameData::AchievementData& local : GameData::Achievements::Current().entries()) {
        if (local.progress < 1.0f) continue;
        const std::string id = DoResolveId(local.id);
        // Searched from the back, so the last entry wins if the service lists an id twice.
        const auto it = std::find_if(loaded->rbegin(), loaded->rend(),
                                     [&](const engine::LoadedAchievement& a) { return a.id == id; });
        // Sends only what the service lists as locked. A local "chest" at 1.0 is sent if its entry
        // is locked, but not if it is unlocked or absent from the list.
        if (it != loaded->rend() && !it->unlocked) bridge->GpgReportAchievement(id);
    }
}

}  // namespace Kestrava
