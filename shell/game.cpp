/*
 * Counts the game as story mode whenever no arena session is current.
 */
#include "shell/game.h"

#include "model/saves/arena_session.h"

namespace Kestrava {

bool Game::IsStoryMode() { return GameData::ArenaSession::Current() == nullptr; }

}  // namespace Kestrava
