#include "campaign/story/mission3_9_script.h"

#include "battle/battle_scene.h"
#include "framework/prefs/vo_player_prefs.h"
#include "model/achievements/achievement_manager.h"
#include "model/books/products_manager.h"
#include "model/saves/save.h"

namespace Kestrava::Tome1 {

namespace {

engine::Routine RunCompleteGame() {
    Mission3_9Script::CompleteGame();
    co_return;
}

}  // namespace

Mission3_9Script::Mission3_9Script() { RegisterRoutine(std::string(CompleteGameRoutine), [] { return RunCompleteGame(); }); }

void Mission3_9Script::CompleteGame() {
    AchievementManager::ReportAchievement("sigurd_dead");
    Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
    const std::int32_t lowest = save ? save->Progress().minDifficulty() : 0;
    if (lowest > 0) AchievementManager::ReportAchievement("champion");
    if (lowest == 2) AchievementManager::ReportAchievement("legend");
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) {
        prefs->SetInt(Kestrava::GameData::ProductsManager::CurrentProduct().GameCompletedPrefsKey, 1);
        prefs->SetInt("shouldOpenChapters", 1);
        prefs->Save();
    }
    if (BattleScene* battle = BattleScene::current()) battle->outcome().sceneToReturn = std::string(EndingScene);
}

}  // namespace Kestrava::Tome1
