// The scripted game service.
#include "engine/platform/fake_game_service.h"

namespace engine {

// Records requests and answers with scripted results, posted at once or kept in held_ until
// released. The result is captured when the request is made, so changing the script later does not
// alter an answer that is already waiting.
void FakeGameService::Send(Answer answer, std::function<void()> apply) {
    if (hold_) held_.emplace_back(answer, std::move(apply));
    else Post(answer, std::move(apply));
}

void FakeGameService::ReleaseAnswers() {
    // Emptied before posting, so the loop runs over a list nothing else can change. hold_ stays as
    // it is: later requests may wait again.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [answer, apply] : held) Post(answer, std::move(apply));
}

void FakeGameService::ReportSignInUnasked(bool signedIn) {
    Send(Answer::SignIn, [this, signedIn] { signedIn_ = signedIn; });
}

void FakeGameService::SignIn(bool silent) {
    signInRequests.push_back(silent);
    Send(Answer::SignIn, [this, result = signInResult_] { signedIn_ = result; });
}

void FakeGameService::ReportAchievement(std::string_view id) {
    if (!id.empty()) reportedAchievements.emplace_back(id);
}

void FakeGameService::ReportScore(std::string_view leaderboard, std::int64_t score) {
    if (!leaderboard.empty()) reportedScores.emplace_back(std::string(leaderboard), score);
}

void FakeGameService::LoadAchievements() {
    ++loadRequests;
    Send(Answer::AchievementsLoaded, [this, list = nextList_] { loaded_ = list; });
}

}  // namespace engine
