// The game-service base: subscriptions, answers posted to the main thread, and the installed service.
#include "engine/platform/game_service.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/files.h"
#include "engine/platform/main_thread.h"

namespace engine {

struct GameService::Hub {
    struct Entry {
        int id;
        Answer answer;
        Callback callback;
    };
    std::vector<Entry> entries;
    int nextId = 1;
};

GameService::GameService() : hub_(std::make_shared<Hub>()) {}

GameService::~GameService() = default;

int GameService::OnSignInReported(Callback callback) {
    int id = hub_->nextId++;
    hub_->entries.push_back({id, Answer::SignIn, std::move(callback)});
    return id;
}

int GameService::OnAchievementsLoaded(Callback callback) {
    int id = hub_->nextId++;
    hub_->entries.push_back({id, Answer::AchievementsLoaded, std::move(callback)});
    return id;
}

void GameService::Unsubscribe(int id) {
    std::erase_if(hub_->entries, [id](const Hub::Entry& e) { return e.id == id; });
}

void GameService::Post(Answer answer, std::function<void()> apply) {
    std::weak_ptr<Hub> weak = hub_;
    MainThread::Post([weak, answer, apply = std::move(apply)] {
        if (weak.expired()) return;
        if (apply) apply();
        // A callback may subscribe or unsubscribe: walk a copy of the ids and look each up again.
        std::vector<int> ids;
        if (auto hub = weak.lock())
            for (const auto& e : hub->entries)
                if (e.answer == answer) ids.push_back(e.id);
        for (int id : ids) {
            auto hub = weak.lock();
            if (!hub) return;
            auto it = std::find_if(hub->entries.begin(), hub->entries.end(),
                                   [id](const Hub::Entry& e) { return e.id == id; });
            if (it == hub->entries.end()) continue;
            Callback callback = it->callback;  // a copy: the callback may unsubscribe itself
            if (callback) callback();
        }
    });
}

namespace {

struct ServiceState {
    std::mutex mutex;
    std::unique_ptr<GameService> service;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

GameService& GameService::current() {
    std::lock_guard lock(State().mutex);
    if (!State().service)
        State().service =
            std::make_unique<DesktopGameService>(Files::folder() / std::string(kGameServiceFileName));
    return *State().service;
}

void GameService::Install(std::unique_ptr<GameService> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

}  // namespace engine
