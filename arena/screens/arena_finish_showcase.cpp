/*
 * Stages a run by writing its wave, score, outcome and the old record into the shared session,
 * then loads the finish scene; nothing is passed to the scene directly, so the writes come first.
 */
#include "arena/screens/arena_finish_showcase.h"

#include <string>

#include "arena/screens/arena_finish_rules.h"
#include "engine/core/log.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"

namespace Kestrava {

void ArenaFinishShowcase::Fields(engine::FieldSet& f) { f("wave", wave)("score", score)("won", won)("record", record); }

void ArenaFinishShowcase::Start() {
    using GameData::ArenaSession;
    ArenaSession::Clear();
    ArenaSession* run = ArenaSession::StartNew();
    if (!run) return;
    // The wave counts from zero: the default 3 is logged as wave 4.
    run->SetWave(wave);
    run->SetScore(score);
    if (won) run->SetState(GameData::ArenaSessionState::Won);
    ArenaSession::SetRecord(record);
    engine::Log::Info("arena showcase: a run at wave " + std::to_string(wave + 1) + " with the score " +
                      std::to_string(score) + " ends against the record " + std::to_string(record));
    GameData::ProductsManager::LoadLevel(Arena::Finish::SceneName);
}

}  // namespace Kestrava
