// The game-service facade's start.
#include "framework/platform/service_facades.h"

namespace VoTech::GameCenter {

// Moves the callbacks out before running them, so one that adds to onInitialized cannot disturb
// the loop.
void GameCenterManager::Start() {
    isInitialized_ = true;
    std::vector<std::function<void()>> callbacks = std::move(onInitialized);
    onInitialized.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace VoTech::GameCenter
