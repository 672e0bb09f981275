/*
 * Registers a routine that runs CompleteGame in one go, without yielding, so the book's completion
 * and the change of the next scene happen together.
 */
#include "campaign/story/mission3_9_script.h"

#include "battle/battle_scene.h"
#include "campaign/story/book_completion.h"
#include "model/achievements/achievement_manager.h"

namespace Kestrava::Tome1 {

namespace {

engine::Routine RunCompleteGame() {
    Mission3_9Script::CompleteGame();
    co_return;
}

}  // namespace

Mission3_9Script::Mission3_9Script() {
    RegisterRoutine(std::string(CompleteGameRoutine), [] { return RunCompleteGame(); });
}

void Mission3_9Script::CompleteGame() {
    CompleteBook([](const std::string& id) { AchievementManager::ReportAchievement(id); });
    // Outside a battle there is no outcome to redirect, but the completion above has already been
    // recorded.
    if (BattleScene* battle = BattleScene::current()) battle->outcome().sceneToReturn = std::string(EndingScene);
}

}  // namespace Kestrava::Tome1
