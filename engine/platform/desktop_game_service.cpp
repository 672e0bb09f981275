// The desktop's game service over a local state file.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/game_service.h"
#include "engine/platform/json.h"

namespace engine {
namespace fs = std::filesystem;

// Keeps unlocked achievements and best scores in memory and mirrors them in one JSON file. The
// constructor loads the file; each accepted report changes the memory first and then rewrites the
// whole file, so a failed save is made good by the next accepted change. Reports are dropped until
// SignIn has been called. Sign-in and achievement loading give their answers through Post.
DesktopGameService::DesktopGameService(fs::path stateFile) : file_(std::move(stateFile)) { Load(); }

void DesktopGameService::Load() {
    const OrderedJson doc = LoadJsonObjectFile(file_, "game-service state", &damagedInPlace_);
    // Entries that are not strings, empty ids and repeats are skipped one by one, so a bad entry
    // does not cost the others.
    if (auto it = doc.find("achievements"); it != doc.end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_string() && !id.get_ref<const std::string&>().empty() &&
                std::find(unlocked_.begin(), unlocked_.end(), id.get<std::string>()) == unlocked_.end())
                unlocked_.push_back(id.get<std::string>());
    if (auto it = doc.find("leaderboards"); it != doc.end() && it->is_object())
        for (const auto& [board, score] : it->items())
            if (auto value = JsonInt64(score)) best_[board] = *value;
}

void DesktopGameService::Save() {
    OrderedJson doc = OrderedJson::object();
    doc["achievements"] = unlocked_;
    OrderedJson boards = OrderedJson::object();
    for (const auto& [board, score] : best_) boards[board] = score;
    doc["leaderboards"] = std::move(boards);
    // An unusable file that could not be kept aside at load is never written over: each change tries again.
    if (damagedInPlace_) {
        // Moving the old file away frees its path; once that succeeds the flag is cleared and
        // later saves skip this step.
        damagedInPlace_ = !MoveAside(file_).has_value();
        if (damagedInPlace_) {
            Log::Error("the game-service state was not saved: the unusable file " + file_.string() +
                       " could not be kept aside; the state is kept in memory and written with the next "
                       "change");
            return;
        }
    }
    // A bare file name has an empty parent path, and then there is no folder to create.
    const fs::path folder = file_.parent_path();
    if ((!folder.empty() && !EnsureFolder(folder)) || !WriteFileAtomically(file_, WriteJson(doc) + "\n"))
        Log::Error("the game-service state was not saved; it is kept in memory and written with the next change");
}

void DesktopGameService::SignIn(bool /*silent*/) {
    // Set before the answer is posted, so reports are accepted from here on without waiting for
    // its delivery.
    signedIn_ = true;
    Post(Answer::SignIn);
}

void DesktopGameService::ReportAchievement(std::string_view id) {
    if (id.empty()) return;
    if (!signedIn_) {
        Log::Warning("achievement " + std::string(id) + " not reported: not signed in to the game service");
        return;
    }
    if (std::find(unlocked_.begin(), unlocked_.end(), id) != unlocked_.end()) return;
    unlocked_.emplace_back(id);
    Log::Info("achievement unlocked: " + std::string(id));
    Save();
}

void DesktopGameService::ReportScore(std::string_view leaderboard, std::int64_t score) {
    if (leaderboard.empty()) return;
    if (!signedIn_) {
        Log::Warning("score for " + std::string(leaderboard) + " not reported: not signed in to the game service");
        return;
    }
    auto it = best_.find(leaderboard);
    // An equal score is no improvement: with 500 stored, 400 and 500 are ignored and 501 is saved.
    // The first score on a board is stored whatever its value, even 0 or less.
    if (it != best_.end() && it->second >= score) return;
    best_.insert_or_assign(std::string(leaderboard), score);
    Log::Info("new best score on " + std::string(leaderboard) + ": " + std::to_string(score));
    Save();
}

void DesktopGameService::ShowAchievements() {
    std::string list;
    for (const auto& id : unlocked_) list += (list.empty() ? "" : ", ") + id;
    Log::Info("achievements unlocked: " + (list.empty() ? std::string("none") : list));
}

void DesktopGameService::LoadAchievements() {
    // Stays empty when not signed in, which differs from a list without entries: signed in, but
    // nothing unlocked yet.
    std::optional<std::vector<LoadedAchievement>> answer;
    if (signedIn_) {
        answer.emplace();
        for (const auto& id : unlocked_) answer->push_back({id, true});
    }
    // The function carries a snapshot, so an achievement unlocked after this call is not in it,
    // even if the function has not run yet.
    Post(Answer::AchievementsLoaded, [this, answer = std::move(answer)] { loaded_ = answer; });
}

std::optional<std::int64_t> DesktopGameService::bestScore(std::string_view leaderboard) const {
    auto it = best_.find(leaderboard);
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
