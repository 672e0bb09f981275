#include "app/game_services.h"

#include "model/achievements/achievement_helper.h"
#include "model/books/products_manager.h"
#include "model/saves/save_manager.h"

namespace kestrava {

void StartGameServices() {
    Kestrava::GameData::ProductsManager::Initialize();
    Kestrava::GameData::SaveManager::current();
    Kestrava::AchievementHelper::ConnectHeroReports();
}

}  // namespace kestrava
