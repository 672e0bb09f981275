#include "app/game_services.h"

#include "model/achievements/achievement_helper.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/game_service_bridge.h"
#include "model/books/products_manager.h"
#include "model/saves/save_manager.h"

namespace kestrava {

void StartGameServices() {
    Kestrava::GameData::ProductsManager::Initialize();
    Kestrava::GameData::SaveManager::current();
    Kestrava::AchievementHelper::ConnectHeroReports();
    // The service knows the current book's ids; an id it has no mapping for is not sent.
    Kestrava::AchievementManager::SetResolver(Kestrava::AchievementManager::ResolveWithCurrentBook);
    Kestrava::GooglePlatformExtras::Initialize();
    Kestrava::AchievementManager::Initialize();
}

}  // namespace kestrava
