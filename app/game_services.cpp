#include "app/game_services.h"

#include "model/achievements/achievement_helper.h"
#include "model/books/products_manager.h"
#include "model/saves/save_manager.h"
#include "shell/developer/save_indicator.h"

namespace Kestrava::App {

void StartGameServices() {
    Kestrava::GameData::ProductsManager::Initialize();
    Kestrava::GameData::SaveManager::current();
    // The badge that shows when saves cannot be written.
    Kestrava::SaveIndicator::current();
    Kestrava::AchievementHelper::ConnectHeroReports();
}

}  // namespace Kestrava::App
