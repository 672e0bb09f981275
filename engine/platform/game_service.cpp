// The game-service base: subscriptions, answers posted to the main thread, and the installed service.
#include "engine/platform/game_service.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/files.h"
#include "engine/platform/main_thread.h"

namespace engine {

// Delivers a game service's answers to its subscribers on the main thread and holds the one
// service in use. Callbacks live in a Hub owned by the service, and a posted answer keeps only a
// weak reference to it, so an answer that outlives its service does nothing. The installed service
// sits behind a mutex and is created on first use.
struct GameService::Hub {
    CallbackList<> signIn;
    CallbackList<> achievementsLoaded;
    CallbackList<>& For(Answer answer) { return answer == Answer::SignIn ? signIn : achievementsLoaded; }
};

GameService::GameService() : hub_(std::make_shared<Hub>()) {}

GameService::~GameService() = default;

Connection GameService::OnSignInReported(Callback callback) { return hub_->signIn.Connect(std::move(callback)); }

Connection GameService::OnAchievementsLoaded(Callback callback) {
    return hub_->achievementsLoaded.Connect(std::move(callback));
}

void GameService::Post(Answer answer, std::function<void()> apply) {
    std::weak_ptr<Hub> weak = hub_;
    MainThread::Post([weak, answer, apply = std::move(apply)] {
        if (weak.expired()) return;
        // Runs only after the expiry check, so it may change the state of the service that posted
        // it.
        if (apply) apply();
        // Not kept: a callback may subscribe, unsubscribe or end the service, and the walk stops with it.
        Hub* hub = weak.lock().get();
        if (hub) hub->For(answer).Raise();
    });
}

namespace {

struct ServiceState {
    std::mutex mutex;
    std::unique_ptr<GameService> service;
};

ServiceState& serviceState() {
    static ServiceState state;
    return state;
}

}  // namespace

GameService& GameService::current() {
    std::lock_guard lock(serviceState().mutex);
    // The state file's path is fixed here, so Files::SetFolder has to come before the first use.
    if (!serviceState().service)
        serviceState().service =
            std::make_unique<DesktopGameService>(Files::folder() / std::string(kGameServiceFileName));
    return *serviceState().service;
}

void GameService::Install(std::unique_ptr<GameService> service) {
    std::lock_guard lock(serviceState().mutex);
    // The previous service is destroyed while the lock is held, so its destructor must not call
    // current(), and references to it end here. Installing null makes the next current() create
    // the desktop service.
    serviceState().service = std::move(service);
}

}  // namespace engine
