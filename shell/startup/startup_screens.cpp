/*
 * Carries the game through its first scenes to the main menu. Screens that simply pass on call
 * LoadNextScene, which steps by build index; the book screen goes through Loader instead, and
 * LoaderScreen completes that load before it starts the services. LoaderScreen initializes the
 * products in Awake, ahead of the LoadLevel call that ends its routine.
 */
#include "shell/startup/startup_screens.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/game_service_bridge.h"
#include "model/books/products_manager.h"
#include "shell/analytics.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/loader.h"

namespace Kestrava {

using GameData::ProductsManager;

bool LoadNextScene() {
    engine::Engine& engine = engine::Engine::current();
    const std::string& name = engine.activeScene().name();
    const int index = engine.BuildIndexOf(name);
    if (index < 0) {
        engine::Log::Error("start-up: the scene " + name + " is not in the build list");
        return false;
    }
    // From index 2 this asks for scene 3. After the last scene the index lies past the list, and
    // LoadScene's result is what the caller gets.
    return engine.LoadScene(index + 1);
}

void LoaderScreenAndroid::Awake() { ProductsManager::Initialize(); }

void LoaderScreenAndroid::Start() { LoadNextScene(); }

void InitGraphicsScreen::Start() { StartRoutine(WarmUp(), "WarmUp"); }

engine::Routine InitGraphicsScreen::WarmUp() {
    co_yield engine::NextFrame{};
    co_yield engine::NextFrame{};
    LoadNextScene();
}

void LoaderBookScreen::OnSceneStart() { Loader::LoadMain("loader"); }

std::optional<std::string> LoaderScreen::ResolveGoogleAchievementId(std::string_view id) {
    if (id.empty()) return std::string(id);
    return AchievementManager::ResolveWithCurrentBook(id);
}

void LoaderScreen::Awake() { ProductsManager::Initialize(); }

void LoaderScreen::Start() {
    loader_ = engine::Ref<Loader>(Loader::FinishLoadingMain());
    GamepadManager::Initialize();
    StartRoutine(Initialize(), "Initialize");
}

engine::Routine LoaderScreen::Initialize() {
    StatisticsManager::Initialize();
    // Set before AchievementManager::Initialize so that the resolver is already in place when the
    // achievements start.
    AchievementManager::SetResolver(ResolveGoogleAchievementId);
    GooglePlatformExtras::Initialize();
    AchievementManager::Initialize();
    co_yield engine::NextFrame{};
    ProductsManager::LoadLevel("mainmenu");
}

}  // namespace Kestrava
