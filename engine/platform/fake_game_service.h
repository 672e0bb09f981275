// A game service for tests: it records what it was asked and answers as the test scripts it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/game_service.h"

namespace engine {

class FakeGameService final : public GameService {
public:
    // What the following sign-in attempts answer (signed in unless set).
    void SetSignInResult(bool signedIn) { signInResult_ = signedIn; }
    // What the following loads answer (none unless set).
    void SetLoadedAchievements(std::optional<std::vector<LoadedAchievement>> list) { nextList_ = std::move(list); }
    // While held, answers wait here; ReleaseAnswers posts them (in request order) to the main thread.
    void HoldAnswers(bool hold) { hold_ = hold; }
    void ReleaseAnswers();
    std::size_t heldAnswers() const { return held_.size(); }
    // A sign-in report that nobody asked for, as a platform sends after its own sign-in screen.
    void ReportSignInUnasked(bool signedIn);

    bool isSignedIn() const override { return signedIn_; }
    void SignIn(bool silent) override;
    void ReportAchievement(std::string_view id) override;
    void ReportScore(std::string_view leaderboard, std::int64_t score) override;
    void ShowAchievements() override { ++showCount; }
    void LoadAchievements() override;
    std::optional<std::vector<LoadedAchievement>> loadedAchievements() const override { return loaded_; }

    // What the code under test asked for, in order. Empty ids are ignored and not recorded, as a real
    // service ignores them.
    std::vector<bool> signInRequests;  // true: silent
    std::vector<std::string> reportedAchievements;
    std::vector<std::pair<std::string, std::int64_t>> reportedScores;
    int showCount = 0;
    int loadRequests = 0;

private:
    void Send(Answer answer, std::function<void()> apply);

    bool signInResult_ = true;
    bool signedIn_ = false;
    bool hold_ = false;
    std::optional<std::vector<LoadedAchievement>> nextList_;
    std::optional<std::vector<LoadedAchievement>> loaded_;
    std::vector<std::pair<Answer, std::function<void()>>> held_;
};

}  // namespace engine
