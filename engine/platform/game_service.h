// The platform's game service: sign-in, achievements and leaderboards. Requests return at once; the
// service answers later through callbacks that run on the main thread at the start of a frame, in the
// order they were subscribed. DesktopGameService keeps its state in a local file and signs in at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/connection.h"

namespace engine {

// One achievement as the service lists it.
struct LoadedAchievement {
    std::string id;
    bool unlocked = false;
    bool operator==(const LoadedAchievement&) const = default;
};

class GameService {
public:
    using Callback = std::function<void()>;

    GameService();
    virtual ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    virtual bool isSignedIn() const = 0;
    // A silent sign-in uses what the service remembers; an interactive one may show the service's own
    // screen. Every attempt is answered by the sign-in callbacks, whether it worked or not.
    virtual void SignIn(bool silent) = 0;
    // Unlocks the achievement with the service's id. An empty id is ignored.
    virtual void ReportAchievement(std::string_view id) = 0;
    // Submits a score to the leaderboard with the service's id. An empty id is ignored.
    virtual void ReportScore(std::string_view leaderboard, std::int64_t score) = 0;
    // Shows the service's achievements screen.
    virtual void ShowAchievements() = 0;
    // Asks for the service's list of achievements; answered by the loaded callbacks.
    virtual void LoadAchievements() = 0;
    // What the last answered load brought; nothing before one was answered or when it failed. An empty
    // list is a list.
    virtual std::optional<std::vector<LoadedAchievement>> loadedAchievements() const = 0;

    // Main thread. A subscription lasts until its connection ends; a subscriber removed before an answer runs
    // is not called.
    [[nodiscard]] Connection OnSignInReported(Callback callback);
    [[nodiscard]] Connection OnAchievementsLoaded(Callback callback);

    // The service in use: a DesktopGameService over the files folder unless another was installed.
    static GameService& current();
    static void Install(std::unique_ptr<GameService> service);

protected:
    enum class Answer { SignIn, AchievementsLoaded };
    // Queues an answer for the main thread: there `apply` runs first (to change the state the answer
    // reports), then the answer's callbacks. Nothing runs once the service is gone.
    void Post(Answer answer, std::function<void()> apply = {});

private:
    struct Hub;
    std::shared_ptr<Hub> hub_;
};

// The desktop's game service. Sign-in always succeeds at once; reported achievements and each
// leaderboard's best score are kept in a JSON file ({"achievements": [ids], "leaderboards": {id: score}}),
// written atomically on every change. A file that cannot be read is kept aside and the state starts empty;
// where it cannot be kept aside it is never written over, and each change tries to keep it aside again first.
class DesktopGameService final : public GameService {
public:
    explicit DesktopGameService(std::filesystem::path stateFile);

    bool isSignedIn() const override { return signedIn_; }
    void SignIn(bool silent) override;
    void ReportAchievement(std::string_view id) override;
    void ReportScore(std::string_view leaderboard, std::int64_t score) override;
    void ShowAchievements() override;
    void LoadAchievements() override;
    std::optional<std::vector<LoadedAchievement>> loadedAchievements() const override { return loaded_; }

    const std::vector<std::string>& unlockedAchievements() const { return unlocked_; }
    std::optional<std::int64_t> bestScore(std::string_view leaderboard) const;

private:
    void Load();
    void Save();

    std::filesystem::path file_;
    bool signedIn_ = false;
    std::vector<std::string> unlocked_;
    std::map<std::string, std::int64_t, std::less<>> best_;
    std::optional<std::vector<LoadedAchievement>> loaded_;
    // The file was unusable and could not be kept aside.
    bool damagedInPlace_ = false;
};

// The file name of the desktop service's state inside the files folder.
inline constexpr std::string_view kGameServiceFileName = "game-service.json";

}  // namespace engine
